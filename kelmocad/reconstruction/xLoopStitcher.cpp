/*
 * Joins two rims in stages: each mesh is reduced to one open row of points, copies of both rows
 * are aligned about the direction, and a band is lofted between them. Stitch only finds the rims
 * and leaves every refusal to StitchRows. The direction is fixed at construction and no call
 * changes the object.
 */
#include "xLoopStitcher.h"

#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xPointSequences.h"
#include "xProfileBands.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

xLoopStitcher::xLoopStitcher(const float dir[3], bool alignStart, bool clean) : alignStart(alignStart), clean(clean) {
  for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  // Normalize leaves a zero vector at (0, 0, 0), so setting z alone yields the unit vector (0, 0,
  // 1).
  if (vtkMath::Normalize(direction) == 0.0f) direction[2] = 1.0f;
}

void xLoopStitcher::LongestRim(vtkPolyData* mesh, vtkPoints* out) {
  out->SetDataTypeToFloat();
  out->Reset();
  // The row is already emptied here, so a null or closed mesh ends as zero points, which
  // StitchRows turns down.
  if (!mesh || mesh->GetNumberOfCells() == 0) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() == 0) return;
  KeepLongestOrShortestLine(loops, false);
  vtkNew<vtkIdList> ids;
  loops->GetLines()->InitTraversal();
  if (!loops->GetLines()->GetNextCell(ids)) return;
  vtkIdType count = ids->GetNumberOfIds();
  if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;  // the closing repeat
  for (vtkIdType i = 0; i < count; ++i) out->InsertNextPoint(loops->GetPoint(ids->GetId(i)));
}

bool xLoopStitcher::StitchRows(vtkPoints* first, vtkPoints* second, vtkPolyData* band) const {
  if (!first || !second || first->GetNumberOfPoints() < 3 || second->GetNumberOfPoints() < 3 || !band) return false;
  vtkNew<vtkPoints> a;
  vtkNew<vtkPoints> b;
  a->SetDataTypeToFloat();
  b->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < first->GetNumberOfPoints(); ++i) a->InsertNextPoint(first->GetPoint(i));
  for (vtkIdType i = 0; i < second->GetNumberOfPoints(); ++i) b->InsertNextPoint(second->GetPoint(i));
  float reference[3];
  float unused[3];
  // The perpendicular depends on the direction alone, so both rows are measured against the same
  // one.
  vtkMath::Perpendiculars(direction, reference, unused, 0.0);
  std::vector<vtkPoints*> rows{a, b};
  // Both rows about the first one's centre, so that the common start lies on one side of it.
  float centre[3];
  ComputePointsCentroid(a, centre);
  OrientLoopsInPlane(rows, centre, direction, reference, false, alignStart);
  vtkNew<vtkPolyData> stitched;
  LoftBetweenPolylines(a, b, stitched, true);  // its answer tells only which row was longer
  // The loft goes into a local mesh, so an empty result also leaves band untouched.
  if (stitched->GetNumberOfCells() == 0) return false;
  if (clean)
    CleanMesh(stitched, band, false, false, false, "Mesh Clean");
  else
    band->DeepCopy(stitched);
  return true;
}

bool xLoopStitcher::Stitch(vtkPolyData* outer, vtkPolyData* inner, vtkPolyData* band) const {
  vtkNew<vtkPoints> outerRim;
  vtkNew<vtkPoints> innerRim;
  LongestRim(outer, outerRim);
  LongestRim(inner, innerRim);
  return StitchRows(outerRim, innerRim, band);
}
