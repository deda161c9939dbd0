// Cage deformation: the rectangle loop, the cage tube, mean-value coordinates (a translated cage
// moves weight-1 points by the translation) and the boundary pulled onto a curve, with the
// refusals of a zero fall-off and of sizes that do not match.

#include "MeshChecks.h"
#include "xCageDeformation.h"
#include "xMeanValueCageDeformer.h"
#include "xMeshCleaning.h"
#include "xMeshMeasures.h"
#include "xLineSelection.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xGraphDistance.h"
#include "xMeshTopology.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

vtkSmartPointer<xPolyData> Cup(double radius, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetEndPhi(90);
  sphere->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  CopyMesh(sphere->GetOutput(), mesh, false, false);
  return mesh;
}

std::vector<double> PointsOf(vtkPolyData* mesh) {
  std::vector<double> out;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    out.insert(out.end(), p, p + 3);
  }
  return out;
}

// The boundary loop as the driver resamples it: counter-clockwise about +z from +x.
vtkSmartPointer<vtkPoints> ResampledRim(vtkPolyData* mesh, int count) {
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  KeepLongestOrShortestLine(rims, false);
  vtkNew<vtkIdList> ids;
  rims->GetLines()->GetCellAtId(0, ids);
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  for (vtkIdType i = 0; i + 1 < ids->GetNumberOfIds(); ++i) loop->InsertNextPoint(rims->GetPoint(ids->GetId(i)));
  float c[3];
  ComputePointsCentroid(loop, c);
  const float z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  std::vector<vtkPoints*> loops{loop};
  OrientLoopsInPlane(loops, c, z, x, true, true);
  auto out = vtkSmartPointer<vtkPoints>::New();
  out->SetDataTypeToFloat();
  ResamplePolyline(loop, count + 1, out, true);
  OpenPointLoop(out);
  return out;
}

double DistanceToPolygon(const double p[3], vtkPoints* polygon) {
  double best = VTK_DOUBLE_MAX;
  const vtkIdType n = polygon->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3], t = 0, closest[3];
    polygon->GetPoint(i, a);
    polygon->GetPoint((i + 1) % n, b);
    best = std::min(best, std::sqrt(vtkLine::DistanceToLine(p, a, b, t, closest)));
  }
  return best;
}

TEST(MakeRectangleLoop, CornersAndSides) {
  const double bounds[6] = {-1, 3, -2, 2, 0, 5};
  vtkNew<vtkPoints> corners;
  MakeRectangleLoop(bounds, 1, corners);
  ASSERT_EQ(corners->GetNumberOfPoints(), 4);
  const double expected[4][2] = {{-1, -2}, {3, -2}, {3, 2}, {-1, 2}};
  for (vtkIdType i = 0; i < 4; ++i) {
    double p[3];
    corners->GetPoint(i, p);
    EXPECT_DOUBLE_EQ(p[0], expected[i][0]);
    EXPECT_DOUBLE_EQ(p[1], expected[i][1]);
    EXPECT_DOUBLE_EQ(p[2], 5.0);
  }
  vtkNew<vtkPoints> loop;
  MakeRectangleLoop(bounds, 4, loop);
  ASSERT_EQ(loop->GetNumberOfPoints(), 16);
  vtkIdType start = -1;
  const float c[3] = {1, 0, 5}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  EXPECT_TRUE(IsLoopCounterClockwiseInPlane(loop, c, z, x, &start));
}

TEST(BuildLoopToLoopCage, ClosedTubeOfTheSelectedRings) {
  const double inner[6] = {-1, 1, -1, 1, 0, 0}, outer[6] = {-3, 3, -3, 3, 0, 4};
  vtkNew<vtkPoints> a, b;
  MakeRectangleLoop(inner, 2, a);
  MakeRectangleLoop(outer, 2, b);
  struct Case { bool keepFirst; int rings; int G; };
  for (const Case& k : {Case{false, 3, 6}, Case{true, 2, 4}}) {
    vtkNew<xPolyData> cage;
    ASSERT_TRUE(BuildLoopToLoopCage(a, b, 8, 6, k.rings, k.keepFirst, cage));
    EXPECT_EQ(cage->GetNumberOfPoints(), 2 + 8 * k.G);
    EXPECT_EQ(cage->GetNumberOfPolys(), 2 * k.G * 8);
    EXPECT_EQ(vltest::OpenEdgeCount(cage, vltest::kWithNonManifold), 0);
    double last[3], far[3];
    cage->GetPoint(2 + 3 * k.G + k.G - 1, last);
    b->GetPoint(3, far);
    EXPECT_NEAR(vtkMath::Distance2BetweenPoints(last, far), 0.0, 1e-10);
  }
  // Too few points on a loop for the count: refused, the cage untouched.
  vtkNew<xPolyData> cage;
  EXPECT_FALSE(BuildLoopToLoopCage(a, b, 12, 6, 3, false, cage));
  EXPECT_EQ(cage->GetNumberOfPoints(), 0);
}

TEST(MeanValueCageDeformer, ZeroMovesNothingTranslationMovesWeightedPoints) {
  // A cube cage around a few points, one of them on a cage vertex and one on a face.
  vtkNew<vtkSphereSource> source;
  source->SetThetaResolution(6);
  source->SetPhiResolution(4);
  source->SetRadius(4.0);
  source->Update();
  vtkNew<xPolyData> cage;
  CopyMesh(source->GetOutput(), cage, false, false);
  vtkNew<xPolyData> mesh;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0.5, -0.25, 1.0);
  points->InsertNextPoint(cage->GetPoint(3));
  points->InsertNextPoint(-1.0, 0.5, -0.5);
  points->InsertNextPoint(1.0, 1.0, 0.0);
  mesh->SetPoints(points);
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  for (float w : {1.f, 1.f, 0.5f, 0.f}) weights->InsertNextValue(w);
  mesh->GetPointData()->AddArray(weights);

  const auto before = PointsOf(mesh);
  vtkNew<vtkFloatArray> displacement;
  displacement->SetNumberOfComponents(3);
  displacement->SetNumberOfTuples(cage->GetNumberOfPoints());
  displacement->Fill(0.0);
  {
    MeanValueCageDeformer deformer(mesh, cage);
    EXPECT_EQ(deformer.NumberOfRows(), 3);
    ASSERT_TRUE(deformer.Apply(displacement));
  }
  const auto still = PointsOf(mesh);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(still[i], before[i], 1e-5) << i;

  for (vtkIdType j = 0; j < cage->GetNumberOfPoints(); ++j) {
    displacement->SetTuple3(j, 0.5, -1.0, 2.0);
  }
  MeanValueCageDeformer deformer(mesh, cage);
  ASSERT_TRUE(deformer.Apply(displacement));
  const auto moved = PointsOf(mesh);
  const double shift[3] = {0.5, -1.0, 2.0};
  const double scale[4] = {1.0, 1.0, 0.5, 0.0};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(moved[3 * i + k], before[3 * i + k] + scale[i] * shift[k], 1e-4) << i << k;
    }
  }
  // Displacements for another cage size: refused, nothing moves.
  vtkNew<vtkFloatArray> wrong;
  wrong->SetNumberOfComponents(3);
  wrong->SetNumberOfTuples(3);
  EXPECT_FALSE(deformer.Apply(wrong));
  EXPECT_EQ(PointsOf(mesh), moved);
}

TEST(AttachBoundaryToCurve, RefusesZeroFalloffAndMismatchedSizes) {
  auto mesh = Cup(5.0, 32);
  auto curve = ResampledRim(mesh, 64);
  const auto before = PointsOf(mesh);
  const float z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  vtkNew<vtkPoints> shortCurve;
  shortCurve->SetNumberOfPoints(10);
  struct Case { vtkPoints* curve; int sides; float falloff; };
  for (const Case& c : {Case{curve, 16, 0.f}, Case{curve, 16, -1.f}, Case{curve, 16, NAN},
                        Case{shortCurve, 16, 3.f}, Case{curve, 15, 3.f}}) {
    EXPECT_FALSE(AttachBoundaryToCurve(mesh, c.curve, false, z, x, c.sides, c.falloff, 0.5f,
                                       -0.2f, 64, 26, 19, false));
    EXPECT_EQ(PointsOf(mesh), before);
    EXPECT_EQ(mesh->GetPointData()->GetArray("Weights"), nullptr);
  }
}

TEST(AttachBoundaryToCurve, RimEndsOnTheCurveAndFarPointsStay) {
  const float z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  // The curve equal to the resampled rim: every displacement is zero, so the rim stays and the
  // rest moves only by the fairing pass, a few thousandths here.
  {
    auto mesh = Cup(5.0, 32);
    auto curve = ResampledRim(mesh, 64);
    const auto before = PointsOf(mesh);
    ASSERT_TRUE(AttachBoundaryToCurve(mesh, curve, false, z, x, 16, 3.f, 0.5f, -0.2f, 64, 26,
                                      19, false));
    const auto after = PointsOf(mesh);
    std::vector<std::uint8_t> rim;
    MarkBoundaryPoints(mesh, rim);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(after[i], before[i], rim[i / 3] ? 1e-4 : 1e-2) << i;
    }
    EXPECT_EQ(mesh->GetPointData()->GetArray("Weights"), nullptr);
  }
  // The curve lifted by 0.4 and widened by 0.3: the rim lands on it, the pole stays.
  auto mesh = Cup(5.0, 32);
  auto curve = ResampledRim(mesh, 64);
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
    double p[3];
    curve->GetPoint(i, p);
    const double s = (std::hypot(p[0], p[1]) + 0.3) / std::hypot(p[0], p[1]);
    curve->SetPoint(i, p[0] * s, p[1] * s, p[2] + 0.4);
  }
  const auto before = PointsOf(mesh);
  ASSERT_TRUE(AttachBoundaryToCurve(mesh, curve, false, z, x, 16, 3.f, 0.5f, -0.2f, 64, 26, 19,
                                    false));
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  ASSERT_GT(rims->GetNumberOfPoints(), 0);
  for (vtkIdType i = 0; i < rims->GetNumberOfPoints(); ++i) {
    double p[3];
    rims->GetPoint(i, p);
    EXPECT_LT(DistanceToPolygon(p, curve), 1e-3) << i;
  }
  // Point 0 of the sphere source is its pole, about 7.85 from the rim along the surface.
  double pole[3];
  mesh->GetPoint(0, pole);
  EXPECT_DOUBLE_EQ(pole[0], before[0]);
  EXPECT_DOUBLE_EQ(pole[1], before[1]);
  EXPECT_DOUBLE_EQ(pole[2], before[2]);
}

// The cup's rim (64 points) as inner loop, a wider ring at z = 6 as far loop and the rim
// widened by 5 % and lifted by 0.3 as target curve.
struct RimCage {
  vtkNew<xPolyData> inner, target;
  vtkNew<vtkPoints> far, lifted;
  explicit RimCage(vtkPolyData* mesh) {
    auto rim = ResampledRim(mesh, 64);
    inner->SetPoints(rim);
    for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
      double p[3];
      rim->GetPoint(i, p);
      far->InsertNextPoint(p[0] * 1.4, p[1] * 1.4, 6.0);
      lifted->InsertNextPoint(p[0] * 1.05, p[1] * 1.05, p[2] + 0.3);
    }
    target->SetPoints(lifted);
  }
};

TEST(AttachBoundariesToCurves, RimOntoItsCurveOrRefused) {
  auto mesh = Cup(5.0, 32);
  RimCage cage(mesh);
  xPolyData* inner = cage.inner;
  xPolyData* target = cage.target;
  vtkPoints* far = cage.far;
  vtkPoints* lifted = cage.lifted;
  vtkNew<vtkIdList> seeds;
  std::vector<std::uint8_t> rimMask;
  MarkBoundaryPoints(mesh, rimMask);
  for (size_t i = 0; i < rimMask.size(); ++i) {
    if (rimMask[i]) seeds->InsertNextId(static_cast<vtkIdType>(i));
  }
  const auto before = PointsOf(mesh);
  // Refused: a zero fall-off, a curve list of another length, a short far loop.
  vtkNew<vtkPoints> shortFar;
  shortFar->SetNumberOfPoints(8);
  EXPECT_FALSE(AttachBoundariesToCurves(mesh, {inner}, {far}, {seeds}, {target}, 0.f, 0.5f,
                                        -0.2f, 64, 26, 19, false));
  EXPECT_FALSE(AttachBoundariesToCurves(mesh, {inner}, {far}, {seeds}, {}, 3.f, 0.5f, -0.2f,
                                        64, 26, 19, false));
  EXPECT_FALSE(AttachBoundariesToCurves(mesh, {inner}, {shortFar}, {seeds}, {target}, 3.f,
                                        0.5f, -0.2f, 64, 26, 19, false));
  EXPECT_EQ(PointsOf(mesh), before);

  ASSERT_TRUE(AttachBoundariesToCurves(mesh, {inner}, {far}, {seeds}, {target}, 3.f, 0.5f,
                                       -0.2f, 64, 26, 19, false));
  EXPECT_EQ(mesh->GetPointData()->GetNumberOfArrays(), 0);
  for (size_t i = 0; i < rimMask.size(); ++i) {
    if (!rimMask[i]) continue;
    double p[3];
    mesh->GetPoint(static_cast<vtkIdType>(i), p);
    EXPECT_LT(DistanceToPolygon(p, lifted), 1e-3) << i;
  }
  double pole[3];
  mesh->GetPoint(0, pole);
  EXPECT_DOUBLE_EQ(pole[2], before[2]);
}

// The fall-off runs along the surface: from one rim point of a hemisphere, a point whose
// great-circle distance lies well inside the fall-off follows the cage even where the edge path
// to it zigzags past the fall-off, and a point beyond the fall-off on the sphere stays.
TEST(AttachBoundariesToCurves, FalloffFollowsTheGeodesicDistanceNotTheEdgeGraph) {
  const double R = 5.0;
  const float falloff = 3.f, extra = 0.1f;
  auto mesh = Cup(R, 32);
  RimCage cage(mesh);
  std::vector<std::uint8_t> rimMask;
  MarkBoundaryPoints(mesh, rimMask);
  vtkIdType seed = -1;
  for (size_t i = 0; i < rimMask.size() && seed < 0; ++i)
    if (rimMask[i]) seed = static_cast<vtkIdType>(i);
  ASSERT_GE(seed, 0);
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(seed);
  double s[3];
  mesh->GetPoint(seed, s);
  const auto greatCircle = [&](const double p[3]) {
    return R * std::acos(std::clamp(vtkMath::Dot(p, s) / (R * R), -1.0, 1.0));
  };
  // The edge-graph distances the fall-off must not use.
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<float> graph(static_cast<size_t>(n));
  auto topology = std::make_unique<xMeshTopology>();
  topology->Build(mesh);
  vtkNew<vtkIdTypeArray> seedArray;
  seedArray->InsertNextValue(seed);
  ComputeGraphDistanceFromSeeds(mesh, topology, seedArray, graph.data(), falloff + extra, falloff + extra);

  const auto before = PointsOf(mesh);
  ASSERT_TRUE(AttachBoundariesToCurves(mesh, {cage.inner}, {cage.far}, {seeds}, {cage.target}, falloff, extra,
                                       0.f, 64, 26, 19, false));
  int zigzag = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    const double* old = &before[static_cast<size_t>(3 * i)];
    mesh->GetPoint(i, p);
    const double moved = std::sqrt(vtkMath::Distance2BetweenPoints(p, old));
    const double g = greatCircle(old);
    if (g > 1.05 * falloff) {
      EXPECT_EQ(moved, 0.0) << i;
    } else if (g < 0.8 * falloff && graph[static_cast<size_t>(i)] > falloff) {
      ++zigzag;
      EXPECT_GT(moved, 1e-5) << i;
    }
  }
  EXPECT_GT(zigzag, 0) << "no point whose edge path is longer than the fall-off";
}

}  // namespace
