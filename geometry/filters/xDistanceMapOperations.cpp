#include "xDistanceMapOperations.h"

#include "xDistanceMap.h"
#include "xDistanceMapCallback.h"
#include "xGeometryLog.h"
#include "xGpuDistanceMapRunner.h"
#include "xMeshAccess.h"
#include "xMeshFilterRunner.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkLinearTransform.h>
#include <vtkPointData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>

#include <QElapsedTimer>
#include <QtGlobal>
#include <QDebug>

#include <algorithm>
#include <cmath>

bool ComputeDistanceMap(vtkPolyData* mesh, const xDistanceMapRequest& request,
                        vtkImageData* result, double bounds[6]) {
  if (!mesh || !result || mesh->GetNumberOfPolys() == 0 || !(request.spacing > 0.0) ||
      !(request.reach > 0.0) || !(request.margin >= 0.0))
    return false;
  QElapsedTimer timer;
  timer.start();
  double b[6];
  mesh->GetBounds(b);
  int dims[3];
  double longest = 0.0;
  for (int a = 0; a < 3; ++a) {
    b[2 * a] -= request.margin;
    b[2 * a + 1] += request.margin;
    dims[a] = std::max(2, static_cast<int>(std::ceil((b[2 * a + 1] - b[2 * a]) / request.spacing)) + 1);
    b[2 * a + 1] = b[2 * a] + (dims[a] - 1) * request.spacing;
    longest = std::max(longest, b[2 * a + 1] - b[2 * a]);
  }
  vtkNew<vtkImageData> grid;
  grid->SetOrigin(b[0], b[2], b[4]);
  grid->SetSpacing(request.spacing, request.spacing, request.spacing);
  grid->SetDimensions(dims);
  grid->AllocateScalars(VTK_DOUBLE, 1);

  vtkNew<xDistanceMap> map;
  map->SetSignedDistance(request.signedDistance ? 1 : 0);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetInputData(mesh);
  map->AdjustBoundsOff();
  map->SetModelBounds(b);
  map->SetProcessModeToPerVoxel();
  map->SetSampleDimensions(dims);
  map->SetMaximumDistance(std::min(1.0, request.reach / longest));
  map->SetCapValue(request.capValue);
  map->SetOutputImage(grid);
  if (!RunMeshFilter(map, request.withProgress, request.title)) return false;

  result->DeepCopy(grid);
  std::copy(b, b + 6, bounds);
  qInfo("Modeller %f %i %i %i %f", request.spacing, dims[0], dims[1], dims[2],
        static_cast<double>(timer.elapsed()) * 0.001);
  return true;
}

bool ComputeWeightedDistanceMap(vtkPolyData* mesh, vtkLinearTransform* transform,
                                const xDistanceMapRequest& request, vtkImageData* result,
                                double bounds[6]) {
  if (!mesh) return false;
  auto* weights = vtkFloatArray::SafeDownCast(mesh->GetPointData()->GetArray("Weights"));
  if (!weights || weights->GetNumberOfValues() < mesh->GetNumberOfPoints() + 1) return false;
  // The caller's mesh stays where it is: a copy is placed and carries the weights along.
  vtkNew<vtkPolyData> placed;
  placed->DeepCopy(mesh);
  if (transform) TransformMesh(placed, transform, false);
  xDistanceMapRequest weighted = request;
  weighted.signedDistance = true;
  return ComputeDistanceMap(placed, weighted, result, bounds);
}

DistanceMapLimits CancelledDistanceMap() { return {0.0, -1.0}; }

bool IsCancelledDistanceMap(const DistanceMapLimits& limits) { return limits.second < 0.0; }

namespace {

constexpr double kCapMarginInVoxels = 4.0;  // the CAD defaults' distance-map cap margin

// The normals the distance filter reads, with the mesh's float "Weights" carried along.
vtkSmartPointer<vtkPolyData> NormalsOf(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ComputeCellNormalsOn();
  normals->ComputePointNormalsOn();
  normals->ConsistencyOn();
  normals->Update();
  vtkSmartPointer<vtkPolyData> out = normals->GetOutput();
  if (auto* weights = vtkFloatArray::SafeDownCast(mesh->GetPointData()->GetArray("Weights"))) {
    if (!vtkFloatArray::SafeDownCast(out->GetPointData()->GetArray("Weights"))) out->GetPointData()->AddArray(weights);
  }
  return out;
}

double LargestSide(const double b[6]) {
  return std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4], 0.0});
}

// The largest side_i / n_i with n_i = sampleCount * side_i / reference (truncated); axes with no
// sample are left out.
double SpacingEstimate(const double b[6], int sampleCount, double reference) {
  double s = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double side = b[2 * a + 1] - b[2 * a];
    const int n = reference > 0.0 ? static_cast<int>(sampleCount * side / reference) : 0;
    if (n > 0) s = std::max(s, side / n);
  }
  return s;
}

// The GPU job where the document may use it, with this thread's callback as its voxel function:
// it lays the image out from bounds (resolution >= 1) or keeps its layout (-1).  False when it
// did not run.
bool RunOnGpu(vtkPolyData* mesh, const double bounds[6], vtkImageData* image, int resolution, const QString& title,
              double& far) {
  xGpuDistanceMapRun run;
  run.mesh = mesh;
  run.bounds = bounds;
  run.image = image;
  run.resolution = resolution;
  run.geometryGiven = resolution < 0;
  run.voxelFunction = InstalledDistanceMapCallback();
  run.title = title;
  return RunGpuDistanceMap(run, far);
}

// False only for a run behind the dialog that the user cancelled: without a title nobody can
// stop the filter, and its result stands as before.
bool RunFilter(xDistanceMap* map, const QString& title) {
  const bool completed = RunMeshFilter(map, !title.isEmpty(), title.toStdString());
  if (completed || title.isEmpty()) return true;
  WriteGeometryLog("Distance Map Cancelled " + title.toStdString());
  return false;
}

}  // namespace

namespace {

DistanceMapLimits LayOutAndComputeDistanceMap(vtkPolyData* mesh, vtkImageData* image, float d, bool signedDistance,
                                              int signByNormals, const float margins[6], int sampleCount,
                                              const QString& title) {
  if (!mesh || !image || mesh->GetNumberOfPolys() == 0 || sampleCount < 1) return {0.0, 0.0};
  QElapsedTimer timer;
  timer.start();
  double b[6];
  mesh->GetBounds(b);
  const double a = std::fabs(static_cast<double>(d));
  for (int i = 0; i < 6; ++i) {
    const double m = std::max(static_cast<double>(margins[i]), a);
    b[i] += (i % 2 == 0) ? -m : m;
  }
  const double e = LargestSide(b);
  const double s = SpacingEstimate(b, sampleCount, e);
  for (int i = 0; i < 6; ++i) b[i] += (i % 2 == 0) ? -2.0 * s : 2.0 * s;
  const double s1 = SpacingEstimate(b, sampleCount, e + 4.0 * s);
  const double e2 = LargestSide(b);
  if (!(e2 > 0.0)) return {0.0, 0.0};
  // Where the document may use the GPU its job lays the image out and fills it (signed by the
  // parity of the surface crossings, which needs no normals); its cap is its far distance.
  double far = 0.0;
  if (signedDistance && signByNormals == 0 && RunOnGpu(mesh, b, image, sampleCount, title, far)) return {far / e2, far};
  const double cap = a + kCapMarginInVoxels * s1;

  vtkSmartPointer<vtkPolyData> input = NormalsOf(mesh);

  const double h = e2 / sampleCount;
  int dims[3];
  for (int i = 0; i < 3; ++i) dims[i] = std::max(1, static_cast<int>(std::ceil((b[2 * i + 1] - b[2 * i]) / h)));
  image->SetOrigin(b[0], b[2], b[4]);
  image->SetSpacing(h, h, h);
  image->SetDimensions(dims);
  image->AllocateScalars(VTK_DOUBLE, 1);
  image->GetPointData()->GetScalars()->Fill(cap);

  vtkNew<xDistanceMap> map;
  map->SetOutputImage(image);
  map->SetSignedDistance(signedDistance ? 1 : 0);
  map->SetSignByNormals(signByNormals);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetInputData(input);
  map->DistanceFunction = DistanceMapFilterCallback();
  map->AdjustBoundsOff();
  map->SetModelBounds(b);
  map->SetProcessModeToPerVoxel();
  map->SetSampleDimensions(dims);
  map->SetMaximumDistance(cap / e2);
  map->SetCapValue(cap);
  const bool completed = RunFilter(map, title);
  map->DistanceFunction = nullptr;
  if (!completed) {
    // Half a map would pass for a whole one: nothing is left to build on.
    image->Initialize();
    return CancelledDistanceMap();
  }
  image->Modified();
  qDebug("Modeller %f %i %i %i %f", static_cast<double>(timer.elapsed()) * 0.001, dims[0], dims[1], dims[2], s1);
  return {cap / e2, cap};
}

}  // namespace

DistanceMapLimits ComputeDistanceMap(vtkPolyData* mesh, vtkImageData* image, float d, bool signedDistance,
                                     const float margins[6], int sampleCount, const QString& title) {
  return LayOutAndComputeDistanceMap(mesh, image, d, signedDistance, 0, margins, sampleCount, title);
}

DistanceMapLimits ComputeOpenSurfaceDistanceMap(vtkPolyData* mesh, vtkImageData* image, float d,
                                                const float margins[6], int sampleCount, const QString& title,
                                                bool reversed) {
  return LayOutAndComputeDistanceMap(mesh, image, d, true, reversed ? -1 : 1, margins, sampleCount, title);
}

DistanceMapLimits ComputeWeightedDistanceMap(vtkImageData* image, vtkLinearTransform* transform, vtkPolyData* mesh,
                                             float d, bool signedDistance, const QString& title) {
  if (!image || !mesh || mesh->GetNumberOfPolys() == 0 || image->GetNumberOfPoints() == 0) return {0.0, 0.0};
  int n[3];
  image->GetDimensions(n);
  double b[6];
  image->GetBounds(b);
  const double e = LargestSide(b);
  double s = 0.0;
  for (int i = 0; i < 3; ++i) s = std::max(s, (b[2 * i + 1] - b[2 * i]) / n[i]);
  if (!(e > 0.0)) return {0.0, 0.0};
  const double cap = std::fabs(static_cast<double>(d)) + kCapMarginInVoxels * s;
  if (!image->GetPointData()->GetScalars() || image->GetScalarType() != VTK_DOUBLE)
    image->AllocateScalars(VTK_DOUBLE, 1);

  if (transform) TransformMesh(mesh, transform, true);
  double far = 0.0;
  if (signedDistance && RunOnGpu(mesh, b, image, -1, title, far)) {
    if (transform) TransformMesh(mesh, transform, false);
    image->Modified();
    return {far / e, far};
  }
  vtkSmartPointer<vtkPolyData> input = NormalsOf(mesh);
  vtkNew<xDistanceMap> map;
  map->SetSignedDistance(signedDistance ? 1 : 0);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  map->SetOutputImage(image);
  map->SetInputData(input);
  map->SetProcessModeToPerVoxel();
  // The reach is a fraction of the model bounds' longest side: without the image's bounds the
  // filter would take the mesh's own, and a mesh smaller than the image would be reached only a
  // fraction of the cap away.
  map->SetModelBounds(b);
  map->SetMaximumDistance(cap / e);
  map->SetCapValue(cap);
  const bool completed = RunFilter(map, title);
  if (transform) TransformMesh(mesh, transform, false);
  image->Modified();
  if (!completed) return CancelledDistanceMap();
  return {cap / e, cap};
}
