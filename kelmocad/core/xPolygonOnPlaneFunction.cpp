/*
 * Evaluates the signed distance from a point to a polygon outline within the polygon's plane,
 * negative inside and positive outside. SetPolygon moves the polygon into a frame where the plane
 * is z = 0; queries in world coordinates are brought into that frame and lose their height, so the
 * value is constant along the normal. BuildDistanceImage samples the distance on a grid for quick
 * interpolated lookups, with the exact computation as fallback. A new polygon drops the grid,
 * which then has to be built again.
 */
#include "xPolygonOnPlaneFunction.h"

#include "xMeshGeometry.h"
#include "xMeshRotations.h"
#include "xPointSequences.h"
#include "xPolygonDistanceGrid.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

vtkStandardNewMacro(xPolygonOnPlaneFunction);

namespace {
// The cast is unchecked and holds only for points stored as floats, hence the SetDataTypeToFloat
// calls on the polygon.
const float* RawPoints(vtkPoints* points) {
  return static_cast<const float*>(points->GetData()->GetVoidPointer(0));
}
}  // namespace

xPolygonOnPlaneFunction::xPolygonOnPlaneFunction()
    : polygon(vtkSmartPointer<vtkPoints>::New()), planeFrame(vtkSmartPointer<vtkTransform>::New()) {
  polygon->SetDataTypeToFloat();
  // Each later step applies after the earlier ones, so SetPolygon first shifts the origin to zero
  // and then rotates about it.
  planeFrame->PostMultiply();
}

xPolygonOnPlaneFunction::~xPolygonOnPlaneFunction() = default;

vtkImageData* xPolygonOnPlaneFunction::GetDistanceImage() const { return distanceImage; }
vtkPoints* xPolygonOnPlaneFunction::GetPolygon() const { return polygon; }

void xPolygonOnPlaneFunction::SetPolygon(vtkPoints* points, const double origin[3],
                                         const double normal[3]) {
  const float o[3] = {float(origin[0]), float(origin[1]), float(origin[2])};
  const float n[3] = {float(normal[0]), float(normal[1]), float(normal[2])};
  SetPolygon(points, o, n);
}

void xPolygonOnPlaneFunction::SetPolygon(vtkPoints* points, const float origin[3],
                                         const float normal[3]) {
  polygon->Reset();
  polygon->SetDataTypeToFloat();
  if (points) {
    polygon->SetNumberOfPoints(points->GetNumberOfPoints());
    // The points are copied because the steps below transform and close the loop in place.
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) polygon->SetPoint(i, points->GetPoint(i));
  }
  // Counted before the loop is closed. The distance, gradient and band code use this count and
  // wrap from the last vertex to the first themselves, so a closing point is not taken for another
  // vertex.
  vertexCount = polygon->GetNumberOfPoints();
  planeFrame->Identity();
  planeFrame->Translate(-origin[0], -origin[1], -origin[2]);
  const float z[3] = {0, 0, 1};
  RotationBetweenVectorsF(normal, z, planeFrame);
  TransformPoints(polygon, planeFrame, false);
  if (vertexCount > 0) {
    std::vector<vtkPoints*> loops = {polygon};
    OrientLoopsInPlane(loops, nullptr, nullptr, nullptr, false, true);
    ClosePointLoop(polygon);
    float* p = static_cast<float*>(polygon->GetData()->GetVoidPointer(0));
    // Points that lay off the plane are projected onto it along the normal.
    for (vtkIdType i = 0; i < polygon->GetNumberOfPoints(); ++i) p[3 * i + 2] = 0.f;
  }
  distanceImage = nullptr;
  Modified();
}

void xPolygonOnPlaneFunction::ToPlane(const double x[3], float q[3]) const {
  double p[3];
  planeFrame->TransformPoint(x, p);
  q[0] = float(p[0]);
  q[1] = float(p[1]);
  q[2] = 0.f;
}

double xPolygonOnPlaneFunction::SignedDistance(const float q[3]) const {
  // An empty polygon counts as outside and very far away, about 1.8e19.
  if (vertexCount <= 0) return std::sqrt(double(FLT_MAX));
  const float* p = RawPoints(polygon);
  const int n = static_cast<int>(vertexCount);
  const bool inside = PointInPolygonXY(n, p, q);
  const float d2 = PolygonDistance2F(n, p, q);
  // For a square from 0 to 2 on both axes, (1, 0.5) has a squared distance of 0.25 and gives -0.5,
  // while (3, 1) gives 1.
  return (inside ? -1.0 : 1.0) * std::sqrt(double(d2));
}

double xPolygonOnPlaneFunction::EvaluateFunction(double x[3]) {
  float q[3];
  ToPlane(x, q);
  return SignedDistance(q);
}

void xPolygonOnPlaneFunction::EvaluateGradient(double x[3], double gradient[3]) {
  gradient[0] = gradient[1] = gradient[2] = 0.0;
  if (vertexCount <= 0) return;
  float q[3];
  ToPlane(x, q);
  const float* p = RawPoints(polygon);
  const int n = static_cast<int>(vertexCount);
  float best = FLT_MAX;
  float nearest[3] = {q[0], q[1], 0.f};
  for (int i = 0; i < n; ++i) {
    // Edge i runs from the previous vertex to vertex i; for i = 0 that is the last vertex, which
    // closes the loop.
    const float* a = p + 3 * ((i + n - 1) % n);
    const float* b = p + 3 * i;
    float closest[3];
    float t = 0.f;
    float d2 = PointSegmentDistance2F(q, a, b, &t, closest);
    // Written as a negation so that a NaN distance is skipped as well as a negative one.
    if (!(d2 >= 0.f)) continue;
    if (d2 < best) {
      best = d2;
      nearest[0] = closest[0];
      nearest[1] = closest[1];
    }
  }
  double direction[3] = {q[0] - nearest[0], q[1] - nearest[1], 0.0};
  // On the outline itself there is no direction to take, and the gradient stays zero.
  if (NormalizeVector3(direction) == 0.0) return;
  // Inside, the value rises towards the outline, so the direction turns round. In the square from
  // 0 to 2, (1.5, 1) has its nearest point at (2, 1); the offset (-0.5, 0) normalizes to (-1, 0)
  // and becomes (1, 0).
  if (PointInPolygonXY(n, p, q)) {
    for (double& c : direction) c = -c;
  }
  // Back into world directions: the frame's rotation inverted.
  planeFrame->GetLinearInverse()->TransformVector(direction, gradient);
}

void xPolygonOnPlaneFunction::BuildDistanceImage(double margin, double pixelSize) {
  distanceImage = vtkSmartPointer<vtkImageData>::New();
  double bounds[6];
  polygon->GetBounds(bounds);
  // The extra pixel makes up for the last sample lying up to one pixel short of the far edge. With
  // a width of 10, a margin of 2 and pixels of 0.5, the span is 15 and nx is 30; the last sample
  // sits at 14.5, still 2 beyond the polygon. The pixel size must be positive, as it divides the
  // span.
  const double widen = margin + pixelSize;
  const double xmin = bounds[0] - widen, xmax = bounds[1] + widen;
  const double ymin = bounds[2] - widen, ymax = bounds[3] + widen;
  const int nx = static_cast<int>(std::ceil((xmax - xmin) / pixelSize));
  const int ny = static_cast<int>(std::ceil((ymax - ymin) / pixelSize));
  distanceImage->SetOrigin(xmin, ymin, 0);
  distanceImage->SetSpacing(pixelSize, pixelSize, pixelSize);
  distanceImage->SetDimensions(nx, ny, 1);
  distanceImage->AllocateScalars(VTK_DOUBLE, 1);
  double* values = static_cast<double*>(distanceImage->GetScalarPointer());
  if (vertexCount > 0) {
    SamplePolygonDistanceGrid(static_cast<int>(vertexCount), RawPoints(polygon), xmin, ymin,
                              pixelSize, nx, ny, values);
  } else {
    std::fill(values, values + std::size_t(nx) * std::size_t(ny), std::sqrt(double(FLT_MAX)));
  }
  distanceImage->Modified();
}

double xPolygonOnPlaneFunction::DistanceImageValue(const double x[3]) {
  float q[3];
  ToPlane(x, q);
  double value = 0;
  // Without an image, or beyond its samples, the exact distance is computed instead.
  if (DistanceImageValueInPlane(q[0], q[1], value)) return value;
  return SignedDistance(q);
}

bool xPolygonOnPlaneFunction::DistanceImageValueInPlane(double u, double v, double& value) const {
  if (!distanceImage) return false;
  // The plane frame is kept in single precision, as ToPlane gives it.
  const double qu = double(float(u)), qv = double(float(v));
  int dims[3];
  distanceImage->GetDimensions(dims);
  double origin[3], spacing[3];
  distanceImage->GetOrigin(origin);
  distanceImage->GetSpacing(spacing);
  const double s = (qu - origin[0]) / spacing[0];
  const double t = (qv - origin[1]) / spacing[1];
  // A plain cast would turn -0.3 into 0 and accept a point left of the grid; floor gives -1, which
  // is refused below.
  const int i = static_cast<int>(std::floor(s));
  const int j = static_cast<int>(std::floor(t));
  // Interpolation needs the next column and row too, so with 30 columns i may run from 0 to 28. On
  // refusal the output value is untouched.
  if (i < 0 || j < 0 || i + 1 >= dims[0] || j + 1 >= dims[1]) return false;
  const double fu = s - i, fv = t - j;
  const double* values = static_cast<const double*>(distanceImage->GetScalarPointer());
  const double* row0 = values + std::size_t(j) * dims[0] + i;
  const double* row1 = row0 + dims[0];
  // Bilinear blend: with row0 = 1, 3 and row1 = 5, 7, fu = 0.5 and fv = 0.25, the rows give 2 and
  // 6 and the result is 3.
  value = (1 - fv) * ((1 - fu) * row0[0] + fu * row0[1]) + fv * ((1 - fu) * row1[0] + fu * row1[1]);
  return true;
}

double xPolygonOnPlaneFunction::SignedDistanceInPlane(double u, double v) const {
  const float q[3] = {float(u), float(v), 0.f};
  return SignedDistance(q);
}

void xPolygonOnPlaneFunction::GetPlaneFrameMatrix(double elements[16]) const {
  // The matrix leads from world to plane coordinates and is stored row by row, with the
  // translation in elements 3, 7 and 11.
  vtkMatrix4x4::DeepCopy(elements, planeFrame->GetMatrix());
}

void xPolygonOnPlaneFunction::BuildBandMesh(vtkPolyData* out, const float point[3], float height) {
  // With fewer than three vertices the output keeps its former contents.
  if (vertexCount < 3 || !out) return;
  double centre[3] = {point[0], point[1], point[2]};
  // Only the height of the point above the plane is used; it sets the middle of the band.
  planeFrame->TransformPoint(centre, centre);
  const float* p = RawPoints(polygon);
  const vtkIdType n = vertexCount;
  auto band = vtkSmartPointer<vtkPoints>::New();
  band->SetDataTypeToFloat();
  band->SetNumberOfPoints(2 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    band->SetPoint(i, p[3 * i], p[3 * i + 1], centre[2] - height / 2.0);
    band->SetPoint(n + i, p[3 * i], p[3 * i + 1], centre[2] + height / 2.0);
  }
  auto triangles = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType i = 0; i < n; ++i) {
    // Points 0 to n - 1 form the lower ring and n to 2n - 1 the upper one. Each edge gets two
    // triangles: with n = 4, i = 0 pairs with j = 3 and gives (4, 0, 3) and (7, 4, 3). The band
    // has no caps.
    const vtkIdType j = i == 0 ? n - 1 : i - 1;
    const vtkIdType first[3] = {n + i, i, j};
    const vtkIdType second[3] = {n + j, n + i, j};
    triangles->InsertNextCell(3, first);
    triangles->InsertNextCell(3, second);
  }
  // The band was built in the plane frame and has to return to world coordinates before it is
  // handed out.
  TransformPoints(band, planeFrame, true);
  out->Initialize();
  out->SetPoints(band);
  out->SetPolys(triangles);
  out->Modified();
}
