// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xMeshLabelDistance.h"

#include "xComputeContact.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshLabelFeatureNormals.h"
#include "xMeshNormals.h"
#include "xMeshTopology.h"
#include "xThreadSlotPool.h"
#include "xTriangleNormalAt.h"
#include "vtkCellLocator2.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>
#include <vector>


// Each point of the label goes through world space into the other label's frame, where the cell
// locator finds the closest surface point within r and the normal there gives the distance its
// sign. The frames, locator, cells and feature normals are prepared on the calling thread; the
// parallel loop then reads them and writes one value per point. A new array is attached, and the
// colour map built, only when the values are complete.
void ComputeDistanceTo(xMeshLabel& label, xMeshLabel* other, bool keepMinimum, const xComputeContact* settings) {
  if (!other) return;
  vtkPolyData* mesh = label.GetMesh();
  vtkPolyData* target = other->GetMesh();
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n == 0 || target->GetNumberOfPoints() == 0) return;

  // Only a double array with one value per point holds earlier distances.
  vtkDoubleArray* distance = vtkDoubleArray::SafeDownCast(mesh->GetPointData()->GetArray("Distance"));
  const bool created = !distance || distance->GetNumberOfComponents() != 1 || distance->GetNumberOfTuples() != n;
  vtkSmartPointer<vtkDoubleArray> fresh;
  // A fresh array holds undefined values, so there is no minimum to keep and every value must be
  // written.
  if (created) {
    fresh = vtkSmartPointer<vtkDoubleArray>::New();
    fresh->SetName("Distance");
    fresh->SetNumberOfComponents(1);
    fresh->SetNumberOfTuples(n);
    distance = fresh;
    keepMinimum = false;
  }
  static const xComputeContact defaults;
  const double r = double((settings ? *settings : defaults).GetSearchRadius());

  double box[6];
  target->GetBounds(box);
  // The box grown by r lets far points skip the search: with x from 0 to 10 and r = 1.5 it runs
  // from -1.5 to 11.5, and a point at x = 12 gets the value r.
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = double(float(box[2 * a] - r));
    box[2 * a + 1] = double(float(box[2 * a + 1] + r));
  }

  // The frames are copied before the loop: no worker touches a transform.
  double toWorld[16], toOther[16];
  vtkMatrix4x4::DeepCopy(toWorld, label.GetTransform()->GetMatrix());
  vtkMatrix4x4::DeepCopy(toOther, other->GetTransformInv()->GetMatrix());

  vtkCellLocator2* locator = other->GetCellLocator();
  const vtkMTimeType shape = std::max(target->GetPoints()->GetMTime(), target->GetPolys()->GetMTime());
  if (locator->GetDataSet() != target || locator->GetBuildTime() < shape) other->RebuildCellLocator();
  locator = other->GetCellLocator();
  // A label may set its locator up unbuilt (or keep a stale one while edited): left so, the
  // first parallel query would find nothing, and the workers must not build it under each other.
  if (locator->GetBuildTime() < shape) locator->BuildLocator();
  // Built here because cell access needs it and the workers must not trigger it at the same time.
  if (target->NeedToBuildCells()) target->BuildCells();
  const xMeshLabelFeatureNormals features(*other, target);
  const vtkIdType* polys = GetPolysPointer(target);
  const float* targetPoints = GetPointsPointer(target);
  const float* points = GetPointsPointer(mesh);
  if (!polys || !targetPoints || !points) return;

  xThreadSlotPool pool;
  // Ranges longer than the grain are halved: 1000 points and 8 slots give 126, so 1000 splits to
  // 500, 250 and then 125.
  const vtkIdType grain = n / pool.GetSlotCount() + 1;
  double* values = distance->GetPointer(0);
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, n, grain), [&](const tbb::blocked_range<vtkIdType>& range) {
    const std::int32_t slot = pool.Acquire();
    vtkNew<vtkTriangle> triangle;
    for (vtkIdType i = range.begin(); i != range.end(); ++i) {
      const float* p = points + 3 * i;
      float world[3];
      for (int row = 0; row < 3; ++row)
        world[row] = float(toWorld[4 * row] * p[0] + toWorld[4 * row + 1] * p[1] + toWorld[4 * row + 2] * p[2] +
                           toWorld[4 * row + 3]);
      double q[3];
      for (int row = 0; row < 3; ++row)
        q[row] = toOther[4 * row] * world[0] + toOther[4 * row + 1] * world[1] + toOther[4 * row + 2] * world[2] +
                 toOther[4 * row + 3];
      bool found = false;
      double value = r;
      if (q[0] >= box[0] && q[0] <= box[1] && q[1] >= box[2] && q[1] <= box[3] && q[2] >= box[4] && q[2] <= box[5]) {
        double closest[3], dist2 = 0;
        vtkIdType cell = -1;
        int sub = 0, inside = 0;
        if (locator->FindClosestPointWithinRadius(q, r, closest, triangle, cell, sub, dist2, inside, slot) && cell >= 0) {
          double scratch[3], pcoords[3], weights[3], d2 = 0;
          // The corner weights tell where on the triangle the closest point lies: (1, 0, 0) is a
          // corner, (0.5, 0.5, 0) the middle of an edge. TriangleNormalAt needs them to choose the
          // normal.
          triangle->EvaluatePosition(closest, scratch, sub, pcoords, d2, weights);
          float normal[3] = {features.cellNormals[3 * cell], features.cellNormals[3 * cell + 1],
                             features.cellNormals[3 * cell + 2]};
          TriangleNormalAt(normal, cell, *features.topology, triangle, weights, polys, targetPoints,
                           features.cellNormals, 1e-5);
          // Only the sign of this product is used. With normal (0, 0, 1) and q 0.4 below the
          // closest point, side is -0.4 and the value becomes -0.4; a side of zero stays positive.
          const double side = (q[0] - closest[0]) * normal[0] + (q[1] - closest[1]) * normal[1] +
                              (q[2] - closest[2]) * normal[2];
          value = std::sqrt(dist2);
          if (side < 0) value = -value;
          found = true;
        }
      }
      if (!keepMinimum) {
        values[i] = value;
      } else if (found) {
        // An earlier 0.8 and a new -0.3 leave -0.3. Without a hit nothing is written, since r
        // could lower a value kept from a larger radius.
        values[i] = std::min(values[i], value);
      }
    }
    pool.Release(slot);
  });
  // The values were written through a raw pointer, which does not raise the modification time.
  distance->Modified();
  if (created) {
    mesh->GetPointData()->RemoveArray("Distance");
    mesh->GetPointData()->AddArray(distance);
    mesh->GetPointData()->SetActiveScalars("Distance");
  }
  label.BuildContactColourMap();
}
