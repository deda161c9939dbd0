#include "TScoutPlane.h"

#include "ErrorReporting.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "VectorFunctions.h"
#include "xImagePlaneWidget.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkLineSource.h>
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

// Long enough to normalise without the zero-vector message, and finite.
bool IsDirection(const double* v) {
  const double length = Norm(v);
  return length >= 1e-6 && std::isfinite(length);
}

// Unit directions at least about 0.06 degrees apart (either way round).
bool SpansAPlane(const double u[3], const double w[3]) {
  const double cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  return Norm(cross) > 1e-3;
}

void Copy(const double* from, double* to) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

}  // namespace

TScoutPlane::TScoutPlane(vtkRenderer* owner) : Renderer(owner) {
  for (size_t i = 0; i < Lines.size(); ++i) {
    Lines[i] = vtkSmartPointer<vtkLineSource>::New();
    Lines[i]->SetResolution(200);
    Mappers[i] = vtkSmartPointer<vtkPolyDataMapper>::New();
    Mappers[i]->SetInputConnection(Lines[i]->GetOutputPort());
    Actors[i] = vtkSmartPointer<vtkActor>::New();
    Actors[i]->SetMapper(Mappers[i]);
    vtkProperty* property = Actors[i]->GetProperty();
    property->SetAmbient(1.0);
    property->SetDiffuse(1.0);
    property->SetSpecular(1.0);
    property->SetSpecularPower(200.0);
    property->SetColor(colour);
    Actors[i]->VisibilityOff();
    if (Renderer) Renderer->AddActor(Actors[i]);
  }

  PlaneWidget = vtkSmartPointer<xImagePlaneWidget>::New();
  PlaneWidget->SetDefaultRenderer(Renderer);
  PlaneWidget->KeyPressActivationOff();
  PlaneWidget->DisplayTextOff();
  PlaneWidget->TextureInterpolateOn();
  PlaneWidget->SetResliceInterpolateToLinear();
  PlaneWidget->GetPlaneProperty()->SetColor(colour);
  TakeInteractor();
  if (xRawDataGlobal && xRawDataGlobal->GetImageData()) {
    PlaneWidget->SetInputData(xRawDataGlobal->GetImageData());
    hasImage = true;
  }
  // The widget builds its lookup table from the data and the window and level it is given.
  PlaneWidget->UserControlledLookupTableOff();
}

TScoutPlane::~TScoutPlane() {
  SwitchSliceOff();
  if (PlaneWidget->GetInteractor()) PlaneWidget->SetInteractor(nullptr);
  if (!Renderer) return;
  for (const auto& actor : Actors) Renderer->RemoveActor(actor);
}

bool TScoutPlane::TakeInteractor() {
  vtkRenderWindow* window = Renderer ? Renderer->GetRenderWindow() : nullptr;
  vtkRenderWindowInteractor* interactor = window ? window->GetInteractor() : nullptr;
  if (!interactor) return false;
  if (PlaneWidget->GetInteractor() != interactor) {
    SwitchSliceOff();
    PlaneWidget->SetInteractor(interactor);
  }
  return true;
}

void TScoutPlane::SetSizeAndColor(const double size[2], const double newColour[3]) {
  HalfSideSpan = 0.5 * size[0];
  HalfAxisSpan = 0.5 * size[1];
  Copy(newColour, colour);
  for (const auto& actor : Actors) actor->GetProperty()->SetColor(colour);
  PlaneWidget->GetPlaneProperty()->SetColor(colour);
  PlaneWidget->SetOutlineColor(colour);
}

void TScoutPlane::Walk(const double origin[3], const double direction[3], double end[3]) const {
  Copy(origin, end);
  if (!xRawDataGlobal) return;
  // One x voxel in model units; each point is taken from the origin afresh, so that no rounding
  // piles up along the walk.
  const double voxel[3] = {1.0, 1.0, 1.0};
  double size[3], extent[3];
  xRawDataGlobal->VoxelToModel(voxel, size);
  xRawDataGlobal->GetModelExtent(extent);
  const double step = size[0];
  if (!(step > 0.0) || !std::isfinite(step)) return;
  // A unit direction leaves the volume within its diagonal; the bound keeps any walk finite.
  const long maxSteps = static_cast<long>(std::ceil(Norm(extent) / step)) + 2;
  for (long k = 1; k <= maxSteps && xRawDataGlobal->IsInsideVolume(end); ++k) {
    for (int i = 0; i < 3; ++i) end[i] = origin[i] + static_cast<double>(k) * step * direction[i];
  }
}

void TScoutPlane::SetDirections(int mode, const double origin[3], const double normal[3],
                                const double axis[3], double margin) {
  if (!origin || !normal || !axis) return;
  if (!IsNumber(origin) || !IsNumber(normal) || !IsNumber(axis)) {
    CatchException("NAN in Scout Directions");
    return;
  }
  // A zero direction or a normal along the axis spans no plane: the side would be zero and the
  // walk would never leave the volume.  The scout keeps its place, and the log gets one line per
  // run of such frames rather than one per view update.
  double u[3], w[3];
  Copy(normal, u);
  Copy(axis, w);
  bool frame = IsDirection(u) && IsDirection(w);
  if (frame) {
    Normalize(u);
    Normalize(w);
    frame = SpansAPlane(u, w);
  }
  if (!frame) {
    if (!frameRefused) GlobalLog(QStringLiteral("TScoutPlane: the slice's directions span no plane; the scout stays"));
    frameRefused = true;
    return;
  }
  frameRefused = false;

  Mode = mode;
  Copy(u, Normal);
  Copy(w, Axis);
  CrossNormalized(Normal, Axis, Side);
  Normalize(Side);

  // The four end points: S+, S-, A+, A-.
  double ends[4][3];
  const double* directions[2] = {Side, Axis};
  for (int e = 0; e < 4; ++e) {
    const double sign = e % 2 == 0 ? 1.0 : -1.0;
    double direction[3];
    for (int i = 0; i < 3; ++i) direction[i] = sign * directions[e / 2][i];
    if (margin > 0.0) {
      for (int i = 0; i < 3; ++i) ends[e][i] = origin[i] + margin * direction[i];
    } else {
      Walk(origin, direction, ends[e]);
    }
  }

  double sideChord[3], axisChord[3], sideMid[3], axisMid[3];
  for (int i = 0; i < 3; ++i) {
    sideChord[i] = ends[1][i] - ends[0][i];
    axisChord[i] = ends[3][i] - ends[2][i];
    sideMid[i] = 0.5 * (ends[0][i] + ends[1][i]);
    axisMid[i] = 0.5 * (ends[2][i] + ends[3][i]);
  }
  HalfSideSpan = 0.5 * Dot(sideChord, Side);
  HalfAxisSpan = 0.5 * Dot(axisChord, Axis);
  double between[3];
  for (int i = 0; i < 3; ++i) between[i] = axisMid[i] - sideMid[i];
  const double along = Dot(between, Axis);
  for (int i = 0; i < 3; ++i) Center[i] = sideMid[i] + along * Axis[i];

  const double e = HalfSideSpan, f = HalfAxisSpan;
  const double signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 3; ++i) {
      Corners[c][i] = Center[i] + signs[c][0] * e * Side[i] + signs[c][1] * f * Axis[i];
    }
  }
  for (size_t c = 0; c < Lines.size(); ++c) {
    Lines[c]->SetPoint1(Corners[c]);
    Lines[c]->SetPoint2(Corners[(c + 1) % 4]);
  }
  placed = true;

  ApplySlice();
  if (Mode != 2) {
    sliceOn = false;
    SwitchSliceOff();
  }
  for (const auto& mapper : Mappers) mapper->Modified();
}

// VTK refuses to switch a widget off without its interactor (a window already gone); its
// actors then leave with the renderer.
void TScoutPlane::SwitchSliceOff() {
  if (PlaneWidget->GetEnabled() && PlaneWidget->GetInteractor()) PlaneWidget->Off();
}

void TScoutPlane::ApplySlice() {
  if (!hasImage || !placed) return;
  // A rectangle without area gives the image plane no frame: nothing can be shown on it.
  if (!HasArea()) {
    sliceOn = false;
    SwitchSliceOff();
    return;
  }
  PlaneWidget->SetOrigin(Corners[0]);
  PlaneWidget->SetPoint1(Corners[1]);
  PlaneWidget->SetPoint2(Corners[3]);
  PlaneWidget->UpdatePlacement();
  if (xRawDataGlobal) {
    PlaneWidget->SetWindowLevel(xRawDataGlobal->GetWindowWidth(), xRawDataGlobal->GetWindowLevelValue(), 0);
  }
}

void TScoutPlane::SetVisible(int visible, int interaction) {
  const bool lines = visible && Mode == 1;
  for (const auto& actor : Actors) actor->SetVisibility(lines);

  sliceOn = visible && Mode == 2 && hasImage && placed && HasArea();
  sliceInteractive = sliceOn && interaction;
  if (!sliceOn || !TakeInteractor()) {
    SwitchSliceOff();
    return;
  }
  if (!PlaneWidget->GetEnabled()) PlaneWidget->On();
  PlaneWidget->SetInteraction(sliceInteractive ? 1 : 0);
}

void TScoutPlane::GetCorner(double out[3]) const { Lines[0]->GetPoint2(out); }

void TScoutPlane::GetCenter(double out[3]) const { Copy(Center, out); }
void TScoutPlane::GetNormal(double out[3]) const { Copy(Normal, out); }
void TScoutPlane::GetAxis(double out[3]) const { Copy(Axis, out); }
void TScoutPlane::GetSide(double out[3]) const { Copy(Side, out); }

void TScoutPlane::GetCorners(double out[4][3]) const {
  for (int c = 0; c < 4; ++c) Copy(Corners[c], out[c]);
}

void TScoutPlane::GetColour(double out[3]) const { Copy(colour, out); }

bool TScoutPlane::HasArea() const {
  return placed && std::fabs(HalfSideSpan) > 1e-9 && std::fabs(HalfAxisSpan) > 1e-9;
}

bool TScoutPlane::IsOutlineVisible() const { return Actors[0]->GetVisibility() != 0; }

vtkActor* TScoutPlane::GetOutlineActor(int i) const {
  return i >= 0 && i < 4 ? Actors[static_cast<size_t>(i)].Get() : nullptr;
}

xImagePlaneWidget* TScoutPlane::GetPlaneWidget() const { return PlaneWidget; }
