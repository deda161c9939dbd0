/*
 * Cuts meshes with box functions, picks one open rim, and exchanges the geometry of two meshes.
 * Clipping to another mesh's bounds is the box clip done in a moved frame: both meshes go through
 * the transform, the cut happens there, and both come back. No state outlives a call.
 */
#include "xMeshClipping.h"

#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xPointSequences.h"

#include <vtkBox.h>
#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkHomogeneousTransform.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <array>

namespace {

bool HasCells(vtkPolyData* mesh) {
  return mesh && mesh->GetNumberOfPoints() > 0 && mesh->GetNumberOfPolys() > 0;
}

// The extent of the points along axis: the largest coordinate (useMax) or the smallest.  NaN
// coordinates never win a comparison, so they do not move the extent.
float ExtentAlong(vtkPolyData* mesh, int axis, bool useMax) {
  // A mesh without points keeps this start value, so it loses to one with ordinary coordinates:
  // -1e38 under useMax is below a reach of 5, and the two are exchanged.
  float extent = useMax ? -1e38f : 1e38f;
  const vtkIdType n = mesh->GetNumberOfPoints();
  const float* p = n > 0 ? GetPointsPointer(mesh) : nullptr;
  for (vtkIdType i = 0; p && i < n; ++i) {
    const float v = p[3 * i + axis];
    if (useMax ? v > extent : v < extent) extent = v;
  }
  return extent;
}

}  // namespace

void BoundaryLoopNearestPoint(vtkPolyData* mesh, vtkPoints* points, const float point[3]) {
  if (!HasCells(mesh) || !points || !point) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() == 0 || !loops->GetPoints()) return;
  KeepLineNearestPoint(loops, point);
  CopyPoints(loops->GetPoints(), points);
}

void ClipMeshWithBox(vtkPolyData* source, vtkPolyData* target, const double bounds[6],
                     bool keepInside) {
  if (!HasCells(source) || !target || !bounds) return;
  vtkNew<vtkBox> box;
  box->SetBounds(bounds);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(source);
  clip->SetClipFunction(box);
  // The box function is negative inside; inside-out keeps the negative side.
  clip->SetInsideOut(keepInside);
  clip->Update();
  // Through a copy of the output, so that source and target may be one mesh.
  vtkNew<vtkPolyData> kept;
  kept->ShallowCopy(clip->GetOutput());
  CopyMesh(kept, target, false, false);
  // Only points and polygons were copied, so points that no polygon uses can still be present
  // here.
  RemoveUnusedPoints(target);
}

void ClipMeshToBoundsOf(vtkPolyData* reference, vtkPolyData* mesh,
                        vtkHomogeneousTransform* transform, const double* margin) {
  // One mesh in both roles would be moved by the transform twice.
  if (!HasCells(reference) || !HasCells(mesh) || reference == mesh) return;
  const double m = margin ? *margin : 0.0;
  if (transform) {
    TransformMesh(reference, transform, false);
    TransformMesh(mesh, transform, false);
  }
  std::array<double, 6> box{};
  reference->GetBounds(box.data());
  // Bounds come as minimum and maximum pairs, so axis 1 owns slots 2 and 3: a y range of 0 to 10
  // with margin 2 becomes -2 to 12.
  for (int axis = 0; axis < 3; ++axis) {
    box[2 * axis] -= m;
    box[2 * axis + 1] += m;
  }
  ClipMeshWithBox(mesh, mesh, box.data(), true);
  if (transform) {
    TransformMesh(reference, transform, true);
    TransformMesh(mesh, transform, true);
  }
}

void OrderMeshesByExtent(vtkPolyData* a, vtkPolyData* b, int axis, bool useMax) {
  if (!a || !b || a == b || axis < 0 || axis > 2 || !a->GetPoints() || !b->GetPoints()) return;
  const float ea = ExtentAlong(a, axis, useMax);
  const float eb = ExtentAlong(b, axis, useMax);
  // With useMax, reaches of 3 for a and 5 for b exchange; without it the same numbers stay, since
  // a already holds the smaller minimum.
  if (!(useMax ? ea < eb : ea > eb)) return;
  ResetMeshAttributes(a);
  ResetMeshAttributes(b);
  SwapPoints(a->GetPoints(), b->GetPoints());
  // Both cell lists are copied before either is replaced. They must change sides together with the
  // points, because their ids index them.
  vtkNew<vtkCellArray> aPolys;
  vtkNew<vtkCellArray> bPolys;
  CopyTriangleCells(a->GetPolys(), aPolys);
  CopyTriangleCells(b->GetPolys(), bPolys);
  a->SetPolys(bPolys);
  b->SetPolys(aPolys);
  a->Modified();
  b->Modified();
}
