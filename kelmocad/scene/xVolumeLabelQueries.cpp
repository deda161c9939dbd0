// xVolumeLabel's read-only questions (sampling, normals, sections) and its surface colourings
// (offset regions, thickness).
// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xVolumeLabel.h"

#include "xCADRuntime.h"
#include "xCADLog.h"
#include "xImageHelpers.h"
#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xRoundHalfAway.h"
#include "xThreadSlotPool.h"
#include "xWaitCursor.h"
#include "vtkCellLocator2.h"

#include <vtkColorTransferFunction.h>
#include <vtkContourFilter.h>
#include <vtkDoubleArray.h>
#include <vtkGenericCell.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkActor.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// The undo record for painted regions looks this array up by the literal "OffsetRegions", so a new
// name must be given in both places.
const char* const kOffsetRegions = "OffsetRegions";
const char* const kThickness = "Thickness";

// Null when the mesh carries no such array or one of another type, which is how painting knows
// that no regions are shown.
vtkUnsignedCharArray* OffsetRegionsOf(vtkPolyData* mesh) {
  return vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetArray(kOffsetRegions));
}

// The Sobel gradient of the values around voxel (i, j, k), which lies at least one voxel inside.
template <typename Real>
void SobelGradient(const double* values, const int dims[3], int i, int j, int k, Real gradient[3]) {
  // Steps between neighbours in the flat array, x running fastest: dims 10 x 20 x 30 give 1, 10
  // and 200.
  const vtkIdType inc[3] = {1, dims[0], vtkIdType(dims[0]) * dims[1]};
  const vtkIdType centre = i + j * inc[1] + k * inc[2];
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    Real sum = 0;
    for (int a = -1; a <= 1; ++a) {
      for (int b = -1; b <= 1; ++b) {
        // The weights 1-2-1 by 1-2-1 add up to 16 and each difference spans two voxels, so values
        // rising by s per voxel along an axis give 32 s. The result is per voxel step, neither
        // averaged nor divided by the spacing.
        const Real weight = Real((a == 0 ? 2 : 1) * (b == 0 ? 2 : 1));
        const vtkIdType at = centre + a * inc[u] + b * inc[v];
        sum += weight * Real(values[at + inc[axis]] - values[at - inc[axis]]);
      }
    }
    gradient[axis] = sum;
  }
}

}  // namespace

// Finds the nearest voxel, so a point up to half a voxel outside the outermost centres still
// counts. With origin 0, spacing 0.5 and 10 voxels, 4.7 gives 9.4 and voxel 9, while 4.8 gives
// 9.6, rounds to 10 and is refused. On false, index may already hold the earlier axes.
bool xVolumeLabel::LocalToVoxel(const double local[3], int index[3]) const {
  if (GetVoxelCount() == 0) return false;
  int dims[3];
  volume->GetDimensions(dims);
  const double* origin = volume->GetOrigin();
  const double* spacing = volume->GetSpacing();
  for (int a = 0; a < 3; ++a) {
    const double at = RoundHalfAway((local[a] - origin[a]) / spacing[a]);
    // Written as a negated range test so that a NaN fails it too, before the cast to int.
    if (!(at >= 0 && at <= dims[a] - 1)) return false;
    index[a] = int(at);
  }
  return true;
}

// Reads one stored voxel without interpolating. A hidden label answers false like an empty one,
// and value is then left as it was.
bool xVolumeLabel::SampleAt(const double world[3], double& value) const {
  const double* values = GetVolumeValues();
  if (!IsVisible() || !values) return false;
  double local[3];
  transformInv->TransformPoint(world, local);
  int index[3];
  if (!WorldToVoxelIndex(volume, local, index)) return false;
  int dims[3];
  volume->GetDimensions(dims);
  // For dims 10 x 20 x n, voxel (3, 4, 2) is at 3 + 10 * (4 + 20 * 2) = 443. The vtkIdType factors
  // keep the products of a large volume out of int.
  value = values[index[0] + vtkIdType(dims[0]) * (index[1] + vtkIdType(dims[1]) * index[2])];
  return true;
}

// Returns the gradient's length before normalising, a measure of how sharply the values change
// there, or -1 with normal untouched when there is none to give. Uniform values return 0 and a
// zero vector, so callers need a result above 0 before they use the direction.
double xVolumeLabel::GetNormalAt(const double point[3], double normal[3], bool inWorld) const {
  const double* values = GetVolumeValues();
  double local[3] = {point[0], point[1], point[2]};
  if (inWorld) transformInv->TransformPoint(point, local);
  int index[3];
  if (!values || !LocalToVoxel(local, index)) return -1.0;
  int dims[3];
  volume->GetDimensions(dims);
  // Too thin a volume has no inside neighbourhood to differentiate.
  if (dims[0] < 3 || dims[1] < 3 || dims[2] < 3) return -1.0;
  // The Sobel sum reads one voxel to each side, so a border voxel borrows its inner neighbour's
  // gradient: with 10 voxels, index 0 becomes 1 and 9 becomes 8.
  for (int a = 0; a < 3; ++a) index[a] = std::clamp(index[a], 1, dims[a] - 2);
  double gradient[3];
  SobelGradient(values, dims, index[0], index[1], index[2], gradient);
  // Values are positive inside the material, so the gradient points inwards and its negative
  // points out of the surface.
  double n[3] = {-gradient[0], -gradient[1], -gradient[2]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length != 0)
    for (double& c : n) c /= length;
  // Only the direction goes to the world; the returned length stays the one measured on the voxel
  // values.
  if (inWorld) transform->TransformNormal(n, n);
  std::copy(n, n + 3, normal);
  return length;
}

// The single-precision twin of GetNormalAt, with the same return values; a change to one belongs
// in the other. The position is still transformed in double, and only the gradient and normal are
// float.
float xVolumeLabel::GetNormalAtF(const float point[3], float normal[3], bool inWorld) const {
  const double* values = GetVolumeValues();
  double local[3] = {point[0], point[1], point[2]};
  if (inWorld) transformInv->TransformPoint(local, local);
  int index[3];
  if (!values || !LocalToVoxel(local, index)) return -1.0f;
  int dims[3];
  volume->GetDimensions(dims);
  if (dims[0] < 3 || dims[1] < 3 || dims[2] < 3) return -1.0f;
  for (int a = 0; a < 3; ++a) index[a] = std::clamp(index[a], 1, dims[a] - 2);
  float gradient[3];
  SobelGradient(values, dims, index[0], index[1], index[2], gradient);
  float n[3] = {-gradient[0], -gradient[1], -gradient[2]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length != 0)
    for (float& c : n) c /= length;
  if (inWorld) transform->TransformNormal(n, n);
  std::copy(n, n + 3, normal);
  return length;
}

// Cuts the volume with the plane, contours the slice at zero, joins the segments into lines and
// keeps the one nearest worldPoint, in world coordinates. The output is emptied first, so each
// early return leaves an empty section.
void xVolumeLabel::ExtractSection(vtkPolyData* out, const double worldPoint[3], const double worldNormal[3]) const {
  out->Initialize();
  if (GetVoxelCount() == 0) return;
  double local[3], normal[3];
  transformInv->TransformPoint(worldPoint, local);
  transformInv->TransformNormal(worldNormal, normal);
  if (vtkMath::Normalize(normal) == 0) return;

  auto rotation = vtkSmartPointer<vtkTransform>::New();
  const double up[3] = {0, 0, 1};
  // The rotation takes z to the plane's normal, so the turned x and y axes span the plane.
  RotationBetweenVectors(up, normal, rotation);
  double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (auto& axis : axes) rotation->TransformNormal(axis, axis);
  auto resliceAxes = vtkSmartPointer<vtkMatrix4x4>::New();
  for (int row = 0; row < 3; ++row) {
    // Each turned axis becomes a column and the point the fourth, which places the slice's origin
    // on worldPoint.
    for (int column = 0; column < 3; ++column) resliceAxes->SetElement(row, column, axes[column][row]);
    resliceAxes->SetElement(row, 3, local[row]);
  }

  auto reslice = vtkSmartPointer<vtkImageReslice>::New();
  reslice->SetInputData(volume);
  reslice->SetResliceAxes(resliceAxes);
  reslice->SetOutputDimensionality(2);
  reslice->SetInterpolationModeToLinear();
  // The first axis's spacing serves both directions of the slice.
  const double step = volume->GetSpacing()[0];
  reslice->SetOutputSpacing(step, step, step);
  auto contour = vtkSmartPointer<vtkContourFilter>::New();
  contour->SetInputConnection(reslice->GetOutputPort());
  contour->SetValue(0, 0.0);
  auto stripper = vtkSmartPointer<vtkStripper>::New();
  stripper->SetInputConnection(contour->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  // VTK's stripper cuts lines at a much shorter default length. A long outline would come out in
  // pieces, and the nearest-line step below would keep just one of them.
  stripper->SetMaximumLength(100000);
  stripper->Update();
  out->ShallowCopy(stripper->GetOutput());
  if (out->GetNumberOfPoints() == 0) return;

  // The slice lies in the reslice frame: first into the label's frame, then into the world.
  auto toWorld = vtkSmartPointer<vtkTransform>::New();
  // Makes Concatenate append the label's transform after the reslice axes; VTK's default order
  // would apply it first.
  toWorld->PostMultiply();
  toWorld->SetMatrix(resliceAxes);
  toWorld->Concatenate(transform->GetMatrix());
  TransformMesh(out, toWorld, false);
  const float position[3] = {float(worldPoint[0]), float(worldPoint[1]), float(worldPoint[2])};
  // The plane can cut the material in several outlines. The test uses the world point, so it has
  // to follow the move into the world.
  KeepLineNearestPoint(out, position);
}

// ---------------------------------------------------------------------------- offset regions

void xVolumeLabel::ShowOffsetRegions() {
  // Starts afresh: an earlier array is dropped and each point gets code 0, so painting done before
  // is lost.
  vtkPointData* points = mesh->GetPointData();
  points->RemoveArray(kOffsetRegions);
  SetScalarColouring(false);
  auto regions = vtkSmartPointer<vtkUnsignedCharArray>::New();
  regions->SetName(kOffsetRegions);
  regions->SetNumberOfValues(mesh->GetNumberOfPoints());
  regions->FillValue(0);
  points->AddArray(regions);
  points->SetActiveScalars(kOffsetRegions);
  const std::array<float, 4> rgba = GetColor();
  lookupTable->RemoveAllPoints();
  // Code 0 shows the label's own colour, 1 yellow and 2 red.
  lookupTable->AddRGBPoint(0, rgba[0], rgba[1], rgba[2]);
  lookupTable->AddRGBPoint(1, 1, 1, 0);
  lookupTable->AddRGBPoint(2, 1, 0, 0);
  actor->GetMapper()->SetScalarRange(0, 2);
  SetScalarColouring(true);
}

// The codes go with the array, and PaintOffsetRegion does nothing until ShowOffsetRegions makes a
// new one.
void xVolumeLabel::HideOffsetRegions() {
  mesh->GetPointData()->RemoveArray(kOffsetRegions);
  SetScalarColouring(false);
}

// Gives the code to the surface points within the sphere, its border included. Only the centre is
// transformed, so the radius is measured in the label's frame.
void xVolumeLabel::PaintOffsetRegion(const double world[3], double radius, int code) {
  vtkUnsignedCharArray* regions = OffsetRegionsOf(mesh);
  if (!regions || code < 0 || code > 2) return;
  double local[3];
  transformInv->TransformPoint(world, local);
  regions->Modified();
  // The smaller count keeps the loop inside both arrays should the surface and its codes differ in
  // size.
  const vtkIdType n = std::min(regions->GetNumberOfValues(), mesh->GetNumberOfPoints());
  const float* points = GetPointsPointer(mesh);
  if (!points) return;
  const double r2 = radius * radius;
  tbb::parallel_for(vtkIdType(0), n, [&](vtkIdType i) {
    const double dx = points[3 * i] - local[0], dy = points[3 * i + 1] - local[1], dz = points[3 * i + 2] - local[2];
    // Each index is written by one task only, so the loop needs no lock.
    if (dx * dx + dy * dy + dz * dz <= r2) regions->SetValue(i, static_cast<unsigned char>(code));
  });
}

// ---------------------------------------------------------------------------- thickness

void xVolumeLabel::SetThicknessTarget(const std::shared_ptr<xVisualObject>& target, bool shown, double range) {
  // UpdateThickness reads these three members, so they are set before the call. The target is held
  // weakly: showing thickness does not keep it alive.
  maxRange = range;
  thicknessShown = shown;
  thicknessTarget = target;
  UpdateThickness();
}

// Measures again from scratch. The old array goes first, so after an early return
// GetThicknessRange reports nothing instead of stale numbers.
void xVolumeLabel::UpdateThickness() {
  mesh->GetPointData()->RemoveArray(kThickness);
  // The locked pointer keeps the target alive until the measuring is done.
  const std::shared_ptr<xVisualObject> held = thicknessTarget.lock();
  // A target that went away takes the thickness display with it.
  if (!held) thicknessShown = false;
  if (!thicknessShown) {
    SetScalarColouring(false);
    return;
  }
  // Only a mesh label can be measured against. Here thicknessShown stays set, so a later update
  // can colour the surface once there is something to measure.
  auto* target = dynamic_cast<xMeshLabel*>(held.get());
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n == 0 || !target || target->GetNumberOfCells() == 0) {
    SetScalarColouring(false);  // nothing to measure against: the surface stays uncoloured
    return;
  }
  const xWaitCursor busy;

  // The surface points, moved into the target's frame: T = TargetInv x Transform.
  auto toTarget = vtkSmartPointer<vtkTransform>::New();
  toTarget->PostMultiply();
  toTarget->SetMatrix(transform->GetMatrix());
  toTarget->Concatenate(target->GetTransformInv()->GetMatrix());
  std::vector<double> points(size_t(3 * n));
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    toTarget->TransformPoint(p, &points[size_t(3 * i)]);
  }

  auto locator = vtkSmartPointer<vtkCellLocator2>::New();
  locator->SetDataSet(target->GetMesh());
  locator->BuildLocator();
  auto thickness = vtkSmartPointer<vtkDoubleArray>::New();
  thickness->SetName(kThickness);
  thickness->SetNumberOfValues(n);
  // The locator's queries keep their search state in a slot: each block takes its own.
  xThreadSlotPool pool;
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, n, vtkIdType(pool.Grain(n))),
                    [&](const tbb::blocked_range<vtkIdType>& range) {
                      const std::int32_t slot = pool.Acquire();
                      for (vtkIdType i = range.begin(); i != range.end(); ++i) {
                        double closest[3], dist2 = 0;
                        vtkIdType cell = -1;
                        int sub = 0;
                        locator->FindClosestPoint(&points[size_t(3 * i)], closest, nullptr, cell, sub, dist2, slot);
                        // The unsigned distance to the closest point of the target's surface, in
                        // the target's frame: dist2 of 2.25 gives 1.5. A point for which no cell
                        // was found counts as 0, which also pulls down the low end of the colours.
                        thickness->SetValue(i, cell < 0 ? 0.0 : std::sqrt(dist2));
                      }
                      // Hands the slot back for later blocks; the locator must not be queried with
                      // it after this.
                      pool.Release(slot);
                    });

  double range[2];
  thickness->GetRange(range);
  if (xCADLog* log = GetCADLog())
    log->Write(QStringLiteral("Range %1 %2").arg(range[0], 0, 'g', 6).arg(range[1], 0, 'g', 6).toStdString());

  mesh->GetPointData()->AddArray(thickness);
  mesh->GetPointData()->SetActiveScalars(kThickness);
  // The colours start at the smallest measured distance, not at zero. With a smallest distance of
  // 0.5 and maxRange 2, red holds up to 1.0, then come yellow at 1.5, green at 2.0 and blue from
  // 2.5 on.
  const double low = range[0], top = range[0] + maxRange;
  lookupTable->RemoveAllPoints();
  lookupTable->AddRGBPoint(low, 1, 0, 0);
  lookupTable->AddRGBPoint(low + 0.25 * (top - low), 1, 0, 0);
  lookupTable->AddRGBPoint(low + 0.5 * (top - low), 1, 1, 0);
  lookupTable->AddRGBPoint(low + 0.75 * (top - low), 0, 1, 0);
  lookupTable->AddRGBPoint(top, 0, 0, 1);
  lookupTable->SetAboveRangeColor(0, 0, 1);
  lookupTable->UseAboveRangeColorOn();
  actor->GetMapper()->SetScalarRange(low, top);
  SetScalarColouring(true);
}

// The measured extremes, not the coloured span, whose top is the smallest value plus maxRange.
// Empty while no thickness array is on the surface.
std::optional<std::pair<double, double>> xVolumeLabel::GetThicknessRange() const {
  vtkDataArray* thickness = mesh->GetPointData()->GetArray(kThickness);
  if (!thickness) return std::nullopt;
  double range[2];
  thickness->GetRange(range);
  return std::make_pair(range[0], range[1]);
}
