/*
 * Draws two indicator lines through the MPR centre in curve-volume coordinates and turns drags of
 * their ends into new MPR plane positions. Curve and camera events lead to UpdateIndicators, which
 * computes centre and line directions afresh. Press and drag take the opposite way: they find a
 * target voxel and pass it to AlignAt, which moves the MPR planes. A press must come before a
 * drag, because it sets the drag directions.
 */
#include "xDentalCurveViewWidget.h"

#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xMPRViewWidget.h"
#include "xResliceData.h"

#include <vtkMath.h>
#include <vtkPlane.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

// The voxel of a curve-volume position: nearest, halves away from zero.
void VoxelOf(const xResliceData* data, const double c[3], int k[3]) {
  const double* s = data->GetVolumeSpacing();
  for (int a = 0; a < 3; ++a) k[a] = int(std::lround(c[a] / s[a]));
}

// Keeps a centre beyond either end of the curve on the first or last sample; without samples the
// result is 0, so callers check the curve arrays themselves.
int ClampSample(const xResliceData* data, int i) { return std::clamp(i, 0, std::max(0, data->GetSampleCount() - 1)); }

}  // namespace

xDentalCurveViewWidget::xDentalCurveViewWidget(int kind, QWidget* parent, Qt::WindowFlags flags,
                                               const QSurfaceFormat& format)
    : x2DViewWidget(kind, parent, flags, format), x2DSliceIndicators(kind) {
  for (vtkProp* prop : GetProps()) AddPropPlain(prop, 1);
  DisablePictures();
  if (xInputMode* mode = GetInputMode()) {
    // The input mode has several event sources with their own AddListener; the qualified names
    // choose which one is meant. The destructor removes both, so no event reaches a destroyed
    // view.
    mode->xActiveCameraEventSource::AddListener(this);
    mode->xResliceChangeEventSource::AddListener(this);
  }
}

xDentalCurveViewWidget::~xDentalCurveViewWidget() {
  if (xInputMode* mode = GetInputMode()) {
    mode->xActiveCameraEventSource::RemoveListener(this);
    mode->xResliceChangeEventSource::RemoveListener(this);
  }
  for (vtkProp* prop : GetProps()) RemoveProp(prop);
}

void xDentalCurveViewWidget::showEvent(QShowEvent* e) {
  x2DViewWidget::showEvent(e);
  OnDentalCurveChanged(nullptr);
  UpdateIndicators();
}

void xDentalCurveViewWidget::OnDentalCurveChanged(IxResliceChangeEvent*) {
  // Hidden views skip the work; showEvent calls this again to catch up.
  if (!isVisible()) return;
  UpdateIndicators();
  FitCamera();
  NotifyViewEvent(2);
}

void xDentalCurveViewWidget::OnActiveCameraChanged(IxActiveCameraEvent*, xViewWidget*) {
  if (isVisible()) UpdateIndicators();
}

void xDentalCurveViewWidget::UpdateIndicators() {
  xResliceData* data = GetResliceData();
  xMPRData* mpr = GetMPRData();
  if (!data || !mpr || !data->GetCurveNormals()) return;
  double c[3];
  // A negative result means the centre has no place on the curve, and the lines stay as they were.
  if (data->WorldToCurve(mpr->GetCenter(), c, false) < 0) return;
  int v[3];
  VoxelOf(data, c, v);
  const float* normals = data->GetCurveNormals();
  const int sample = ClampSample(data, v[0]);
  const double N[3] = {normals[3 * sample], normals[3 * sample + 1], normals[3 * sample + 2]};
  double L1[3] = {1, 0, 0}, L2[3] = {0, 0, 1};

  double n2[3], m[3], origin[3] = {0, 0, 0}, up[3];
  mpr->GetPlane(3)->GetNormal(n2);
  // Removes the part of the plane normal that runs along N, leaving its direction within the plane
  // across N. The angle between that and the up direction is the tilt the lines must show.
  vtkPlane::ProjectVector(n2, origin, N, m);
  vtkMath::Normalize(m);
  data->GetUp(up);
  const double B = vtkMath::AngleBetweenVectors(up, m);
  // At zero tilt the cross product would give no axis, so the lines keep the volume's own axes.
  if (B > kEpsilon) {
    double axis[3];
    vtkMath::Cross(up, m, axis);
    vtkMath::Normalize(axis);
    double h = B / 2;
    // AngleBetweenVectors gives no sign. An axis pointing against N means the tilt goes the other
    // way round.
    if (vtkMath::AngleBetweenVectors(N, axis) > vtkMath::Pi() / 2) h = -h;
    // A turn by 2h about the curve volume's depth axis.
    const double q[4] = {std::cos(h), 0, std::sin(h), 0};
    double rotation[3][3];
    vtkMath::QuaternionToMatrix3x3(q, rotation);
    double out[3];
    vtkMath::Multiply3x3(rotation, L1, out);
    std::copy(out, out + 3, L1);
    vtkMath::Multiply3x3(rotation, L2, out);
    std::copy(out, out + 3, L2);
    vtkMath::Normalize(L1);
    vtkMath::Normalize(L2);
  }
  std::copy(L1, L1 + 3, lineDirections[0]);
  std::copy(L2, L2 + 3, lineDirections[1]);
  double ends[2][3];
  PlaceIndicatorLine(this, this, 0, c, L1, ends);
  PlaceIndicatorLine(this, this, 1, c, L2, ends);
}

// Callers must have checked the reslice and MPR data. Index 0 of k picks the curve sample whose
// tangent is used; only that lookup is clamped, while k itself goes to VoxelToWorld unchanged.
void xDentalCurveViewWidget::AlignAt(int k[3]) {
  xResliceData* data = GetResliceData();
  xMPRData* mpr = GetMPRData();
  const float* tangents = data->GetCurveTangents();
  if (!tangents) return;
  const int sample = ClampSample(data, k[0]);
  const double minusT[3] = {-tangents[3 * sample], -tangents[3 * sample + 1], -tangents[3 * sample + 2]};
  double world[3], up[3];
  data->VoxelToWorld(k, world);
  data->GetUp(up);
  mpr->AlignPlanes(world, up, minusT);
}

void xDentalCurveViewWidget::OnHotspotPress(int h, const double p[3]) {
  // Direction 0 runs along the curve and direction 1 along the height, both in curve-volume axes
  // whatever the tilt of the drawn lines.
  dragDirections[0][0] = 1, dragDirections[0][1] = 0, dragDirections[0][2] = 0;
  dragDirections[1][0] = 0, dragDirections[1][1] = 0, dragDirections[1][2] = 1;
  xResliceData* data = GetResliceData();
  xMPRData* mpr = GetMPRData();
  if (!data || !mpr || h >= 4) return;
  int k[3];
  data->WorldToVoxel(p, k);
  double c[3];
  if (data->WorldToCurve(mpr->GetCenter(), c, false) < 0) return;
  int v[3];
  VoxelOf(data, c, v);
  // An end of line 0 keeps the sample (moves depth and height), of line 1 the height.
  if (h <= 1) {
    k[0] = v[0];
  } else {
    k[2] = v[2];
  }
  AlignAt(k);
}

void xDentalCurveViewWidget::OnHotspotDrag(int h, const double from[3], const double to[3]) {
  xResliceData* data = GetResliceData();
  xMPRData* mpr = GetMPRData();
  if (!data || !mpr || h > 3) return;
  double c[3];
  if (data->WorldToCurve(mpr->GetCenter(), c, false) < 0) return;
  const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  double projection[3];
  vtkMath::ProjectVector(d, dragDirections[1 - h / 2], projection);
  for (int a = 0; a < 3; ++a) c[a] += projection[a];
  int k[3];
  VoxelOf(data, c, k);
  AlignAt(k);
}
