#include "xDistanceMapOperations.h"

#include "xDistanceMap.h"
#include "xMeshAccess.h"
#include "xMeshFilterRunner.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkLinearTransform.h>
#include <vtkPointData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <QElapsedTimer>
#include <QtGlobal>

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
