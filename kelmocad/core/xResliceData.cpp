#include "xResliceData.h"

#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xSlicePlanes.h"
#include "vtkStaticPointLocator2.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

float* RawFloats(vtkDataArray* array) {
  auto* floats = vtkFloatArray::SafeDownCast(array);
  return floats ? floats->GetPointer(0) : nullptr;
}

float* RawPoints(vtkPolyData* curve) {
  if (!curve || !curve->GetPoints()) return nullptr;
  return RawFloats(curve->GetPoints()->GetData());
}

// The signed length of d's projection on the axis: negative when it points against the axis.
template <class T>
T SignedComponent(const T d[3], const T axis[3], T rightAngle) {
  T projection[3] = {0, 0, 0};
  vtkMath::ProjectVector(d, axis, projection);
  const T length = vtkMath::Norm(projection);
  if (length == T(0)) return T(0);
  const double p[3] = {projection[0], projection[1], projection[2]}, a[3] = {axis[0], axis[1], axis[2]};
  return T(vtkMath::AngleBetweenVectors(p, a)) > rightAngle ? -length : length;
}

vtkSmartPointer<vtkStaticPointLocator2> MakeLocator(vtkPolyData* curve) {
  if (!curve || curve->GetNumberOfPoints() == 0) return nullptr;
  auto locator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  locator->SetDataSet(curve);
  locator->BuildLocator();
  return locator;
}

}  // namespace

xResliceData::xResliceData()
    : slicePlanes(std::make_unique<xSlicePlanes>()),
      baseCurve(vtkSmartPointer<vtkPolyData>::New()),
      workingCurve(vtkSmartPointer<vtkPolyData>::New()),
      curveImage(vtkSmartPointer<vtkImageData>::New()) {}

xResliceData::~xResliceData() = default;

bool xResliceData::SetReferenceCurve(vtkPolyData* curve, const double up[3]) {
  if (!curve || !curve->GetPoints() || vtkMath::Norm(up) < 1e-6) return false;
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  copy->DeepCopy(curve);
  // Raw float views need float points.
  if (copy->GetPoints()->GetDataType() != VTK_FLOAT) {
    vtkNew<vtkPoints> floats;
    floats->SetDataTypeToFloat();
    floats->DeepCopy(copy->GetPoints());
    copy->SetPoints(floats);
  }
  if (!ComputeCurveFrames(copy, up)) return false;
  baseCurve = copy;
  std::copy(up, up + 3, upVector);
  basePoints = RawPoints(baseCurve);
  baseNormals = RawFloats(baseCurve->GetPointData()->GetArray("Normals"));
  baseTangents = RawFloats(baseCurve->GetPointData()->GetArray("Tangents"));
  baseLocator = MakeLocator(baseCurve);
  return true;
}

void xResliceData::SetVolume(vtkImageData* image) {
  if (!image) return;
  curveImage = image;
  image->GetDimensions(volumeDims);
  image->GetSpacing(volumeSpacing);
}

void xResliceData::SetCurveColor(const float rgba[4]) { std::copy(rgba, rgba + 4, curveColor); }

bool xResliceData::IsInsideVolume(const int idx[3]) const {
  for (int a = 0; a < 3; ++a)
    if (idx[a] < 0 || idx[a] >= volumeDims[a]) return false;
  return true;
}

bool xResliceData::WorldToVoxel(const double p[3], int idx[3]) const {
  // std::lround rounds halves away from zero.
  for (int a = 0; a < 3; ++a) idx[a] = int(std::lround(p[a] / volumeSpacing[a]));
  return IsInsideVolume(idx);
}

void xResliceData::VoxelToWorld(const int idx[3], double w[3]) const {
  const int n = volumeDims[0];
  if (!basePoints || !baseNormals || n <= 0) {
    std::fill(w, w + 3, 0.0);
    return;
  }
  const int i = std::clamp(idx[0], 0, n - 1);
  const double height = (idx[2] - volumeDims[2] * 0.5) * volumeSpacing[2];
  const double depth = (idx[1] - volumeDims[1] * 0.5) * volumeSpacing[1];
  for (int a = 0; a < 3; ++a)
    w[a] = double(basePoints[3 * i + a]) + height * upVector[a] + depth * double(baseNormals[3 * i + a]);
}

bool xResliceData::CurveToWorld(const double c[3], double w[3]) const {
  int idx[3];
  if (volumeSpacing[0] <= 0 || volumeSpacing[1] <= 0 || volumeSpacing[2] <= 0) return false;
  const bool inside = WorldToVoxel(c, idx);
  VoxelToWorld(idx, w);
  return inside;
}

long long xResliceData::FindNearestSample(const double p[3], bool useBase) const {
  vtkStaticPointLocator2* locator = useBase ? baseLocator.Get() : curveLocator.Get();
  return locator ? locator->FindClosestPoint(p) : -1;
}

long long xResliceData::FindNearestSample(const float p[3], bool useBase) const {
  const double d[3] = {p[0], p[1], p[2]};
  return FindNearestSample(d, useBase);
}

long long xResliceData::WorldToCurve(const double w[3], double c[3], bool useBase) const {
  const long long i = FindNearestSample(w, useBase);
  const float* normals = useBase ? baseNormals : curveNormals;
  const float* tangents = useBase ? baseTangents : curveTangents;
  const float* points = useBase ? basePoints : curvePoints;
  if (i < 0 || !normals || !tangents || !points) {
    std::fill(c, c + 3, 0.0);
    return -1;
  }
  const double N[3] = {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]};
  const double T[3] = {tangents[3 * i], tangents[3 * i + 1], tangents[3 * i + 2]};
  const double d[3] = {w[0] - points[3 * i], w[1] - points[3 * i + 1], w[2] - points[3 * i + 2]};
  const double rightAngle = 1.5707963267948966;
  const double t = SignedComponent(d, T, rightAngle);
  const double n = SignedComponent(d, N, rightAngle);
  const double u = SignedComponent(d, upVector, rightAngle);
  c[0] = double(i) * volumeSpacing[0] + t;
  c[1] = useBase ? volumeDims[1] * 0.5 * volumeSpacing[1] + n : GetSliceCenter()[1];
  c[2] = volumeDims[2] * 0.5 * volumeSpacing[2] + u;
  return i;
}

long long xResliceData::WorldToCurve(const float w[3], float c[3], bool useBase) const {
  const long long i = FindNearestSample(w, useBase);
  const float* normals = useBase ? baseNormals : curveNormals;
  const float* tangents = useBase ? baseTangents : curveTangents;
  const float* points = useBase ? basePoints : curvePoints;
  if (i < 0 || !normals || !tangents || !points) {
    std::fill(c, c + 3, 0.0f);
    return -1;
  }
  const float up[3] = {float(upVector[0]), float(upVector[1]), float(upVector[2])};
  const float d[3] = {w[0] - points[3 * i], w[1] - points[3 * i + 1], w[2] - points[3 * i + 2]};
  const float rightAngle = 1.5707964f;
  const float t = SignedComponent(d, tangents + 3 * i, rightAngle);
  const float n = SignedComponent(d, normals + 3 * i, rightAngle);
  const float u = SignedComponent(d, up, rightAngle);
  c[0] = float(double(i) * volumeSpacing[0] + t);
  c[1] = useBase ? float(volumeDims[1] * 0.5 * volumeSpacing[1] + n) : float(GetSliceCenter()[1]);
  c[2] = float(volumeDims[2] * 0.5 * volumeSpacing[2] + u);
  return i;
}

bool xResliceData::ComputeCurveFrames(vtkPolyData* curve, const double up[3]) {
  if (!curve || vtkMath::Norm(up) < 1e-6 || !curve->GetPoints()) return false;
  const vtkIdType count = curve->GetNumberOfPoints();
  vtkNew<vtkFloatArray> tangents, normals;
  for (vtkFloatArray* array : {tangents.Get(), normals.Get()}) {
    array->SetNumberOfComponents(3);
    array->SetNumberOfTuples(count);
    array->Fill(0.0);
  }
  tangents->SetName("Tangents");
  normals->SetName("Normals");
  const float u[3] = {float(up[0]), float(up[1]), float(up[2])};
  vtkPoints* points = curve->GetPoints();
  for (vtkIdType i = 1; i < count; ++i) {
    double a[3], b[3];
    points->GetPoint(i - 1, a);
    points->GetPoint(i, b);
    float T[3] = {float(b[0]) - float(a[0]), float(b[1]) - float(a[1]), float(b[2]) - float(a[2])};
    vtkMath::Normalize(T);  // a zero vector stays zero
    float N[3] = {T[1] * u[2] - T[2] * u[1], T[2] * u[0] - T[0] * u[2], T[0] * u[1] - T[1] * u[0]};
    vtkMath::Normalize(N);
    tangents->SetTypedTuple(i, T);
    normals->SetTypedTuple(i, N);
  }
  // The first sample has no backward difference: it takes the frame of the second, so that it
  // is never left undefined.
  if (count > 1) {
    tangents->SetTypedTuple(0, tangents->GetPointer(3));
    normals->SetTypedTuple(0, normals->GetPointer(3));
  }
  curve->GetPointData()->Initialize();
  curve->GetPointData()->AddArray(tangents);
  curve->GetPointData()->AddArray(normals);
  return true;
}

void xResliceData::RebuildOffsetCurve(double offset) {
  curveOffset = offset;
  ClearMesh(workingCurve);
  CopyMesh(baseCurve, workingCurve, true, true);
  vtkPoints* points = workingCurve->GetPoints();
  vtkPoints* base = baseCurve->GetPoints();
  if (points && base && baseNormals) {
    for (vtkIdType i = 0; i < base->GetNumberOfPoints(); ++i) {
      double p[3];
      base->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) p[a] += double(baseNormals[3 * i + a]) * offset;
      points->SetPoint(i, p);
    }
    points->Modified();
  }
  workingCurve->Modified();
  ComputeCurveFrames(workingCurve, upVector);
  curveNormals = RawFloats(workingCurve->GetPointData()->GetArray("Normals"));
  curveTangents = RawFloats(workingCurve->GetPointData()->GetArray("Tangents"));
  curvePoints = RawPoints(workingCurve);
  curveLocator = MakeLocator(workingCurve);
  if (xInputMode* mode = GetInputMode()) mode->FireCurveOffsetChanged(nullptr);
}

void xResliceData::Reset() {
  double centre[3] = {0, 0, 0};
  if (curveImage && curveImage->GetNumberOfPoints() > 0) curveImage->GetCenter(centre);
  slicePlanes->Reset(centre, true);
  RebuildOffsetCurve(0.0);
  if (xInputMode* mode = GetInputMode()) mode->FireDentalCurveChanged(nullptr);
}

void xResliceData::GetUp(double out[3]) const { std::copy(upVector, upVector + 3, out); }

double* xResliceData::GetSliceCenter() const { return slicePlanes->GetPlane(0)->GetOrigin(); }

vtkPlane* xResliceData::GetPlaneForView(int kind) const {
  return kind >= 4 && kind <= 6 ? slicePlanes->GetPlane(kind - 4) : nullptr;
}

float* xResliceData::GetCurvePoints() const { return RawPoints(workingCurve); }

float* xResliceData::GetCurveNormals() const {
  return RawFloats(workingCurve ? workingCurve->GetPointData()->GetArray("Normals") : nullptr);
}

void xResliceData::GetCurveColor(float out[4]) const { std::copy(curveColor, curveColor + 4, out); }

double xResliceData::GetMaxSpacing() const {
  const double* s = curveImage->GetSpacing();
  return std::max({s[0], s[1], s[2]});
}

double xResliceData::GetMinSpacing() const {
  const double* s = curveImage->GetSpacing();
  return std::min({s[0], s[1], s[2]});
}
