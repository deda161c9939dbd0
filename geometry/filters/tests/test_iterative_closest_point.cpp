// The iterative closest point transform on a bumpy height field: a known rigid motion recovered
// in every weighting mode and with normal-agreement pairing, trimming against outliers, the
// clamped limits, normals made for bare inputs, refused inputs, and equal results on one and eight
// threads.

#include <gtest/gtest.h>

#include <tbb/global_control.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkCellArray.h>
#include <vtkTransform.h>

#include <cmath>
#include <limits>
#include <string>

#include "../../tests/VtkMessageCatcher.h"
#include "xIterativeClosestPointTransform.h"

namespace {

// z over the square |x|, |y| <= half, sampled by an (n+1) x (n+1) grid of triangles.
vtkSmartPointer<vtkPolyData> HeightField(double half, int n) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const double x = -half + 2 * half * i / n, y = -half + 2 * half * j / n;
      points->InsertNextPoint(x, y, 1.5 * std::sin(x / 1.5) * std::cos(y / 2) + 0.03 * x * x + 0.05 * x * y);
    }
  vtkNew<vtkCellArray> polys;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const vtkIdType a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
      polys->InsertNextCell(3, t1);
      polys->InsertNextCell(3, t2);
    }
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

// The motion the registration must find (source onto target).
vtkSmartPointer<vtkTransform> KnownMotion() {
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->PostMultiply();
  t->RotateWXYZ(4, 0.3, 0.5, 1);
  t->Translate(0.6, -0.4, 0.5);
  return t;
}

// A patch of the field carried off by the inverse of the known motion.
vtkSmartPointer<vtkPolyData> MovedPatch(double half, int n) {
  vtkSmartPointer<vtkPolyData> patch = HeightField(half, n);
  vtkSmartPointer<vtkTransform> back = KnownMotion();
  back->Inverse();
  for (vtkIdType i = 0; i < patch->GetNumberOfPoints(); ++i) {
    double p[3];
    back->TransformPoint(patch->GetPoint(i), p);
    patch->GetPoints()->SetPoint(i, p);
  }
  return patch;
}

// The largest distance between where the result and the known motion put the patch's points.
double PoseError(vtkLinearTransform* result, vtkPolyData* patch) {
  vtkSmartPointer<vtkTransform> truth = KnownMotion();
  double worst = 0;
  for (vtkIdType i = 0; i < patch->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    result->TransformPoint(patch->GetPoint(i), a);
    truth->TransformPoint(patch->GetPoint(i), b);
    worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
  }
  return worst;
}

vtkSmartPointer<xIterativeClosestPointTransform> Registration(vtkPolyData* source, vtkPolyData* target) {
  auto icp = vtkSmartPointer<xIterativeClosestPointTransform>::New();
  icp->GetLandmarkTransform()->SetMode(xLandmarkTransform::RigidBody);
  icp->SetSource(source);
  icp->SetTarget(target);
  icp->SetMaximumNumberOfIterations(200);
  icp->CheckMeanDistanceOn();
  icp->SetMaximumMeanDistance(1e-5f);
  return icp;
}

}  // namespace

TEST(IterativeClosestPoint, RecoversAKnownMotionInEveryWeightingMode) {
  struct Case {
    int weighting;
    std::int64_t neighbours;
    int random;
  };
  const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 8, 0}, {2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("weighting " + std::to_string(c.weighting) + ", neighbours " + std::to_string(c.neighbours) +
                 ", random " + std::to_string(c.random));
    vtkSmartPointer<vtkPolyData> target = HeightField(12, 200), source = MovedPatch(7, 23);
    auto icp = Registration(source, target);
    icp->SetWeightingMode(c.weighting);
    icp->SetNumberOfNeighbors(c.neighbours);
    icp->SetRandomLandmarks(c.random);
    icp->SetMaximumNumberOfLandmarks(300);
    icp->Update();
    EXPECT_LT(PoseError(icp, source), 0.05);
    EXPECT_GE(icp->GetNumberOfIterations(), 2);
    // The evaluation measures the patch against a target sampled at 0.4 mm.
    EXPECT_GE(icp->GetRegistrationError(), 0);
    EXPECT_LT(icp->GetRegistrationError(), 0.1);
    EXPECT_LT(icp->GetTrimmedMeanDistance(), 0.1);
  }
}

TEST(IterativeClosestPoint, TrimmingDiscardsOutliersThatPullAnUntrimmedFit) {
  vtkSmartPointer<vtkPolyData> target = HeightField(12, 200);
  const auto run = [&](int mode, float trim) {
    vtkSmartPointer<vtkPolyData> source = MovedPatch(7, 23);
    const vtkIdType surfacePoints = source->GetNumberOfPoints();
    // Every fifth point again, 0.4 mm off the surface: near enough to escape the damping of far
    // pairs, so only trimming keeps them from lifting the fit.
    for (vtkIdType i = 0; i < surfacePoints; i += 5) {
      double p[3];
      source->GetPoint(i, p);
      source->GetPoints()->InsertNextPoint(p[0], p[1], p[2] + 0.4);
    }
    source->GetPoints()->Modified();
    auto icp = Registration(source, target);
    icp->SetWeightingMode(mode);
    icp->SetTrimRatio(trim);
    icp->SetMaximumNumberOfLandmarks(int(source->GetNumberOfPoints()));
    icp->Update();
    return PoseError(icp, source);
  };
  // Weighting 2 already weights far pairs down by itself; 0 and 3 rely on trimming.
  for (const int mode : {0, 3}) {
    SCOPED_TRACE("weighting " + std::to_string(mode));
    const double untrimmed = run(mode, 0), trimmed = run(mode, 0.3f);
    EXPECT_LT(trimmed, 0.02);
    EXPECT_GT(untrimmed, 5 * trimmed);
  }
}

TEST(IterativeClosestPoint, LimitsTheRunCannotUseAreClamped) {
  auto icp = vtkSmartPointer<xIterativeClosestPointTransform>::New();
  icp->SetMaximumNumberOfLandmarks(0);
  icp->SetMaximumNumberOfEvaluationLandmarks(-4);
  icp->SetNumberOfNeighbors(0);
  icp->SetTrimRatio(1.5f);
  icp->SetEvaluationTrimRatio(-1);
  icp->SetWeightingMode(9);
  icp->SetErrorMetric(-2);
  EXPECT_EQ(icp->GetMaximumNumberOfLandmarks(), 1);
  EXPECT_EQ(icp->GetMaximumNumberOfEvaluationLandmarks(), 1);
  EXPECT_EQ(icp->GetNumberOfNeighbors(), 1);
  EXPECT_EQ(icp->GetTrimRatio(), 1.0f);
  EXPECT_EQ(icp->GetEvaluationTrimRatio(), 0.0f);
  EXPECT_EQ(icp->GetWeightingMode(), 3);
  EXPECT_EQ(icp->GetErrorMetric(), 0);

  // Every pair trimmed, one landmark, every evaluation pair left out: the identity, no fault.
  vtkSmartPointer<vtkPolyData> target = HeightField(12, 20), source = MovedPatch(7, 10);
  icp->SetSource(source);
  icp->SetTarget(target);
  icp->SetEvaluationTrimRatio(1);
  vltest::VtkMessageCatcher messages(icp);
  icp->Update();
  EXPECT_TRUE(messages.Errors.empty());
  vtkNew<vtkMatrix4x4> identity;
  for (int k = 0; k < 16; ++k) EXPECT_EQ(icp->GetMatrix()->GetElement(k / 4, k % 4), identity->GetElement(k / 4, k % 4));
  EXPECT_TRUE(std::isnan(icp->GetTrimmedMeanDistance()));
}

TEST(IterativeClosestPoint, BareInputsGetNormals) {
  // A mesh gets computed point normals and keeps its triangles; a cloud without cells faces +z.
  vtkSmartPointer<vtkPolyData> mesh = HeightField(5, 10);
  auto cloud = vtkSmartPointer<vtkPolyData>::New();
  cloud->SetPoints(mesh->GetPoints());
  auto icp = vtkSmartPointer<xIterativeClosestPointTransform>::New();
  const vtkMTimeType before = icp->GetMTime();
  icp->SetSource(mesh);
  icp->SetTarget(cloud);
  EXPECT_GT(icp->GetMTime(), before);
  ASSERT_NE(mesh->GetPointData()->GetNormals(), nullptr);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 200);
  EXPECT_EQ(mesh->GetPointData()->GetNormals()->GetNumberOfTuples(), mesh->GetNumberOfPoints());
  EXPECT_GT(std::fabs(mesh->GetPointData()->GetNormals()->GetTuple3(60)[2]), 0.5);
  vtkDataArray* up = cloud->GetPointData()->GetNormals();
  ASSERT_NE(up, nullptr);
  for (vtkIdType i = 0; i < up->GetNumberOfTuples(); ++i) {
    EXPECT_EQ(up->GetTuple3(i)[0], 0);
    EXPECT_EQ(up->GetTuple3(i)[2], 1);
  }
}

TEST(IterativeClosestPoint, EmptyOrMissingInputsAreRefusedAndTheMatrixKept) {
  vtkSmartPointer<vtkPolyData> target = HeightField(12, 20), source = MovedPatch(7, 10);
  auto icp = Registration(source, target);
  icp->Update();
  vtkNew<vtkMatrix4x4> fitted;
  fitted->DeepCopy(icp->GetMatrix());

  auto empty = vtkSmartPointer<vtkPolyData>::New();
  empty->SetPoints(vtkNew<vtkPoints>());
  vltest::VtkMessageCatcher messages(icp);
  icp->SetTarget(empty);  // the search index cannot be built on no points
  EXPECT_TRUE(messages.HasError("target search index"));
  icp->Update();
  EXPECT_TRUE(messages.HasError("Can't execute with NULL or empty target"));
  icp->SetTarget(target);
  icp->SetSource(nullptr);
  EXPECT_TRUE(messages.HasError("Can't execute with NULL or empty source normals"));
  icp->Update();
  EXPECT_TRUE(messages.HasError("Can't execute with NULL or empty input"));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(icp->GetMatrix()->GetElement(k / 4, k % 4), fitted->GetElement(k / 4, k % 4));
}

TEST(IterativeClosestPointThreads, OneAndEightThreadsGiveTheSameResult) {
  for (const int weighting : {0, 3}) {
    SCOPED_TRACE("weighting " + std::to_string(weighting));
    vtkNew<vtkMatrix4x4> results[2];
    float errors[2] = {0, 0};
    int iterations[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
      tbb::global_control threads(tbb::global_control::max_allowed_parallelism, run == 0 ? 1 : 8);
      vtkSmartPointer<vtkPolyData> target = HeightField(12, 200), source = MovedPatch(7, 30);
      auto icp = Registration(source, target);
      icp->SetWeightingMode(weighting);
      icp->SetNumberOfNeighbors(4);
      icp->SetTrimRatio(0.2f);
      icp->SetEvaluationTrimRatio(0.1f);
      icp->SetMaximumCorrespondenceDistance(1.0f);
      icp->SetMaximumNumberOfLandmarks(500);
      icp->Update();
      results[run]->DeepCopy(icp->GetMatrix());
      errors[run] = icp->GetRegistrationError();
      iterations[run] = icp->GetNumberOfIterations();
    }
    for (int k = 0; k < 16; ++k) EXPECT_EQ(results[0]->GetElement(k / 4, k % 4), results[1]->GetElement(k / 4, k % 4));
    EXPECT_EQ(errors[0], errors[1]);
    EXPECT_EQ(iterations[0], iterations[1]);
  }
}

TEST(IterativeClosestPointThreads, LandmarksTheSearchCannotPairDrawTheirOwnTargetPoints) {
  // Non-finite landmarks find no neighbour and are paired with a drawn target point, on many
  // threads at once; the run ends with a usable matrix.
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
  vtkSmartPointer<vtkPolyData> target = HeightField(12, 30), source = MovedPatch(7, 30);
  auto icp = Registration(source, target);
  const double inf = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < source->GetNumberOfPoints(); i += 3) source->GetPoints()->SetPoint(i, inf, inf, inf);
  source->GetPoints()->Modified();
  icp->SetMaximumNumberOfIterations(5);
  // The fit of non-finite landmarks fails (reported by the landmark transform) and counts as the
  // identity.
  vltest::VtkMessageCatcher fitMessages(icp->GetLandmarkTransform());
  icp->Update();
  for (int k = 0; k < 16; ++k) EXPECT_FALSE(std::isnan(icp->GetMatrix()->GetElement(k / 4, k % 4)));
}
