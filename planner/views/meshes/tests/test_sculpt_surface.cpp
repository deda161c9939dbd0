// The segment search of a placed mesh for the sculpting workers (one locator per thread) and the
// mesh object as the surface that limits a sculpting cut through the volume.

#include "MeshTestSupport.h"
#include "TMeshSculptSurface.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkPlaneSource.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using meshtest::Cube;
using meshtest::Object;

namespace {

const char* const kNoLocators = "Locators not nitialised";

// A triangulated rectangle in the object plane z = 0.
vtkSmartPointer<vtkPolyData> Rectangle(double x0, double x1, double y0, double y1) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x0, y0, 0);
  plane->SetPoint1(x1, y0, 0);
  plane->SetPoint2(x0, y1, 0);
  plane->SetResolution(5, 4);
  return meshtest::Triangulated(plane);
}

struct SegmentCase {
  const char* name;
  std::array<double, 3> a, b;
  bool hit;
  double t;
};

// Every case through every locator of the object gives the expected hit and parameter.
void ExpectSegments(const TPolyObjectVTK& object, const std::vector<SegmentCase>& cases) {
  for (const SegmentCase& c : cases) {
    for (int thread = 0; thread < object.GetSculptLocatorCount(); ++thread) {
      SCOPED_TRACE(::testing::Message() << c.name << ", thread " << thread);
      double t = 7;
      EXPECT_EQ(object.IntersectSegment(c.a.data(), c.b.data(), &t, thread) != 0, c.hit);
      EXPECT_NEAR(t, c.t, 1e-9);
    }
  }
}

int CountMessages(const vltest::MessageRecorder& recorder, const QString& text) {
  int n = 0;
  for (const auto& m : recorder.Messages()) n += m.text == text ? 1 : 0;
  return n;
}

}  // namespace

// ---- the mesh object's segment search -------------------------------------------------------------

TEST(TPolyObjectSculptLocators, SegmentsMeetThePlacedMesh) {
  vltest::App();
  const double r2 = std::sqrt(2.0);
  // A cube of edge 2 moved to (5, -3, 2) and turned 45 degrees about z: a diamond in x and y
  // whose corners lie sqrt(2) from its centre.
  auto box = Object(Cube(2.0), 5, -3, 2);
  box->RotateWXYZ(45, 0, 0, 1, nullptr);
  ASSERT_TRUE(box->BuildSculptLocators(2));
  EXPECT_EQ(box->GetSculptLocatorCount(), 2);
  ExpectSegments(*box, {
      {"along x onto the turned corner", {0, -3, 2}, {10, -3, 2}, true, (5 - r2) / 10},
      {"the other way, the nearer corner first", {10, -3, 2}, {0, -3, 2}, true, (5 - r2) / 10},
      {"down onto the top face", {5, -3, 10}, {5, -3, -10}, true, 7.0 / 20},
      {"from the inside out", {5, -3, 2}, {5, -3, 10}, true, 1.0 / 8},
      {"stops short of the surface", {5, -3, 10}, {5, -3, 3.5}, false, 0},
      {"where the unplaced cube lies", {0, 0, -10}, {0, 0, 10}, false, 0},
      {"passes beside", {0, 10, 0}, {10, 10, 0}, false, 0},
      {"zero length on the surface", {5, -3, 3}, {5, -3, 3}, false, 0},
  });

  // A plane through (0, 0, 1) tilted 30 degrees about x: z = 1 + y tan 30.
  const double tan30 = std::tan(M_PI / 6);
  auto plane = Object(Rectangle(-10, 10, -10, 10), 0, 0, 1);
  plane->RotateWXYZ(30, 1, 0, 0, nullptr);
  ASSERT_TRUE(plane->BuildSculptLocators(3));
  const double s = 6 / (10 - 4 * tan30);  // (0, 4 s, -5 + 10 s) lies on the plane
  ExpectSegments(*plane, {
      {"up through y = 2", {0, 2, -10}, {0, 2, 10}, true, (11 + 2 * tan30) / 20},
      {"down through y = -4", {3, -4, 10}, {3, -4, -10}, true, (9 + 4 * tan30) / 20},
      {"oblique", {0, 0, -5}, {0, 4, 5}, true, s},
      {"parallel above", {-5, 0, 3}, {5, 0, 3}, false, 0},
      {"beyond the edge of the plane", {20, 0, -10}, {20, 0, 10}, false, 0},
  });

  // The locators keep the placement they were built with until they are built again.
  const double up[3] = {5, -3, 10}, down[3] = {5, -3, -10};
  const double moved[3] = {5, -3, 4};
  box->SetPosition(moved);
  double t = 0;
  EXPECT_EQ(box->IntersectSegment(up, down, &t, 0), 1);
  EXPECT_NEAR(t, 7.0 / 20, 1e-9);
  ASSERT_TRUE(box->BuildSculptLocators(1));
  EXPECT_EQ(box->IntersectSegment(up, down, &t, 0), 1);
  EXPECT_NEAR(t, 5.0 / 20, 1e-9);
}

TEST(TPolyObjectSculptLocators, MissingLocatorsAreReportedOncePerBuild) {
  vltest::App();
  vltest::MessageRecorder recorder;
  auto box = Object(Cube(2.0));
  const double a[3] = {0, 0, -5}, b[3] = {0, 0, 5};
  double t = 3;
  EXPECT_EQ(box->IntersectSegment(a, b, &t, 0), 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(box->IntersectSegment(a, b, &t, 0), 0);  // a cut asks for every ray: one report
  EXPECT_EQ(CountMessages(recorder, kNoLocators), 1);
  EXPECT_EQ(recorder.Messages().size(), 1u);

  ASSERT_TRUE(box->BuildSculptLocators(2));
  for (int thread : {2, -1, 1000}) {
    SCOPED_TRACE(thread);
    t = 3;
    EXPECT_EQ(box->IntersectSegment(a, b, &t, thread), 0);
    EXPECT_EQ(t, 0);
  }
  EXPECT_EQ(CountMessages(recorder, kNoLocators), 2);
  EXPECT_EQ(box->IntersectSegment(a, b, &t, 1), 1);  // the prepared indices still work
  EXPECT_NEAR(t, 0.4, 1e-9);

  box->ReleaseSculptLocators();
  EXPECT_EQ(box->GetSculptLocatorCount(), 0);
  EXPECT_EQ(box->IntersectSegment(a, b, nullptr, 0), 0);
  EXPECT_EQ(CountMessages(recorder, kNoLocators), 3);

  // Builds that cannot give locators leave none.
  EXPECT_FALSE(box->BuildSculptLocators(0));
  EXPECT_FALSE(box->BuildSculptLocators(TPolyObjectVTK::kMaxSculptThreads + 1));
  EXPECT_EQ(box->GetSculptLocatorCount(), 0);
  auto empty = Object(vtkSmartPointer<vtkPolyData>::New());
  EXPECT_FALSE(empty->BuildSculptLocators(1));
  EXPECT_EQ(empty->GetSculptLocatorCount(), 0);

  // Bad segments are misses, not reports.
  ASSERT_TRUE(box->BuildSculptLocators(1));
  const double nan[3] = {std::nan(""), 0, 0};
  t = 3;
  EXPECT_EQ(box->IntersectSegment(nan, b, &t, 0), 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(CountMessages(recorder, kNoLocators), 3);
}

// Several workers, each through its own locator, find exactly what one thread finds.  A worker
// without a locator does not show a box itself: the report reaches the GUI thread.
TEST(TPolyObjectSculptLocatorsThreads, OwnIndicesGiveTheSerialResults) {
  vltest::App();
  vltest::MessageRecorder recorder;
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(3);
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(30);
  sphere->Update();
  auto ball = Object(sphere->GetOutput(), 2, 1, -1);
  ball->RotateWXYZ(20, 1, 1, 0, nullptr);
  constexpr int kThreads = 4;
  ASSERT_TRUE(ball->BuildSculptLocators(kThreads));

  std::vector<std::array<double, 6>> segments;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      segments.push_back({-2.0 + 0.4 * i, -3.0 + 0.4 * j, 8, 0.5 * i - 3, 3.0 - 0.3 * j, -9});
  using Result = std::vector<std::pair<int, double>>;
  const auto run = [&](int thread) {
    Result out;
    for (const auto& s : segments) {
      double t = 0;
      const int hit = ball->IntersectSegment(s.data(), s.data() + 3, &t, thread);
      out.emplace_back(hit, t);
    }
    return out;
  };
  const Result serial = run(0);
  int hits = 0;
  for (const auto& r : serial) hits += r.first;
  EXPECT_GT(hits, 50);
  EXPECT_LT(hits, static_cast<int>(segments.size()));

  std::vector<Result> results(kThreads);
  Result stray;
  std::vector<std::thread> workers;
  for (int k = 0; k < kThreads; ++k) workers.emplace_back([&, k] { results[k] = run(k); });
  workers.emplace_back([&] { stray = run(kThreads); });  // an index that was not prepared
  for (std::thread& w : workers) w.join();
  for (int k = 0; k < kThreads; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(results[k], serial);
  }
  EXPECT_EQ(stray, Result(segments.size(), {0, 0.0}));
  EXPECT_EQ(recorder.Messages().size(), 0u);
  QCoreApplication::processEvents();
  EXPECT_EQ(CountMessages(recorder, kNoLocators), 1);
}

// ---- the mesh object as sculpt surface ----------------------------------------------------------

TEST(TMeshSculptSurface, PrepareBuildsLocatorsAndTakesTheCamera) {
  vltest::App();
  vltest::MessageRecorder recorder;
  TRenderWindow window;
  vtkCamera* camera = window.GetRenderer()->GetActiveCamera();
  camera->SetPosition(1, 2, 3);
  auto box = Object(Cube(2.0), 0, 0, 1);
  double seen[3];
  {
    TMeshSculptSurface surface(box.get(), &window);
    camera->SetPosition(4, 5, 60);
    surface.GetCameraPosition(seen);
    EXPECT_EQ(std::vector<double>(seen, seen + 3), std::vector<double>({1, 2, 3}));

    const double from[3] = {0, 0, 10}, to[3] = {0, 0, -10};
    double t = 5;
    EXPECT_FALSE(surface.IntersectSegment(from, to, t, 0));  // not prepared: walked whole
    EXPECT_EQ(t, 0);

    ASSERT_TRUE(surface.PrepareThreads(3));
    EXPECT_EQ(box->GetSculptLocatorCount(), 3);
    camera->SetPosition(7, 8, 9);
    surface.GetCameraPosition(seen);
    EXPECT_EQ(std::vector<double>(seen, seen + 3), std::vector<double>({4, 5, 60}));
    EXPECT_TRUE(surface.IntersectSegment(from, to, t, 2));
    EXPECT_NEAR(t, 8.0 / 20, 1e-9);
    EXPECT_FALSE(surface.IntersectSegment(from, to, t, 3));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(CountMessages(recorder, kNoLocators), 1);

    EXPECT_FALSE(surface.PrepareThreads(0));
    EXPECT_EQ(box->GetSculptLocatorCount(), 0);
    EXPECT_FALSE(surface.IntersectSegment(from, to, t, 0));
    EXPECT_EQ(CountMessages(recorder, kNoLocators), 1);
    ASSERT_TRUE(surface.PrepareThreads(1));
  }
  EXPECT_EQ(box->GetSculptLocatorCount(), 0);  // the surface frees them when it goes

  TMeshSculptSurface noMesh(nullptr, &window);
  EXPECT_FALSE(noMesh.PrepareThreads(1));
  TMeshSculptSurface noWindow(box.get(), nullptr);
  EXPECT_FALSE(noWindow.PrepareThreads(1));
  auto gone = Object(Cube(2.0));
  TMeshSculptSurface outlived(gone.get(), &window);
  ASSERT_TRUE(outlived.PrepareThreads(1));
  gone.reset();
  EXPECT_FALSE(outlived.PrepareThreads(1));
}

namespace {

// 12 x 10 x 8 voxels of 1 mm: model coordinates are voxel indices.
class SmallVolume {
 public:
  static constexpr int kDims[3] = {12, 10, 8};
  static constexpr short kLow = -1000;

  SmallVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = static_cast<short>(100 + i % 900);
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k;
    const double spacing[3] = {1, 1, 1};
    volume = std::make_unique<TRawData>(voxels.data(), kDims, spacing, orientation, positions.data(),
                                        500, 2000);
    volume->SetScalarRange(kLow, 3000);
  }
  TRawData& Get() { return *volume; }
  std::set<std::tuple<int, int, int>> CutVoxels() const {
    std::set<std::tuple<int, int, int>> cut;
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          if (volume->GetVoxel(i, j, k) == kLow) cut.insert({i, j, k});
    return cut;
  }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

}  // namespace

// A flat scan at z = 3.5 over part of the volume: workers mark the columns along z, each with its
// own thread index; under the scan only the side away from the camera is cut, beside it the whole
// column.
TEST(TMeshSculptSurfaceThreads, CutReachesOnlyBeyondTheScan) {
  vltest::App();
  TRenderWindow window;
  // The scan covers the columns x = 2 .. 7, y = 3 .. 6 (ray points at x + 0.25, y + 0.25).
  auto scan = Object(Rectangle(0, 6, 0, 4), 2, 3, 3.5);
  constexpr int kThreads = 3;
  struct Case {
    const char* name;
    double cameraZ;
    int firstK, lastK;  // cut under the scan
  };
  const Case cases[] = {
      {"camera above: from the bottom up to the scan", 100, 0, 3},
      {"camera below: from the scan up to the top", -100, 3, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallVolume volume;
    TRawData& v = volume.Get();
    window.GetRenderer()->GetActiveCamera()->SetPosition(6, 5, c.cameraZ);
    TMeshSculptSurface surface(scan.get(), &window);
    ASSERT_TRUE(surface.PrepareThreads(kThreads));
    v.SetSculptObject(&surface);
    ASSERT_EQ(v.PrepareSculptMask(), 1);
    const double along[3] = {0, 0, 1};
    std::vector<std::thread> workers;
    for (int index = 0; index < kThreads; ++index) {
      workers.emplace_back([&v, &along, index] {
        for (int j = index; j < SmallVolume::kDims[1]; j += kThreads)
          for (int i = 0; i < SmallVolume::kDims[0]; ++i) {
            const double point[3] = {i + 0.25, j + 0.25, 0};
            v.MarkSculptRay(point, 1, along, 2, 1.0, index);
          }
      });
    }
    for (std::thread& w : workers) w.join();
    v.SetSculptObject(nullptr);
    v.ApplySculptMask(false, SmallVolume::kLow);

    // A ray of thickness 1 marks its voxel and the next one along x and along y.
    const auto walked = [&](int i, int j, int k) {
      if (i < 0 || j < 0) return false;
      const bool under = i >= 2 && i < 8 && j >= 3 && j < 7;
      return !under || (k >= c.firstK && k < c.lastK);
    };
    std::set<std::tuple<int, int, int>> expected;
    for (int i = 0; i < SmallVolume::kDims[0]; ++i)
      for (int j = 0; j < SmallVolume::kDims[1]; ++j)
        for (int k = 0; k < SmallVolume::kDims[2]; ++k)
          if (walked(i, j, k) || walked(i - 1, j, k) || walked(i, j - 1, k)) expected.insert({i, j, k});
    EXPECT_EQ(volume.CutVoxels(), expected);
  }
}
