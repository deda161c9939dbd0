#include "xCrownBottomClearance.h"

#include "xBandBottomCrossings.h"
#include "xMeshMeasures.h"
#include "xTriangleCells.h"

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A lifted point lies this far over the bottom where no cover is over it, so that it does not
// touch the surface it was lifted onto.
constexpr double kClearance = 0.02;
// How far a crown point may lie over the cover and still be lifted onto it: the shell stands the
// minimal thickness off the bottom.
constexpr double kCoverReach = 3.0;
// Rounds of raising the points of crown triangles that still cross the bottom, and each step.
constexpr int kRaiseRounds = 8;
constexpr double kRaiseStep = 0.05;
// Crown points this near the bottom's rim stay: there the crown is bent down onto the margin and
// then cut back to the band over the rim; a point lifted there would fold the crown at the cut.
// The crown dips into its bottom where it is placed too low, over the stump's top.
constexpr double kNearRim = 1.0;
// Rounds of taking back lifts that made the crown cross itself.
constexpr int kUnfoldRounds = 8;

// The farthest hit of surface along dir from p within length (0 when none).
double FarthestHit(vtkOBBTree* tree, const double p[3], const double dir[3], double length) {
  double end[3];
  for (int k = 0; k < 3; ++k) end[k] = p[k] + length * dir[k];
  vtkNew<vtkPoints> hits;
  tree->IntersectWithLine(p, end, hits, nullptr);
  double farthest = 0.0;
  for (vtkIdType i = 0; i < hits->GetNumberOfPoints(); ++i) {
    double h[3];
    hits->GetPoint(i, h);
    farthest = std::max(farthest, (h[0] - p[0]) * dir[0] + (h[1] - p[1]) * dir[1] + (h[2] - p[2]) * dir[2]);
  }
  return farthest;
}

vtkSmartPointer<vtkOBBTree> TreeOf(vtkPolyData* mesh) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return nullptr;
  auto tree = vtkSmartPointer<vtkOBBTree>::New();
  tree->SetDataSet(mesh);
  tree->BuildLocator();
  return tree;
}

// Where the crown runs from its rim steeply down into a dip of its top, a point lifted there can
// carry a long triangle through the crown's own surface next to it.  A lift that makes the crown
// cross itself is taken back (the point returns to original), a few rounds at most; crossings the
// crown had before the lift are left alone.  A point taken back that still lies in the bottom is
// caught by the merge's check rather than handed on folded.
void TakeBackFoldingLifts(vtkPolyData* crown, vtkPoints* original, std::vector<std::uint8_t>& moved) {
  vtkNew<vtkPolyData> before;
  before->SetPoints(original);
  before->SetPolys(crown->GetPolys());
  std::vector<std::uint8_t> crossedBefore(static_cast<size_t>(crown->GetNumberOfPolys()), 0);
  for (const vtkIdType t : BottomTrianglesCrossedByBand(before, before)) crossedBefore[static_cast<size_t>(t)] = 1;
  vtkPoints* points = crown->GetPoints();
  for (int round = 0; round < kUnfoldRounds; ++round) {
    const std::vector<vtkIdType> crossing = BottomTrianglesCrossedByBand(crown, crown);
    const xTriangleCells cells(crown->GetPolys());
    bool changed = false;
    for (const vtkIdType t : crossing) {
      if (static_cast<size_t>(t) < crossedBefore.size() && crossedBefore[static_cast<size_t>(t)]) continue;
      for (int k = 0; k < 3; ++k) {
        const vtkIdType i = cells.Triangle(t)[k];
        if (!moved[static_cast<size_t>(i)]) continue;
        points->SetPoint(i, original->GetPoint(i));
        moved[static_cast<size_t>(i)] = 0;
        changed = true;
      }
    }
    if (!changed) break;
    points->Modified();
    crown->Modified();
  }
}

}  // namespace

vtkIdType LiftCrownOutOfBottom(vtkPolyData* crown, vtkPolyData* bottom, vtkPolyData* cover, const double dir[3],
                               double maxDepth) {
  if (!crown || !crown->GetPoints() || crown->GetNumberOfPolys() == 0) return 0;
  const vtkSmartPointer<vtkOBBTree> bottomTree = TreeOf(bottom);
  if (!bottomTree) return 0;
  const vtkSmartPointer<vtkOBBTree> coverTree = TreeOf(cover);
  double d[3] = {dir[0], dir[1], dir[2]};
  if (vtkMath::Normalize(d) == 0.0) return 0;
  // The rim is where the band to the bottom's rim starts: it stays.
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(crown, rim);
  rim.resize(static_cast<size_t>(crown->GetNumberOfPoints()), 0);
  std::vector<std::uint8_t> bottomRim;
  MarkBoundaryPoints(bottom, bottomRim);
  vtkNew<vtkPoints> rimPoints;
  for (size_t i = 0; i < bottomRim.size(); ++i)
    if (bottomRim[i]) rimPoints->InsertNextPoint(bottom->GetPoint(static_cast<vtkIdType>(i)));
  vtkNew<vtkPolyData> rimCloud;
  rimCloud->SetPoints(rimPoints);
  vtkNew<vtkStaticPointLocator> rimLocator;
  if (rimPoints->GetNumberOfPoints() > 0) {
    rimLocator->SetDataSet(rimCloud);
    rimLocator->BuildLocator();
  }
  const auto nearRim = [&](const double p[3]) {
    if (rimPoints->GetNumberOfPoints() == 0) return false;
    double q[3];
    rimPoints->GetPoint(rimLocator->FindClosestPoint(p), q);
    return vtkMath::Distance2BetweenPoints(p, q) < kNearRim * kNearRim;
  };
  vtkPoints* points = crown->GetPoints();
  vtkNew<vtkPoints> original;
  original->DeepCopy(points);
  std::vector<std::uint8_t> moved(rim.size(), 0);
  const auto shift = [&](vtkIdType i, double by) {
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) p[k] += by * d[k];
    points->SetPoint(i, p);
    moved[static_cast<size_t>(i)] = 1;
  };
  // The bottom is free of undercuts along the insertion direction: a point with the bottom over
  // it, along that direction, lies under it.
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    if (rim[static_cast<size_t>(i)]) continue;
    double p[3];
    points->GetPoint(i, p);
    if (nearRim(p)) {
      rim[static_cast<size_t>(i)] = 1;
      continue;
    }
    const double under = FarthestHit(bottomTree, p, d, maxDepth);
    if (under <= 0.0) continue;
    const double onCover = coverTree ? FarthestHit(coverTree, p, d, maxDepth + kCoverReach) : 0.0;
    shift(i, std::max(under + kClearance, onCover));
  }
  if (std::find(moved.begin(), moved.end(), 1) == moved.end()) return 0;
  for (int round = 0; round < kRaiseRounds; ++round) {
    const std::vector<vtkIdType> crossing = BottomTrianglesCrossedByBand(bottom, crown);
    if (crossing.empty()) break;
    const xTriangleCells cells(crown->GetPolys());
    std::vector<std::uint8_t> raise(rim.size(), 0);
    for (const vtkIdType t : crossing)
      for (int k = 0; k < 3; ++k) raise[static_cast<size_t>(cells.Triangle(t)[k])] = 1;
    for (size_t i = 0; i < raise.size(); ++i)
      if (raise[i] && !rim[i]) shift(static_cast<vtkIdType>(i), kRaiseStep);
    crown->Modified();
  }
  TakeBackFoldingLifts(crown, original, moved);
  points->Modified();
  crown->Modified();
  return static_cast<vtkIdType>(std::count(moved.begin(), moved.end(), 1));
}
