/*
 * Fits a waxup piece to its bottom by working on a copy of the world mesh. The bottom's longest
 * rim is lifted along the normalised insertion direction, whatever lies below the plane through
 * its centroid is clipped away, and the piece's rim is then pulled onto the lifted loop. The
 * output receives the fitted mesh only after the last step has succeeded.
 */
#include "xWaxupPieceJoiner.h"

#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"
#include "xWaxupStitcher.h"

#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// The longest boundary loop of the mesh as open points; false without one.
bool LongestRim(vtkPolyData* mesh, vtkPoints* out) {
  out->Reset();
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  if (loops->GetNumberOfLines() == 0) return false;
  KeepLongestOrShortestLine(loops, false);
  vtkNew<vtkIdList> ids;
  loops->GetLines()->InitTraversal();
  if (!loops->GetLines()->GetNextCell(ids)) return false;
  for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) out->InsertNextPoint(loops->GetPoint(ids->GetId(i)));
  OpenPointLoop(out);
  // Fewer than three points enclose no area and give no usable loop.
  return out->GetNumberOfPoints() >= 3;
}

}  // namespace

xWaxupPieceJoiner::xWaxupPieceJoiner(xMeshLabel* pieceLabel, xMeshLabel* bottomLabel, const float d[3], bool jaw)
    : piece(pieceLabel), bottom(bottomLabel), direction{d[0], d[1], d[2]}, maxilla(jaw) {}

bool xWaxupPieceJoiner::Join(vtkPolyData* output, float, float stitchingOffset, bool) const {
  if (!output || !piece) return false;
  vtkNew<vtkPolyData> mesh;
  piece->GetWorldMesh(mesh);
  // Copied before the remaining checks, so each later failure leaves the unfitted piece in the
  // output. Only a missing output or piece returns with nothing written.
  output->DeepCopy(mesh);
  // The length is divided out so that the offset is a distance: direction (0, 0, 2) with offset
  // 0.5 lifts the loop by 0.5, not 1. A zero direction is refused before the division.
  const double length = vtkMath::Norm(direction);
  if (!bottom || length <= 0 || mesh->GetNumberOfPolys() == 0) return false;
  const float d[3] = {static_cast<float>(direction[0] / length), static_cast<float>(direction[1] / length),
                      static_cast<float>(direction[2] / length)};
  vtkNew<vtkPolyData> bottomMesh;
  bottom->GetWorldMesh(bottomMesh);
  vtkNew<vtkPoints> loop;
  if (!LongestRim(bottomMesh, loop)) return false;
  float c[3];
  // Taken before the loop is lifted, which is why the plane origin below adds the offset again. A
  // flat loop at height 3 with offset 0.5 gives both loop and plane at 3.5.
  ComputePointsCentroid(loop, c);
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] += stitchingOffset * d[k];
    loop->SetPoint(i, p);
  }
  // A closed piece (or one reaching past the bottom) is opened at the loop's plane; the crown side
  // is the one the insertion direction points to.
  const double origin[3] = {c[0] + stitchingOffset * d[0], c[1] + stitchingOffset * d[1], c[2] + stitchingOffset * d[2]};
  // Starts at 0, so only points below the plane count. Distances 0.2 and 1.5 leave it at 0 and the
  // piece uncut; a point at -0.3 triggers the clip.
  double lowest = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    lowest = std::min(lowest, (p[0] - origin[0]) * d[0] + (p[1] - origin[1]) * d[1] + (p[2] - origin[2]) * d[2]);
  }
  if (lowest < 0) {
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(origin);
    // The clip keeps the side the normal points to, so reversing the direction would discard the
    // crown.
    plane->SetNormal(d[0], d[1], d[2]);
    vtkNew<vtkClipPolyData> clip;
    clip->SetInputData(mesh);
    clip->SetClipFunction(plane);
    clip->Update();
    vtkNew<vtkPolyData> cleaned;
    CleanMesh(clip->GetOutput(), cleaned, false, false, false, "Mesh Clean");
    // A piece lying wholly below the plane leaves nothing to fit.
    if (cleaned->GetNumberOfPolys() == 0) return false;
    // Clipping can leave separate scraps; only the largest connected part goes on to the rim pull.
    ExtractLargestRegion(cleaned, mesh);
  }
  double bounds[6];
  // Measured after the clip, so the removed part does not stretch the bounds handed to the
  // stitcher.
  mesh->GetBounds(bounds);
  std::vector<vtkSmartPointer<vtkPoints>> loops{loop.GetPointer()};
  const std::vector<std::array<float, 3>> directions{{d[0], d[1], d[2]}};
  if (!xWaxupStitcher::PullRimsOntoLoops(mesh, loops, directions, bounds, maxilla, RingPoints, Falloff,
                                         0.0f, Sigmoid))
    return false;
  // The pull moved points, so the normals from before it no longer fit the surface.
  ComputeMeshNormals(mesh);
  output->DeepCopy(mesh);
  return true;
}
