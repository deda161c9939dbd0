#include "xMarkerRegistrationWidget.h"

#include "xMarkerRegistration.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xViewWidget.h"

#include <QObject>

xMarkerRegistrationWidget::xMarkerRegistrationWidget(xObject* params) : xWidget(false), picker(std::make_unique<xPicker>()) {
  registration = vl::cad::AddressFromParam<xMarkerRegistration>(params, "MarkerRegistration");
  model = vl::cad::AddressFromParam<xMeshLabel>(params, "ModelLabel");
  if (model && model->GetActor()) picker->AddActor(model->GetActor(), model);
}

xMarkerRegistrationWidget::~xMarkerRegistrationWidget() = default;

bool xMarkerRegistrationWidget::Register(const double world[3]) {
  if (!registration) return false;
  const Vec3f position{float(world[0]), float(world[1]), float(world[2])};
  const Vec3f direction{0.f, 0.f, registration->IsUpperJaw() ? -1.f : 1.f};
  registration->SetRegistered(position, direction);
  // Last: the owner may end the tool here.
  if (onComplete) onComplete();
  return true;
}

bool xMarkerRegistrationWidget::OnLeftButtonDown(int x, int y, int, xViewWidget* view) {
  leftPressed = true;
  pressedOnMarker = registration && view && view->GetKind() == 0 && picker->Pick(x, y, view) >= 0;
  return pressedOnMarker;
}

bool xMarkerRegistrationWidget::OnLeftButtonUp(int x, int y, int, xViewWidget* view) {
  leftPressed = false;
  if (!pressedOnMarker) return false;
  pressedOnMarker = false;
  if (!view || picker->Pick(x, y, view) < 0) return true;
  double world[3];
  picker->GetPickPosition(world);
  Register(world);
  return true;
}

QString xMarkerRegistrationWidget::GetTitle() const { return QObject::tr("Marker Registration"); }
