// The voxel edits of a guide or tray shell: sleeve supports, cylinder and slot cuts, smoothing
// around a tool point, the working copy, and fusing a handle mesh into the shell.  The shells are
// synthetic distance fields with one model unit per voxel (voxel i centred at i + 0.5).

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

bool InRegion(const TPolyObjectVTK::TEditedRegion& region, int i, int j, int k) {
  const int* b = region.indexBounds;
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

    const TPolyObjectVTK::TEditedRegion& region = shell.object->editedRegion;
    for (int a = 0; a < 3; ++a)
      EXPECT_DOUBLE_EQ(region.bounds[2 * a], region.indexBounds[2 * a]);  // min 0, one unit per cell
    int inside = 0;
    ForEachVoxel(kN, [&](int i, int j, int k) {
      const double e[3] = {i + 0.5, j + 0.5, k + 0.5};
      const double r[3] = {e[0] - c.P[0], e[1] - c.P[1], e[2] - c.P[2]};
      const double along = -vtkMath::Dot(r, unit);  // how far behind the start point
      const double foot[3] = {r[0] + along * unit[0], r[1] + along * unit[1], r[2] + along * unit[2]};
      const double depth = std::min(along, kRadius - vtkMath::Norm(foot));
      const double value = shell.Value(i, j, k), old = before[Index(kN, i, j, k)];
      if (value != old) {
        ASSERT_TRUE(InRegion(region, i, j, k)) << i << " " << j << " " << k;
      }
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
  const double u[3] = {1, 0, 0};
  bare->CutBox(inside, up, u, 2, 2, 2);
  bare->AddSleeveSupport(inside, up, 4, 1, 0);
  bare->SetShellVolume(vtkSmartPointer<vtkImageData>::New());
  bare->CutCylinder(inside, up, 2);
  bare->SmoothShellRegion(inside, 3, 50);
  bare->SaveWorkingDistances();
  bare->RestoreWorkingDistances();
  EXPECT_FALSE(bare->HasWorkingDistances());
}

// ---- slot cut -------------------------------------------------------------------------------------

TEST_F(ShellVoxelToolsTest, SlotCutEmptiesThePrismBeyondItsBase) {
  constexpr double kOuter = 4, kCap = 6, kMaterial = 3;
  constexpr double kDepth = 4, kWidth = 8, kLength = 12;
  Shell shell(1, kOuter, kCap, [](const double[3]) { return kMaterial; }, false);
  const std::vector<double> before = shell.Snapshot();
  const double P[3] = {12, 12, 12};
  double d[3] = {0, 0, 2};
  const double u[3] = {1, 0, 0};
  shell.object->CutBox(P, d, u, kDepth, kWidth, kLength);
  EXPECT_DOUBLE_EQ(d[2], 1.0);

  // The prism: beyond the base z = 8, |x - 12| <= length / 4, |y - 12| <= width / 4; sampled up to
  // twice the depth beyond its base.
  const TPolyObjectVTK::TEditedRegion& region = shell.object->editedRegion;
  int emptied = 0;
  ForEachVoxel(kN, [&](int i, int j, int k) {
    const double e[3] = {i + 0.5, j + 0.5, k + 0.5};
    const double beyond = e[2] - 8;
    const double side = std::min(kLength / 4 - std::fabs(e[0] - 12), kWidth / 4 - std::fabs(e[1] - 12));
    const double value = shell.Value(i, j, k), old = before[Index(kN, i, j, k)];
    if (value != old) {
      ASSERT_TRUE(InRegion(region, i, j, k)) << i << " " << j << " " << k;
    }
    if (beyond > 0 && beyond < 2 * kDepth && side > 0) {
      ++emptied;
      ASSERT_NEAR(value, std::min(kOuter + std::min(beyond, side), kCap), 1e-9) << i << " " << j << " " << k;
    }
    if (side < -1 || beyond < -1) {
      ASSERT_EQ(value, old) << i << " " << j << " " << k;
    }
  });
  EXPECT_EQ(emptied, 6 * 4 * 8);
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

// ---- smoothing ------------------------------------------------------------------------------------

// A checkerboard of +-1 about the base value: every smoothing pass visibly changes it.
Shell Checkerboard(double base, double amplitude) {
  return Shell(1, 4, 8, [base, amplitude](const double c[3]) {
    const int parity = static_cast<int>(c[0]) + static_cast<int>(c[1]) + static_cast<int>(c[2]);
    return base + (parity % 2 ? amplitude : -amplitude);
  }, false);
}

TEST_F(ShellVoxelToolsTest, SmoothingPassesFollowTheStrengthInTens) {
  const double centre[3] = {12.5, 12.5, 12.5};
  auto smoothed = [&](int strength) {
    Shell shell = Checkerboard(5, 1);
    shell.object->SmoothShellRegion(centre, 6, strength);
    return shell.Snapshot();
  };
  const std::vector<double> original = Checkerboard(5, 1).Snapshot();
  struct Case {
    int a, b;
    bool same;
  };
  const Case cases[] = {{5, 10, true},   {0, 10, true},    {50, 59, true},   {50, 60, false},
                        {100, 109, true}, {100, 90, false}, {10, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    const std::vector<double> a = smoothed(c.a), b = smoothed(c.b);
    EXPECT_NE(a, original);
    EXPECT_EQ(a == b, c.same);
  }
}

TEST_F(ShellVoxelToolsTest, SmoothingKeepsTheBoxFacesAndEverythingOutside) {
  Shell shell = Checkerboard(5, 1);
  const std::vector<double> before = shell.Snapshot();
  const double centre[3] = {12.5, 12.5, 12.5};
  constexpr double kRadius = 8;  // half box ceil(9.6) = 10: box 2 .. 22, all within the first pass
  shell.object->SmoothShellRegion(centre, kRadius, 30);
  const int* b = shell.object->editedRegion.indexBounds;
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(b[2 * a], 2);
    EXPECT_EQ(b[2 * a + 1], 22);
  }
  int changed = 0;
  ForEachVoxel(kN, [&](int i, int j, int k) {
    const bool interior = i > 2 && i < 21 && j > 2 && j < 21 && k > 2 && k < 21;
    const double dx = i + 0.5 - centre[0], dy = j + 0.5 - centre[1], dz = k + 0.5 - centre[2];
    const bool near = std::sqrt(dx * dx + dy * dy + dz * dz) <= kRadius - 1;
    const double value = shell.Value(i, j, k), old = before[Index(kN, i, j, k)];
    if (!interior) {
      ASSERT_EQ(value, old) << i << " " << j << " " << k;
    }
    if (near) {
      ++changed;
      ASSERT_NE(value, old) << i << " " << j << " " << k;
    }
  });
  EXPECT_GT(changed, 1000);

  // A box wholly outside the volume changes nothing, not even the region.
  const std::vector<double> after = shell.Snapshot();
  const double away[3] = {-40, 12, 12};
  shell.object->SmoothShellRegion(away, 3, 50);
  EXPECT_EQ(shell.Snapshot(), after);
  EXPECT_EQ(shell.object->editedRegion.indexBounds[1], 22);
}

TEST_F(ShellVoxelToolsTest, UndercutLayoutKeepsSmoothedValuesInTheClearanceBand) {
  constexpr double kInner = 1;
  const double centre[3] = {12.5, 12.5, 12.5};
  for (int layout : {27, 28}) {
    SCOPED_TRACE(layout);
    services.layout = layout;
    // Far outside the band, and curved so that smoothing changes it.
    Shell shell(kInner, 4, 8, [](const double c[3]) { return kInner + 0.5 * (c[0] - 12.5) * (c[0] - 12.5); },
                false);
    const std::vector<double> before = shell.Snapshot();
    shell.object->SmoothShellRegion(centre, 5, 100);
    bool outsideBand = false;
    ForEachVoxel(kN, [&](int i, int j, int k) {
      const double value = shell.Value(i, j, k);
      if (value == before[Index(kN, i, j, k)]) return;
      if (std::fabs(value - kInner) > 1.505 + 1e-12) outsideBand = true;
    });
    EXPECT_EQ(outsideBand, layout != 27);
  }
}

// ---- working copy ---------------------------------------------------------------------------------

TEST_F(ShellVoxelToolsTest, WorkingCopyRestoresThePreviewAndRefusesAnotherSize) {
  Shell shell(1, 4, 6, [](const double c[3]) { return c[2]; });
  shell.object->SaveWorkingDistances();
  const std::vector<double> saved = shell.Snapshot();
  const double P[3] = {12, 12, 12};
  double d[3] = {0, 0, 1};
  shell.object->CutCylinder(P, d, 3);
  ASSERT_NE(shell.Snapshot(), saved);
  shell.object->RestoreWorkingDistances();
  EXPECT_EQ(shell.Snapshot(), saved);
  EXPECT_EQ(shell.object->GetWorkingDistances(), saved);

  // The volume is generated again at another size: the old copy cannot go back into it.
  shell.volume->SetDimensions(10, 10, 10);
  shell.volume->AllocateScalars(VTK_DOUBLE, 1);
  for (double& v : shell.Values()) v = -1;
  shell.object->RestoreWorkingDistances();
  for (double v : shell.Values()) ASSERT_EQ(v, -1);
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

  const int* b = shell.object->editedRegion.indexBounds;
  const int expected[6] = {7, 17, 7, 17, 7, 17};  // trunc(9.5) - 2 .. trunc(15.5) + 2 and so on
  for (int a = 0; a < 6; ++a) EXPECT_EQ(b[a], expected[a]) << a;
  const double centre[3] = {12.5, 12, 12};
  ForEachVoxel(kN, [&](int i, int j, int k) {
    const double e[3] = {i + 0.5, j + 0.5, k + 0.5};
    const double distance = BoxDistance(e, centre, 3);
    const double value = shell.Value(i, j, k), old = before[Index(kN, i, j, k)];
    if (!InRegion(shell.object->editedRegion, i, j, k) || distance > kCap - kOuter + 1e-6) {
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
