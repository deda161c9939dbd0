#include "TScoutPlane.h"

#include "ErrorReporting.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TSimpleLogger.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLineSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

bool IsNumber(const double* v) {
  return !std::isnan(v[0]) && !std::isnan(v[1]) && !std::isnan(v[2]);
}

// v / |v| into out; false for a (nearly) zero or infinite vector.
bool Unit(const double* v, double out[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 1e-12) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
  return true;
}

// How far the plane grows from `centre` along `direction`: whole voxel steps while the next
// point is still inside the volume, never beyond `limit` nor more than `maxSteps` steps (a walk
// that cannot leave the volume still ends).
double Grow(const TRawData& volume, const double centre[3], const double direction[3],
            double limit, long maxSteps) {
  const double step = volume.DirectionStepLength(direction);
  if (!(step > 0.0) || !std::isfinite(step)) return 0.0;
  double reach = 0.0;
  for (long k = 0; k < maxSteps && reach + step <= limit; ++k) {
    const double next = reach + step;
    const double point[3] = {centre[0] + next * direction[0], centre[1] + next * direction[1],
                             centre[2] + next * direction[2]};
    if (!volume.IsInsideVolume(point)) break;
    reach = next;
  }
  return reach;
}

// Unit axes at least about 0.06 degrees apart (either way round).
bool SpansAPlane(const double u[3], const double v[3]) {
  const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) > 1e-3;
}

}  // namespace

TScoutPlane::TScoutPlane(vtkRenderer* owner) : renderer(owner) {
  for (size_t i = 0; i < lineSources.size(); ++i) {
    lineSources[i] = vtkSmartPointer<vtkLineSource>::New();
    lineSources[i]->SetResolution(200);
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(lineSources[i]->GetOutputPort());
    lineActors[i] = vtkSmartPointer<vtkActor>::New();
    lineActors[i]->SetMapper(mapper);
    vtkProperty* property = lineActors[i]->GetProperty();
    property->SetAmbient(1.0);
    property->SetDiffuse(1.0);
    property->SetSpecular(1.0);
    property->SetSpecularPower(200.0);
    property->SetColor(colour);
    lineActors[i]->VisibilityOff();
    if (renderer) renderer->AddActor(lineActors[i]);
  }

  planeWidget = vtkSmartPointer<vtkImagePlaneWidget>::New();
  planeWidget->SetDefaultRenderer(renderer);
  planeWidget->KeyPressActivationOff();
  planeWidget->DisplayTextOff();
  planeWidget->TextureInterpolateOn();
  planeWidget->SetResliceInterpolateToLinear();
  planeWidget->GetPlaneProperty()->SetColor(colour);
  if (xRawDataGlobal && xRawDataGlobal->GetImageData()) {
    planeWidget->SetInputData(xRawDataGlobal->GetImageData());
    hasImage = true;
  }
}

TScoutPlane::~TScoutPlane() {
  SwitchSliceOff();
  if (planeWidget->GetInteractor()) planeWidget->SetInteractor(nullptr);
  if (!renderer) return;
  for (const auto& actor : lineActors) renderer->RemoveActor(actor);
}

void TScoutPlane::SetSizeAndColor(const double newSize[2], const double newColour[3]) {
  size[0] = newSize[0];
  size[1] = newSize[1];
  for (int i = 0; i < 3; ++i) colour[i] = newColour[i];
  for (const auto& actor : lineActors) actor->GetProperty()->SetColor(colour);
  planeWidget->GetPlaneProperty()->SetColor(colour);
}

void TScoutPlane::Place(int newMode, const double newCentre[3], const double axisU[3],
                        const double axisV[3], double halfSize) {
  if (!newCentre || !axisU || !axisV) return;
  if (!IsNumber(axisU) || !IsNumber(axisV)) {
    CatchException("NAN in Scout Directions");
    return;
  }
  double u[3], v[3];
  // Parallel (or zero) axes span no plane: the scout keeps its place, and the log gets one line
  // per run of such frames rather than one per view update.
  const bool frame = IsNumber(newCentre) && Unit(axisU, u) && Unit(axisV, v) && SpansAPlane(u, v);
  if (!frame) {
    if (!frameRefused) GlobalLog(QStringLiteral("TScoutPlane: the slice's axes span no plane; the scout stays"));
    frameRefused = true;
    return;
  }
  frameRefused = false;

  mode = newMode;
  for (int i = 0; i < 3; ++i) centre[i] = newCentre[i];

  // Reach of the rectangle from the centre: -U, +U, -V, +V.
  double reach[4];
  if (halfSize > 0.0) {
    reach[0] = reach[1] = reach[2] = reach[3] = halfSize;
  } else if (xRawDataGlobal && xRawDataGlobal->IsInsideVolume(centre)) {
    double extent[3];
    xRawDataGlobal->GetModelExtent(extent);
    const double diagonal = std::sqrt(extent[0] * extent[0] + extent[1] * extent[1] +
                                      extent[2] * extent[2]);
    const double limitU = size[0] > 0.0 ? size[0] : diagonal;
    const double limitV = size[1] > 0.0 ? size[1] : diagonal;
    const double minusU[3] = {-u[0], -u[1], -u[2]};
    const double minusV[3] = {-v[0], -v[1], -v[2]};
    // Each step is at least one model unit, so the diagonal bounds every walk inside the volume.
    const long maxSteps = static_cast<long>(std::ceil(diagonal)) + 1;
    reach[0] = Grow(*xRawDataGlobal, centre, minusU, limitU, maxSteps);
    reach[1] = Grow(*xRawDataGlobal, centre, u, limitU, maxSteps);
    reach[2] = Grow(*xRawDataGlobal, centre, minusV, limitV, maxSteps);
    reach[3] = Grow(*xRawDataGlobal, centre, v, limitV, maxSteps);
  } else {
    reach[0] = reach[1] = 0.5 * size[0];
    reach[2] = reach[3] = 0.5 * size[1];
  }

  const double spanU[4] = {-reach[0], reach[1], reach[1], -reach[0]};
  const double spanV[4] = {-reach[2], -reach[2], reach[3], reach[3]};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 3; ++i) corners[c][i] = centre[i] + spanU[c] * u[i] + spanV[c] * v[i];
  }
  for (int c = 0; c < 4; ++c) {
    lineSources[static_cast<size_t>(c)]->SetPoint1(corners[c]);
    lineSources[static_cast<size_t>(c)]->SetPoint2(corners[(c + 1) % 4]);
  }
  placed = true;

  if (mode == 2) {
    ApplySlice();
  } else {
    sliceOn = false;
    SwitchSliceOff();
  }
}

// VTK refuses to switch a widget off without its interactor (a window already gone); its
// actors then leave with the renderer.
void TScoutPlane::SwitchSliceOff() {
  if (planeWidget->GetEnabled() && planeWidget->GetInteractor()) planeWidget->Off();
}

void TScoutPlane::ApplySlice() {
  if (!hasImage || !placed) return;
  planeWidget->SetOrigin(corners[0]);
  planeWidget->SetPoint1(corners[1]);
  planeWidget->SetPoint2(corners[3]);
  planeWidget->UpdatePlacement();
  if (xRawDataGlobal) {
    planeWidget->SetWindowLevel(xRawDataGlobal->GetWindowWidth(),
                                xRawDataGlobal->GetWindowLevelValue());
  }
}

void TScoutPlane::Show(bool visible, bool interactive) {
  const bool outline = visible && mode == 1;
  for (const auto& actor : lineActors) actor->SetVisibility(outline);

  sliceOn = visible && mode == 2 && hasImage && placed;
  sliceInteractive = sliceOn && interactive;
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  vtkRenderWindowInteractor* interactor = window ? window->GetInteractor() : nullptr;
  if (!sliceOn || !interactor) {
    SwitchSliceOff();
    return;
  }
  if (planeWidget->GetInteractor() != interactor) {
    SwitchSliceOff();
    planeWidget->SetInteractor(interactor);
  }
  if (!planeWidget->GetEnabled()) planeWidget->On();
  planeWidget->SetInteraction(sliceInteractive ? 1 : 0);
}

void TScoutPlane::GetCenter(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = centre[i];
}

void TScoutPlane::GetCorners(double out[4][3]) const {
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 3; ++i) out[c][i] = corners[c][i];
  }
}

void TScoutPlane::GetColour(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = colour[i];
}

bool TScoutPlane::IsOutlineVisible() const { return lineActors[0]->GetVisibility() != 0; }

vtkActor* TScoutPlane::GetOutlineActor(int i) const {
  return i >= 0 && i < 4 ? lineActors[static_cast<size_t>(i)].Get() : nullptr;
}

vtkImagePlaneWidget* TScoutPlane::GetPlaneWidget() const { return planeWidget; }
