#include "xCrownBorderPatch.h"

#include "xBoundaryStitcher.h"
#include "xLoopSurfaces.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xPolyData.h"
#include "xSignedVolume.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr unsigned kPatchRings = 5;

// A piece enclosing less than this share of the largest piece's volume is a splinter.
constexpr double kSplinterShare = 1e-3;

// The pieces of the mesh that enclose a real volume; the mesh stays as it is when it is one piece.
void DropSplinters(vtkPolyData* mesh) {
  std::vector<vtkSmartPointer<xPolyData>> pieces;
  SplitRegionsShared(mesh, pieces);
  if (pieces.size() < 2) return;
  std::vector<double> volumes;
  double largest = 0.0;
  for (const auto& piece : pieces) {
    volumes.push_back(std::abs(SignedVolume(piece)));
    largest = std::max(largest, volumes.back());
  }
  std::vector<vtkPolyData*> kept;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (volumes[i] >= kSplinterShare * largest) kept.push_back(pieces[i]);
  if (kept.size() == pieces.size() || kept.empty()) return;
  vtkNew<vtkPolyData> joined;
  AppendMeshes(kept, joined, false, false, false);
  CopyMesh(joined, mesh, false, false);
}

}  // namespace

// A crown's margin rises and falls, and the patch can then cut through the crown's wall beside a
// low stretch of the rim: such a crown intersects itself, and the overpress bridge cannot unite
// its crowns.  The crossing triangles are cut out and the holes refilled (CGAL's repair), as long
// as that leaves the crown closed; the repair can leave a flat closed splinter where it cut.
void CloseBorderWithPatch(vtkPolyData* mesh) {
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(mesh, rim);
  if (rim->GetNumberOfPoints() < 3) return;
  vtkNew<vtkPolyData> patch;
  FillLoopToCentroid(rim, patch, kPatchRings);
  std::vector<vtkPolyData*> parts{mesh, patch};
  vtkNew<vtkPolyData> closed;
  AppendMeshes(parts, closed, false, false, false);
  MakeOrientationConsistent(closed, closed, true);
  vtkNew<vtkPolyData> repaired;
  if (RepairMesh(closed, 0, repaired, false, true) && repaired->GetNumberOfPolys() > 0 && !HasBoundaryEdges(repaired)) {
    MakeOrientationConsistent(repaired, repaired, true);
    CopyMesh(repaired, mesh, false, false);
  } else {
    CopyMesh(closed, mesh, false, false);
  }
  DropSplinters(mesh);
}
