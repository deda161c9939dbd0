/*
 * Produces polylines where two meshes cross or where a plane cuts one. For two meshes, the second
 * is first reduced to its triangles near the first, in the first one's principal-axes frame, and
 * taken back to world coordinates for the intersection filter; a plane cut goes straight to the
 * cutter. Both paths end in JoinIntoLines, which chains the segments and fills out. A null out
 * ends the call at once, and missing or empty input clears out.
 */
#include "xMeshSections.h"

#include "vtkCutter2.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshRotations.h"

#include <QtGlobal>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkIntersectionPolyDataFilter.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <limits>

namespace {

// The triangles of mesh whose bounding box meets box (the mesh's points kept as they are).
vtkSmartPointer<vtkPolyData> TrianglesMeetingBox(vtkPolyData* mesh, const double box[6]) {
  auto kept = vtkSmartPointer<vtkPolyData>::New();
  // The points are shared whole, so the corner ids stay valid without renumbering; points of
  // dropped triangles remain.
  kept->SetPoints(mesh->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  vtkCellArray* source = mesh->GetPolys();
  if (source) {
    for (source->InitTraversal(); source->GetNextCell(ids);) {
      // The bounds start inverted so that the first corner sets both.
      double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::max()};
      double hi[3] = {-lo[0], -lo[1], -lo[2]};
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
        double p[3];
        mesh->GetPoint(ids->GetId(k), p);
        for (int c = 0; c < 3; ++c) {
          lo[c] = std::min(lo[c], p[c]);
          hi[c] = std::max(hi[c], p[c]);
        }
      }
      bool meets = ids->GetNumberOfIds() > 0;
      // Touching counts as meeting: with a box from 0 to 1 in x, a triangle spanning 1 to 2 passes
      // on that axis. The test may keep a triangle that misses the box, but does not drop one that
      // reaches it.
      for (int c = 0; c < 3 && meets; ++c) meets = hi[c] >= box[2 * c] && lo[c] <= box[2 * c + 1];
      if (meets) polys->InsertNextCell(ids);
    }
  }
  kept->SetPolys(polys);
  return kept;
}

// Segments joined into polylines (the library clamps the asked maximum length to 100,000).
void JoinIntoLines(vtkAlgorithmOutput* segments, bool joinContiguous, vtkPolyData* out) {
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(segments);
  stripper->SetMaximumLength(std::numeric_limits<int>::max());
  stripper->SetJoinContiguousSegments(joinContiguous);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(stripper->GetOutputPort());
  // Updating the last filter runs the whole chain, including the filter behind segments.
  clean->Update();
  CopyMesh(clean->GetOutput(), out, true, false);
}

}  // namespace

void ComputeIntersectionCurve(vtkPolyData* a, vtkPolyData* b, vtkPolyData* out) {
  if (!out) return;
  if (!a || !b || a->GetNumberOfPoints() == 0 || a->GetNumberOfPolys() == 0 ||
      b->GetNumberOfPoints() == 0 || b->GetNumberOfPolys() == 0) {
    ClearMesh(out);
    return;
  }
  // b's part near a: b in a's principal-axes frame, its triangles meeting a's box grown by 1.
  vtkNew<vtkTransform> frame;
  double box[6];
  AlignToPrincipalAxes(a, frame, box, 1.0, false);
  vtkNew<vtkTransformPolyDataFilter> toFrame;
  toFrame->SetInputData(b);
  toFrame->SetTransform(frame);
  toFrame->Update();
  vtkSmartPointer<vtkPolyData> near = TrianglesMeetingBox(toFrame->GetOutput(), box);
  // Inverts a copy, because toFrame still holds frame.
  vtkNew<vtkTransform> back;
  back->DeepCopy(frame);
  back->Inverse();
  vtkNew<vtkTransformPolyDataFilter> toWorld;
  toWorld->SetInputData(near);
  toWorld->SetTransform(back);
  toWorld->Update();
  vtkPolyData* nearB = toWorld->GetOutput();
  // With nothing of b near a there can be no crossing, so the costlier intersection is not run.
  if (nearB->GetNumberOfPolys() == 0) {
    ClearMesh(out);
    return;
  }

  vtkNew<vtkCleanPolyData> cleanA;
  cleanA->SetInputData(a);
  cleanA->Update();
  vtkNew<vtkPolyData> workA;
  CopyMesh(cleanA->GetOutput(), workA, false, false);
  // Merges in workA, since the call changes its mesh in place and a belongs to the caller.
  MergeCoincidentPointsInPlace(workA, false);

  vtkNew<vtkIntersectionPolyDataFilter> intersection;
  intersection->SetInputData(0, workA);
  intersection->SetInputData(1, nearB);
  intersection->SplitFirstOutputOff();
  intersection->SplitSecondOutputOff();
  intersection->Update();
  if (intersection->GetOutput()->GetNumberOfPoints() == 0) {
    ClearMesh(out);
    return;
  }
  // The stripper chains segments through shared point ids, so equal end points of neighbouring
  // segments have to be merged first.
  vtkNew<vtkCleanPolyData> cleanLines;
  cleanLines->SetInputConnection(intersection->GetOutputPort(0));
  JoinIntoLines(cleanLines->GetOutputPort(), false, out);
  qDebug("IntersectionCurve %i", static_cast<int>(out->GetNumberOfLines()));
}

void SliceMeshWithPlane(vtkPolyData* mesh, vtkPlane* plane, vtkPolyData* out) {
  if (!out) return;
  if (!mesh || !plane || mesh->GetNumberOfPoints() == 0) {
    ClearMesh(out);
    return;
  }
  vtkNew<vtkCutter2> cutter;
  cutter->SetInputData(mesh);
  cutter->SetCutFunction(plane);
  JoinIntoLines(cutter->GetOutputPort(), true, out);
}
