#include "xGlobalReshape.h"

#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshLabelRegions.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

void xGlobalReshape::Begin(xMeshLabel& label, vtkIdType* seed, double radius) {
  weights.clear();
  if (!IsUsableRegionSeed(label, seed)) return;
  vtkPolyData* mesh = label.GetMesh();
  double position[3];
  mesh->GetPoint(*seed, position);
  RefineRegion(label, seed, radius, 0.3, nullptr);
  mesh->Modified();
  *seed = label.FindClosestPoint(position, false);
  if (mesh->GetNumberOfPoints() == 0 || *seed < 0) return;
  ids.clear();
  CollectRegion(label, *seed, 2 * radius, ids, &weights);
}

void xGlobalReshape::Move(xMeshLabel& label, double radius, float displacement[3]) {
  vtkPolyData* mesh = label.GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n == 0 || !(radius > 0)) return;
  double local[3] = {displacement[0], displacement[1], displacement[2]};
  label.GetTransformInv()->TransformVector(local, local);
  for (int k = 0; k < 3; ++k) displacement[k] = float(local[k]);
  float* points = GetPointsPointer(mesh);
  // A point count changed since the drag began leaves the stale region alone.
  if (weights.size() != size_t(n)) return;
  const std::vector<float> buffer(points, points + 3 * n);
  for (const vtkIdType v : ids) {
    if (v < 0 || v >= n) continue;
    const float q = weights[size_t(v)] / float(radius);
    const float w = std::exp((q * -0.5f * q) / 0.1225f);
    for (int k = 0; k < 3; ++k) points[3 * v + k] = buffer[size_t(3 * v + k)] + w * displacement[k];
  }
  mesh->GetPoints()->Modified();
  mesh->Modified();
}

void xGlobalReshape::Clear() {
  ids.clear();
  weights.clear();
}
