#include "xMarkerRegistrationWidget.h"

#include "x3DPointsRepresentation.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xImplantLibraryEntry.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xPicker.h"
#include "xPolyData.h"
#include "xReconstructionParam.h"
#include "xViewWidget.h"

#include <QObject>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t kNormal[3] = {255, 0, 0};
constexpr std::uint8_t kHighlight[3] = {0, 255, 0};

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("MarkerRegistrationWidget: " + text).toStdString());
}

// The direction the view looks along: the projection direction of a parallel camera, else from
// the eye to the focal point.
bool ViewDirection(xViewWidget* view, float out[3]) {
  vtkCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera) return false;
  double d[3];
  if (camera->GetParallelProjection()) {
    camera->GetDirectionOfProjection(d);
  } else {
    const double* eye = camera->GetPosition();
    const double* focal = camera->GetFocalPoint();
    for (int i = 0; i < 3; ++i) d[i] = focal[i] - eye[i];
    if (vtkMath::Normalize(d) == 0.0) return false;
  }
  for (int i = 0; i < 3; ++i) out[i] = float(d[i]);
  return true;
}

}  // namespace

xMarkerRegistrationWidget::xMarkerRegistrationWidget(xObject* params)
    : xWidget(true), picker(std::make_unique<xPicker>()) {
  registration = vl::cad::AddressFromParam<xMarkerRegistration>(params, "MarkerRegistration");
  // The entry the step chose for this site; without one the registration keeps the entry it has.
  if (registration)
    if (const auto* entry = vl::cad::AddressFromParam<xImplantLibraryEntry>(params, "ImplantLibraryEntry"))
      registration->SetLibraryEntry(entry);
  if (registration && registration->GetLabelId() >= 0)
    if (xDocument* document = GetDocument()) marker = document->FindMeshLabelById(registration->GetLabelId());
  if (!marker) marker = vl::cad::AddressFromParam<xMeshLabel>(params, "ModelLabel");
  if (marker && marker->GetActor()) picker->AddActor(marker->GetActor(), marker);
  // The spheres stand on a copy of the registration's points; every change goes back to it.
  auto polyData = vtkSmartPointer<xPolyData>::New();
  vtkNew<vtkPoints> initial;
  initial->SetDataTypeToFloat();
  if (registration)
    for (const Vec3f& p : registration->GetRegistrationPoints()) initial->InsertNextPoint(p[0], p[1], p[2]);
  polyData->SetPoints(initial);
  points = std::make_shared<x3DPointsRepresentation>(polyData, 0.25, kNormal, kHighlight, nullptr, 50);
  points->SetChangeCallback([this] { WriteBack(); });
}

xMarkerRegistrationWidget::~xMarkerRegistrationWidget() {
  if (points) points->SetChangeCallback(nullptr);
}

void xMarkerRegistrationWidget::WriteBack() {
  if (!registration || !points) return;
  std::vector<Vec3f> world;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetWorldPoint(i, p);
    world.push_back(Vec3f{float(p[0]), float(p[1]), float(p[2])});
  }
  registration->SetRegistrationPoints(std::move(world));
}

void xMarkerRegistrationWidget::Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

bool xMarkerRegistrationWidget::Register(const double world[3]) {
  if (!registration) return false;
  if (ownerRegisters && ownerRegisters()) {
    Render();
    if (onComplete) onComplete();
    return true;
  }
  if (registration->GetLibraryEntry()) {
    // The marker's library mesh is laid onto the scan; a failed fit leaves the site unregistered.
    if (!registration->Register(GetDocument())) Log(QStringLiteral("the marker could not be fitted on the scan"));
  } else {
    // Without the marker's library mesh there is nothing to fit: the site stays unregistered (an
    // implant placed at a guess would pass the step's check) and keeps its picked point, which
    // the fit starts from once a marker is chosen.
    Log(QStringLiteral("no marker chosen: the point at (%1, %2, %3) waits for one")
            .arg(world[0], 0, 'f', 2)
            .arg(world[1], 0, 'f', 2)
            .arg(world[2], 0, 'f', 2));
  }
  Render();
  // Last: the owner may end the tool here.
  if (onComplete) onComplete();
  return true;
}

bool xMarkerRegistrationWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0 || !registration || !marker) return false;
  // Only a hit on the marker counts: a miss would hand on the previous pick's position.
  if (picker->Pick(x, y, view) < 0) return false;
  float p[3], direction[3];
  picker->GetPickPositionF(p);
  const bool hasDirection = ViewDirection(view, direction);
  return MoveAt(p, hasDirection ? direction : nullptr, modifiers);
}

bool xMarkerRegistrationWidget::MoveAt(const float p[3], const float* direction, int modifiers) {
  if (!leftPressed) {
    if (!points->PickPoint(p, &currentPoint, direction)) currentPoint = -1;
    Render();
    return currentPoint >= 0;
  }
  if (currentPoint >= 0 && modifiers == 0) {
    if (!dragSnapshotTaken) {
      // The first event of a drag keeps the set as it was for undo and moves nothing.
      AddPointsModifiedUndo(points.get(), false);
      dragSnapshotTaken = true;
    } else if (marker) {
      float local[3];
      if (marker->FindClosestSurfacePointF(p, local, 0) >= 0) {
        float world[3];
        marker->GetTransform()->TransformPoint(local, world);
        points->SetPoint(currentPoint, world);
      }
    }
    Render();
    return true;
  }
  if (currentPoint >= 0 && modifiers == 3) {
    AddPointsModifiedUndo(points.get(), false);
    points->RemovePoint(currentPoint, false);
    currentPoint = -1;
    Render();
    return false;
  }
  if (registration && points->GetNumberOfPoints() >= registration->GetRequiredPointCount()) return false;
  currentPoint = points->AddPoint(p, 1);
  Render();
  return true;
}

bool xMarkerRegistrationWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  dragSnapshotTaken = false;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMarkerRegistrationWidget::PressAt(const float p[3], const float* direction, int modifiers) {
  leftPressed = true;
  dragSnapshotTaken = false;
  return MoveAt(p, direction, modifiers);
}

bool xMarkerRegistrationWidget::OnLeftButtonUp(int, int, int, xViewWidget*) { return Release(); }

bool xMarkerRegistrationWidget::Release() {
  leftPressed = false;
  if (registration && points->GetNumberOfPoints() == registration->GetRequiredPointCount() &&
      points->GetNumberOfPoints() > 0) {
    double first[3];
    points->GetWorldPoint(0, first);
    Register(first);
  }
  // The pick widget also gets the release.
  return false;
}

void xMarkerRegistrationWidget::OnViewEvent(xViewWidget* view, int code) {
  if (points) points->OnViewEvent(view, code);
}

QString xMarkerRegistrationWidget::GetTitle() const { return QObject::tr("Marker Registration"); }
