// Crest points of a grooved block: the strong ones lie on the block's feature edges as
// vtkFeatureEdges finds them, the position passes move the outputs while line ends stay put, the
// strength threshold is strict, and a mesh Crest refuses gives nothing.

#include "xCrestPoints.h"

#include "CrestLines.h"
#include "CurvatureData.h"
#include "xGroovedBlock.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkLine.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <set>

namespace {

// Distance from p to the nearest segment of the sharp edges (feature angle 30 degrees).
double DistanceToFeatureEdges(vtkPolyData* edges, const float p[3]) {
  // Starting at DBL_MAX means an edge set without lines gives about 1.3e154 after the root, so the
  // caller's nearness check fails instead of passing on nothing.
  double best = DBL_MAX;
  vtkCellArray* lines = edges->GetLines();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  const double x[3] = {p[0], p[1], p[2]};
  for (lines->InitTraversal(); lines->GetNextCell(n, ids);) {
    double a[3], b[3], t = 0, closest[3];
    edges->GetPoint(ids[0], a);
    edges->GetPoint(ids[1], b);
    // DistanceToLine returns the squared distance to the segment, with the closest point clamped
    // to its ends, so the minimum is taken over squares and the root only once at the end.
    best = std::min(best, vtkLine::DistanceToLine(x, a, b, t, closest));
  }
  return std::sqrt(best);
}

vtkSmartPointer<vtkPolyData> FeatureEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  // Boundary, non-manifold and manifold edges are switched off so that only the angle test selects
  // lines; an open rim would otherwise count as a crease.
  edges->BoundaryEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->FeatureEdgesOn();
  edges->SetFeatureAngle(30.0);
  edges->Update();
  // The returned smart pointer takes its own reference before the local filter is destroyed, so
  // the output outlives it.
  return edges->GetOutput();
}

// Neighbour counts of the crest points along their lines.
std::map<std::int64_t, std::set<std::int64_t>> Neighbours(const CrestLines& lines) {
  std::map<std::int64_t, std::set<std::int64_t>> out;
  for (std::int64_t e = 0; e < lines.NumberOfEdges; ++e) {
    // Edges holds three entries per edge, of which the first two are point indices. Each edge is
    // entered in both directions, so a set of size 1 marks a line end; a repeated edge does not
    // raise the count, and a point without edges has no entry.
    out[lines.Edges[3 * e]].insert(lines.Edges[3 * e + 1]);
    out[lines.Edges[3 * e + 1]].insert(lines.Edges[3 * e]);
  }
  return out;
}

}  // namespace

TEST(CrestPoints, StrongPointsLieOnTheBlocksFeatureEdges) {
  auto block = xtest::GroovedBlock();
  auto edges = FeatureEdges(block);
  ASSERT_GT(edges->GetNumberOfLines(), 100);
  for (const std::uint8_t snap : {std::uint8_t(1), std::uint8_t(0)}) {
    SCOPED_TRACE(snap ? "snapped" : "on vertices");
    std::vector<float> positions, normals;
    SelectStrongCrestPoints(block, positions, normals, snap, 2.0f, 10, 20);
    // Three floats per point, so this asks for more than 40 points and keeps the loop below from
    // passing on an empty result.
    ASSERT_GT(positions.size(), 3u * 40u) << "the creases carry strong lines";
    ASSERT_EQ(positions.size(), normals.size());
    std::set<int> creases;
    for (size_t i = 0; 3 * i < positions.size(); ++i) {
      const float* p = &positions[3 * i];
      EXPECT_LT(DistanceToFeatureEdges(edges, p), 0.02) << p[0] << " " << p[1] << " " << p[2];
      const float* n = &normals[3 * i];
      EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-4);
      EXPECT_GT(n[2], 0.0f) << "normals face out of the block";
      // Doubling before rounding sorts x into half-unit bins: 1.02 gives 2 and -2 gives -4, while
      // a stray point at 1.5 gives 3 and fails the check below.
      creases.insert(static_cast<int>(std::lround(2 * p[0])));
    }
    // The convex creases, the valley family of a surface whose normals face out: |x| = 1 and 2.
    for (const int crease : creases) EXPECT_TRUE(crease == 2 || crease == -2 || crease == 4 || crease == -4) << crease;
    // With the membership check above, a size of 4 means that each of the four creases was hit.
    EXPECT_EQ(creases.size(), 4u);
  }
}

TEST(CrestPoints, PositionPassesReachTheOutputAndLineEndsStay) {
  auto block = xtest::GroovedBlock();
  std::vector<float> rawPositions, rawNormals, positions, normals;
  // Only the last two arguments differ between the two runs, so any difference in position comes
  // from the passes. The points are then compared index by index.
  auto raw = ComputeCrestPoints(block, rawPositions, rawNormals, 0, 0, 0);
  auto smoothed = ComputeCrestPoints(block, positions, normals, 0, 10, 20);
  ASSERT_TRUE(raw && smoothed);
  const CrestLines& lines = *smoothed->MinLines;
  ASSERT_EQ(positions.size(), 3u * size_t(lines.NumberOfPoints));
  ASSERT_EQ(rawPositions.size(), positions.size());
  int ends = 0, moved = 0;
  for (const auto& entry : Neighbours(lines)) {
    const size_t i = size_t(entry.first);
    bool same = true;
    // Exact equality on purpose: a line end must be left untouched, not merely end up close.
    for (int c = 0; c < 3; ++c) same = same && positions[3 * i + c] == rawPositions[3 * i + c];
    if (entry.second.size() == 1) {
      ++ends;
      EXPECT_TRUE(same) << "a line end keeps its position";
      for (int c = 0; c < 3; ++c) EXPECT_EQ(normals[3 * i + c], rawNormals[3 * i + c]) << "and its normal";
    } else if (!same) {
      ++moved;
    }
  }
  // Both counters must be positive, or the loop could pass without having met an end or a moved
  // inner point. Inner points that stay put are allowed.
  EXPECT_GT(ends, 0);
  EXPECT_GT(moved, 0) << "the passes act on the outputs";
}

TEST(CrestPoints, ThresholdIsStrictlyAbove) {
  auto block = xtest::GroovedBlock();
  std::vector<float> positions, normals;
  // The same snap and pass arguments as in the selection calls below, so the strengths measured
  // here belong to the lines those calls filter.
  auto crest = ComputeCrestPoints(block, positions, normals, 1, 10, 20);
  ASSERT_TRUE(crest);
  const CrestLines& lines = *crest->MinLines;
  ASSERT_GT(lines.NumberOfLines, 1);
  std::vector<float> strengths;
  for (std::int64_t l = 0; l < lines.NumberOfLines; ++l) strengths.push_back(CrestLineStrength(lines, l));
  std::sort(strengths.begin(), strengths.end());
  // Thresholds are strengths that really occur, so each one tests equality. With sorted strengths
  // 1, 2, 5, threshold 1 keeps the points of the lines at 2 and 5, and threshold 5 keeps none.
  for (const float threshold : {strengths.front(), strengths[strengths.size() / 2], strengths.back()}) {
    size_t expected = 0;
    // Lines are judged but points are counted: each point looks up its line through LineIds, and
    // the output holds three floats for each point kept.
    for (std::int64_t i = 0; i < lines.NumberOfPoints; ++i)
      if (CrestLineStrength(lines, lines.LineIds[size_t(i)]) > threshold) ++expected;
    std::vector<float> strong, strongNormals;
    SelectStrongCrestPoints(block, strong, strongNormals, 1, threshold, 10, 20);
    EXPECT_EQ(strong.size(), 3 * expected) << "threshold " << threshold;
  }
  std::vector<float> none, noneNormals;
  SelectStrongCrestPoints(block, none, noneNormals, 1, strengths.back(), 10, 20);
  EXPECT_TRUE(none.empty()) << "a line exactly at the threshold is not strong";
}

TEST(CrestPoints, RefusedMeshGivesNothing) {
  auto block = xtest::GroovedBlock();
  // Removing the point normals is what gets the mesh refused; its points and cells stay as they
  // were.
  block->GetPointData()->SetNormals(nullptr);
  // The outputs start filled, so a refusal that returned without clearing them would be caught.
  std::vector<float> positions = {1, 2, 3}, normals = {0, 0, 1};
  EXPECT_EQ(ComputeCrestPoints(block, positions, normals, 1, 10, 20), nullptr);
  EXPECT_TRUE(positions.empty() && normals.empty());
  vtkNew<vtkPolyData> empty;
  EXPECT_EQ(ComputeCrestPoints(empty, positions, normals, 1, 10, 20), nullptr);
  SelectStrongCrestPoints(nullptr, positions, normals, 1, 2.0f, 10, 20);
  EXPECT_TRUE(positions.empty());
}
