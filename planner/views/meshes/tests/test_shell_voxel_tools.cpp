// The voxel edits of a guide or tray shell: sleeve supports, cylinder cuts and fusing a handle
// mesh into the shell.  The shells are synthetic distance fields with one model unit per voxel
// (voxel i centred at i + 0.5).

#include "MeshTestSupport.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kN = 24;

class FakeServices : public TViewServices {
 public:
  TPolyObjectVTK* shell = nullptr;
  int layout = 0;
  TPolyObjectVTK* GetShellVolumeObject() override { return shell; }
  int GetLayoutType() override { return layout; }
  double MmToModel(double mm) override { return mm; }
};

// A shell object whose volume holds distance(centre) as generated, folded about the middle of the
// offsets unless told otherwise.
struct Shell {
  std::unique_ptr<TImplantVTK> object = std::make_unique<TImplantVTK>(nullptr);
  vtkSmartPointer<vtkImageData> volume = vtkSmartPointer<vtkImageData>::New();

  Shell(double inner, double outer, double cap, const std::function<double(const double[3])>& distance,
        bool fold = true, int n = kN) {
    volume->SetDimensions(n, n, n);
    // The shell's cell size is extent / dimension: spacing n / (n - 1) makes it one unit.
    const double spacing = static_cast<double>(n) / (n - 1);
    volume->SetSpacing(spacing, spacing, spacing);
    volume->SetOrigin(0, 0, 0);
    volume->AllocateScalars(VTK_DOUBLE, 1);
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double c[3] = {i + 0.5, j + 0.5, k + 0.5};
          Value(i, j, k) = distance(c);
        }
    object->innerOffset = inner;
    object->outerOffset = outer;
    object->capDistance = cap;
    object->SetShellVolume(volume);
    const double m = (inner + outer) / 2;
    if (fold)
      for (double& v : Values())
        if (v <= m) v = 2 * m - v;
  }

  int n() const { return volume->GetDimensions()[0]; }
  double& Value(int i, int j, int k) {
    return *static_cast<double*>(volume->GetScalarPointer(i, j, k));
  }
  struct Span {
    double* b;
    double* e;
    double* begin() const { return b; }
    double* end() const { return e; }
  };
  Span Values() {
    auto* p = static_cast<double*>(volume->GetScalarPointer());
    return {p, p + volume->GetNumberOfPoints()};
  }
  std::vector<double> Snapshot() {
    const Span s = Values();
    return {s.begin(), s.end()};
  }
};

// Every (i, j, k) of an n^3 volume.
void ForEachVoxel(int n, const std::function<void(int, int, int)>& visit) {
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) visit(i, j, k);
}

size_t Index(int n, int i, int j, int k) { return static_cast<size_t>(i + n * (j + n * k)); }

// Inside the index box b (imin, imax, jmin, jmax, kmin, kmax).
bool InBox(const int b[6], int i, int j, int k) {
  return i >= b[0] && i <= b[1] && j >= b[2] && j <= b[3] && k >= b[4] && k <= b[5];
}

class ShellVoxelToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetViewServices(&services); }
  void TearDown() override { SetViewServices(nullptr); }
  FakeServices services;
};

// ---- cylinder cut ---------------------------------------------------------------------------------

TEST_F(ShellVoxelToolsTest, CylinderCutEmptiesTheCylinderWithItsDepthCappedAndNothingElse) {
  constexpr double kInner = 1, kOuter = 4, kCap = 6, kMaterial = 3, kRadius = 3;
  struct Case {
    const char* what;
    double P[3];
    double d[3];
  };
  const Case cases[] = {
      {"start inside, along z", {12.5, 12.5, 16}, {0, 0, 1}},
      {"start above the volume", {12.5, 12.5, 40}, {0, 0, 5}},
      {"start beside the volume", {-9, 11, 12.5}, {-1, 0, 0}},
      {"oblique", {14, 10, 18}, {1, -1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shell shell(kInner, kOuter, kCap, [](const double[3]) { return kMaterial; }, false);
    const std::vector<double> before = shell.Snapshot();
    double d[3] = {c.d[0], c.d[1], c.d[2]};
    shell.object->CutCylinder(c.P, d, kRadius);
    double unit[3] = {c.d[0], c.d[1], c.d[2]};
    vtkMath::Normalize(unit);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(d[a], unit[a], 1e-12);
    int inside = 0;
    ForEachVoxel(kN, [&](int i, int j, int k) {
      const double e[3] = {i + 0.5, j + 0.5, k + 0.5};
      const double r[3] = {e[0] - c.P[0], e[1] - c.P[1], e[2] - c.P[2]};
      const double along = -vtkMath::Dot(r, unit);  // how far behind the start point
      const double foot[3] = {r[0] + along * unit[0], r[1] + along * unit[1], r[2] + along * unit[2]};
      const double depth = std::min(along, kRadius - vtkMath::Norm(foot));
      const double value = shell.Value(i, j, k), old = before[Index(kN, i, j, k)];
      if (depth > 1e-9) {
        ++inside;
        ASSERT_NEAR(value, std::min(kOuter + depth, kCap), 1e-9) << i << " " << j << " " << k;
      } else if (depth < -(kOuter - kMaterial)) {
        ASSERT_EQ(value, old) << i << " " << j << " " << k;
      } else {
        ASSERT_LE(value, kOuter + 1e-9);  // the wall's neighbourhood stays material
      }
    });
    EXPECT_GT(inside, 100);
  }
}

TEST_F(ShellVoxelToolsTest, CylinderWhollyOutsideOrOnABadShellChangesNothing) {
  Shell shell(1, 4, 6, [](const double[3]) { return 3.0; }, false);
  const std::vector<double> before = shell.Snapshot();
  const double P[3] = {-20, -20, 12};
  double d[3] = {0, 0, 1};
  shell.object->CutCylinder(P, d, 2);
  double zero[3] = {0, 0, 0};
  const double inside[3] = {12, 12, 12};
  shell.object->CutCylinder(inside, zero, 2);
  EXPECT_EQ(shell.Snapshot(), before);

  // No volume, an empty volume: nothing to do, no crash.
  auto bare = meshtest::Object(meshtest::Cube(1));
  double up[3] = {0, 0, 1};
  bare->CutCylinder(inside, up, 2);
  bare->AddSleeveSupport(inside, up, 4, 1, 0);
  bare->SetShellVolume(vtkSmartPointer<vtkImageData>::New());
  bare->CutCylinder(inside, up, 2);
}

// ---- sleeve support -------------------------------------------------------------------------------

// A scan below the plane z = 2: clearance up to z = 3, shell from 3 to 5, capped empty space above.
constexpr double kSupportInner = 1, kSupportOuter = 3, kSupportCap = 5;
double PlaneDistance(const double c[3]) { return std::clamp(c[2] - 2, -kSupportCap, kSupportCap); }

TEST_F(ShellVoxelToolsTest, SleeveSupportFillsDownToTheClearanceAndStopsThere) {
  Shell shell(kSupportInner, kSupportOuter, kSupportCap, PlaneDistance);
  services.shell = shell.object.get();
  // Values the support must never reach: in the clearance below the first ray stop.
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < kN; ++j)
      for (int i = 0; i < kN; ++i) shell.Value(i, j, k) = 7;
  const std::vector<double> before = shell.Snapshot();

  const double P[3] = {12.5, 12.5, 23.5};
  double d[3] = {0, 0, -3};
  shell.object->AddSleeveSupport(P, d, 24, 2, 0);
  EXPECT_DOUBLE_EQ(d[2], -1.0);

  for (int k = 3; k < 23; ++k) {
    SCOPED_TRACE(k);
    EXPECT_LE(shell.Value(12, 12, k), kSupportOuter);  // solid along the axis
    EXPECT_GE(shell.Value(12, 12, k), 2.0);             // and folded
  }
  ForEachVoxel(kN, [&](int i, int j, int k) {
    const double radial = std::hypot(i + 0.5 - P[0], j + 0.5 - P[1]);
    if (k < 2 || radial > 5) {
      ASSERT_EQ(shell.Value(i, j, k), before[Index(kN, i, j, k)]) << i << " " << j << " " << k;
    }
  });
}

TEST_F(ShellVoxelToolsTest, SleeveSupportStartingInTheClearanceAddsNothing) {
  Shell shell(kSupportInner, kSupportOuter, kSupportCap, PlaneDistance);
  // Marked values in the clearance; a support ray that did not stop would fold them back.
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < kN; ++j)
      for (int i = 0; i < kN; ++i) shell.Value(i, j, k) = 7;
  const std::vector<double> before = shell.Snapshot();
  const double P[3] = {12.5, 12.5, 1};
  double d[3] = {0, 0, -1};
  shell.object->AddSleeveSupport(P, d, 2, 2, 0);
  // Inside the wall ring that the smoothing passes walk, nothing changed anywhere along the axis.
  ForEachVoxel(kN, [&](int i, int j, int k) {
    if (std::hypot(i + 0.5 - P[0], j + 0.5 - P[1]) <= 1) {
      ASSERT_EQ(shell.Value(i, j, k), before[Index(kN, i, j, k)]) << i << " " << j << " " << k;
    }
  });
}

TEST_F(ShellVoxelToolsTest, PinSupportWidensAlongItsAxis) {
  // The widest change in a low and in a high slice of the support.
  auto reach = [](int isPin, int k) {
    Shell shell(kSupportInner, kSupportOuter, kSupportCap, PlaneDistance);
    const std::vector<double> before = shell.Snapshot();
    const double P[3] = {12.5, 12.5, 23.5};
    double d[3] = {0, 0, -1};
    shell.object->AddSleeveSupport(P, d, 18, 2, isPin);
    double widest = 0;
    for (int j = 0; j < kN; ++j)
      for (int i = 0; i < kN; ++i)
        if (shell.Value(i, j, k) != before[Index(kN, i, j, k)])
          widest = std::max(widest, std::hypot(i + 0.5 - P[0], j + 0.5 - P[1]));
    return widest;
  };
  const double cylinderLow = reach(0, 8), cylinderHigh = reach(0, 22);
  const double pinLow = reach(1, 8), pinHigh = reach(1, 22);
  EXPECT_NEAR(cylinderLow, cylinderHigh, 1e-9);
  EXPECT_GT(pinLow, cylinderLow + 1);
  EXPECT_GT(pinLow, pinHigh + 1);
}

// ---- handle merge ---------------------------------------------------------------------------------

double BoxDistance(const double c[3], const double centre[3], double half) {
  double outside = 0, inside = -1e300;
  for (int a = 0; a < 3; ++a) {
    const double q = std::fabs(c[a] - centre[a]) - half;
    outside += std::max(q, 0.0) * std::max(q, 0.0);
    inside = std::max(inside, q);
  }
  return outside > 0 ? std::sqrt(outside) : inside;
}

TEST_F(ShellVoxelToolsTest, HandleMergeLowersValuesAroundThePlacedHandleOnly) {
  constexpr double kInner = 1, kOuter = 4, kCap = 8, kEmpty = 8;
  Shell shell(kInner, kOuter, kCap, [](const double[3]) { return kEmpty; }, false);
  // The shell sits 5 units along x in the world, the handle at world (17.5, 12, 12): in the
  // shell's space the handle is centred at (12.5, 12, 12).
  const double shellPosition[3] = {5, 0, 0};
  shell.object->SetPosition(shellPosition);
  // Its faces share no points, as read from STL.
  auto handle = meshtest::Object(meshtest::Cube(6), 17.5, 12, 12);
  const std::vector<double> before = shell.Snapshot();
  shell.object->MergeHandleIntoShell(handle.get(), 0);

  // The merge walks trunc(9.5) - 2 .. trunc(15.5) + 2 along each axis and nothing beyond.
  const int box[6] = {7, 17, 7, 17, 7, 17};
  const double centre[3] = {12.5, 12, 12};
  ForEachVoxel(kN, [&](int i, int j, int k) {
    const double e[3] = {i + 0.5, j + 0.5, k + 0.5};
    const double distance = BoxDistance(e, centre, 3);
    const double value = shell.Value(i, j, k), old = before[Index(kN, i, j, k)];
    if (!InBox(box, i, j, k) || distance > kCap - kOuter + 1e-6) {
      ASSERT_EQ(value, old) << i << " " << j << " " << k;
    } else if (distance < -1e-6) {
      ASSERT_NEAR(value, std::max(distance + kOuter, (kInner + kOuter) / 2), 1e-6) << i << " " << j << " " << k;
    } else if (distance > 1e-6) {
      ASSERT_NEAR(value, distance + kOuter, 1e-6) << i << " " << j << " " << k;
    }
  });
}

TEST_F(ShellVoxelToolsTest, HandleMergeLeavesLowerValuesAndIgnoresBadHandles) {
  Shell shell(1, 4, 8, [](const double[3]) { return 2.5; }, false);
  const std::vector<double> before = shell.Snapshot();
  auto inside = meshtest::Object(meshtest::Cube(6), 12, 12, 12);
  auto meshless = std::make_unique<TImplantVTK>(nullptr);
  shell.object->MergeHandleIntoShell(inside.get(), 0);
  shell.object->MergeHandleIntoShell(meshless.get(), 0);
  shell.object->MergeHandleIntoShell(nullptr, 0);
  shell.object->MergeHandleIntoShell(shell.object.get(), 0);
  EXPECT_EQ(shell.Snapshot(), before);
}

}  // namespace
