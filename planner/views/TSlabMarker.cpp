/*
 * Draws a point marker from a sphere, a text label and an optional cone, all put straight into a
 * VTK renderer. The constructor builds the sphere and label and leaves them hidden; the cone comes
 * with the first SetCone and goes with RemoveCone. One stored colour is shared by all three, while
 * visibility and position apply to the sphere and label alone. The renderer is a plain pointer
 * used again on destruction, so it must still exist then unless it is null.
 */
#include "TSlabMarker.h"

#include <vtkActor.h>
#include <vtkBillboardTextActor3D.h>
#include <vtkConeSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTextProperty.h>

#include <algorithm>

namespace {

// Opening angle of the cone: radius = height x tan(17.1885 degrees), as the planning markers.
constexpr double kConeRadiusPerHeight = 0.30925;

}  // namespace

TSlabMarker::TSlabMarker(vtkRenderer* owner, const double initialColour[3], double size)
    : renderer(owner) {
  sphereSource = vtkSmartPointer<vtkSphereSource>::New();
  sphereSource->SetThetaResolution(16);
  sphereSource->SetPhiResolution(16);
  // A negative size is raised to 0, as in SetSize.
  sphereSource->SetRadius(std::max(size, 0.0));
  vtkNew<vtkPolyDataMapper> sphereMapper;
  sphereMapper->SetInputConnection(sphereSource->GetOutputPort());
  sphereActor = vtkSmartPointer<vtkActor>::New();
  sphereActor->SetMapper(sphereMapper);

  labelActor = vtkSmartPointer<vtkBillboardTextActor3D>::New();
  vtkTextProperty* text = labelActor->GetTextProperty();
  text->SetFontSize(16);
  text->BoldOn();
  text->ShadowOn();
  text->SetJustificationToLeft();
  text->SetVerticalJustificationToBottom();
  // A billboard text actor does not take part in the pick: the marker is found by its sphere.
  labelActor->PickableOff();

  SetColour(initialColour);
  if (renderer) {
    renderer->AddActor(sphereActor);
    renderer->AddActor(labelActor);
  }
  // VTK actors start out visible, so this call is what applies the hidden starting state.
  UpdateVisibility();
}

TSlabMarker::~TSlabMarker() {
  if (!renderer) return;
  renderer->RemoveActor(sphereActor);
  renderer->RemoveActor(labelActor);
  if (coneActor) renderer->RemoveActor(coneActor);
}

void TSlabMarker::UpdateVisibility() {
  sphereActor->SetVisibility(visible);
  const char* input = labelActor->GetInput();
  // The label needs both the marker's visibility and some text, so each change of either has to
  // come through here.
  labelActor->SetVisibility(visible && input && *input);
}

void TSlabMarker::SetVisible(bool value) {
  visible = value;
  UpdateVisibility();
}

// The cone is not moved along; it keeps the centre given to SetCone.
void TSlabMarker::SetPosition(const double point[3]) {
  sphereActor->SetPosition(point[0], point[1], point[2]);
  labelActor->SetPosition(point[0], point[1], point[2]);
}

void TSlabMarker::GetPosition(double out[3]) const { sphereActor->GetPosition(out); }

void TSlabMarker::SetColour(const double value[3]) {
  // Kept here as well as in the actors so that a cone made later can take the same colour.
  for (int i = 0; i < 3; ++i) colour[i] = value[i];
  sphereActor->GetProperty()->SetColor(colour);
  labelActor->GetTextProperty()->SetColor(colour);
  if (coneActor) coneActor->GetProperty()->SetColor(colour);
}

void TSlabMarker::GetColour(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = colour[i];
}

void TSlabMarker::SetSize(double radius) { sphereSource->SetRadius(std::max(radius, 0.0)); }

double TSlabMarker::GetSize() const { return sphereSource->GetRadius(); }

void TSlabMarker::SetText(const QString& text) {
  // The UTF-8 buffer lasts only until the end of this statement, which is enough because the label
  // copies the string.
  labelActor->SetInput(text.toUtf8().constData());
  UpdateVisibility();
}

QString TSlabMarker::GetText() const {
  const char* input = labelActor->GetInput();
  return input ? QString::fromUtf8(input) : QString();
}

// The actor is made once and later calls only reshape it, so repeated calls add nothing further to
// the renderer.
void TSlabMarker::SetCone(const double centre[3], const double direction[3], double height) {
  if (!coneActor) {
    coneSource = vtkSmartPointer<vtkConeSource>::New();
    coneSource->SetResolution(24);
    vtkNew<vtkPolyDataMapper> coneMapper;
    coneMapper->SetInputConnection(coneSource->GetOutputPort());
    coneActor = vtkSmartPointer<vtkActor>::New();
    coneActor->SetMapper(coneMapper);
    coneActor->GetProperty()->SetColor(colour);
    if (renderer) renderer->AddActor(coneActor);
  }
  coneSource->SetHeight(height);
  // The opening angle stays the same at any height: a height of 10 gives a radius of 3.0925.
  coneSource->SetRadius(height * kConeRadiusPerHeight);
  coneSource->SetCenter(centre[0], centre[1], centre[2]);
  coneSource->SetDirection(direction[0], direction[1], direction[2]);
}

void TSlabMarker::RemoveCone() {
  if (!coneActor) return;
  // Done before the pointer is cleared, as the renderer's own reference would otherwise keep the
  // cone on show.
  if (renderer) renderer->RemoveActor(coneActor);
  coneActor = nullptr;
  coneSource = nullptr;
}

bool TSlabMarker::HasCone() const { return coneActor != nullptr; }

int TSlabMarker::WhichActor(const vtkProp* prop) const {
  if (!prop) return 0;
  if (prop == sphereActor.Get()) return 1;
  if (coneActor && prop == coneActor.Get()) return 2;
  return 0;
}

vtkActor* TSlabMarker::GetSphereActor() const { return sphereActor; }

vtkActor* TSlabMarker::GetConeActor() const { return coneActor; }

vtkBillboardTextActor3D* TSlabMarker::GetLabelActor() const { return labelActor; }
