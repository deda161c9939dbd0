// The sculpting cut through the volume (SculptCut, TPolygon::CutVolume) on a small volume seen by
// a render window with a set camera, against a direct computation on every voxel:
//  - axis-aligned views (exact): the ray of pixel (x, y) samples the world point under display
//    (x, H - y).  A voxel is cut when the screen rectangle its footprint (model box [i, i + 1) x
//    ... scaled by the spacing) projects to holds the sample point of a selected pixel, or when
//    that holds for its lower neighbour in one of the two screen-plane axes (a pixel's ray is one
//    voxel thick: it also takes the next voxel on the positive side).  The views place every
//    sample point a quarter pixel away from any voxel boundary, so rounding cannot decide;
//  - an oblique view (band): a voxel whose centre lies well inside the selected disc (its
//    distance from the view axis, in model units, at most the disc radius less 4 units) is cut,
//    one well outside it (at least the radius plus 4 units) is kept; the band covers the
//    truncation along oblique rays, the voxel's own extent and the ray thickness.

#include "FakePlannerServices.h"
#include "PlannerGlobals.h"
#include "SculptCut.h"
#include "TPolygon.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSculptSurface.h"
#include "TestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Unit(const Vec& a) {
  const double n = std::sqrt(Dot(a, a));
  return {a[0] / n, a[1] / n, a[2] / n};
}

// 24 x 20 x 10 voxels of 0.5 x 0.5 x 1.0 mm: model x = i, y = j, z = 2 k.  Every voxel holds a
// value above the volume's lowest value, so a cut voxel is recognised by that value.
class CutVolume {
 public:
  static constexpr int kDims[3] = {24, 20, 10};
  static constexpr double kSpacing[3] = {0.5, 0.5, 1.0};
  static constexpr short kLow = -2000;

  CutVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = static_cast<short>((i * 37) % 3000);
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation,
                                        positions.data(), 500, 2000);
    volume->SetScalarRange(kLow, 3000);
    original = voxels;
  }

  TRawData& Get() { return *volume; }
  bool IsCut(int i, int j, int k) const { return volume->GetVoxel(i, j, k) == kLow; }
  bool Unchanged() const { return voxels == original; }
  int CutCount() const { return static_cast<int>(std::count(voxels.begin(), voxels.end(), kLow)); }
  // The model-coordinate box of voxel (i, j, k).
  static void Footprint(int i, int j, int k, Vec& low, Vec& high) {
    const int index[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) {
      low[a] = index[a] * kSpacing[a] / 0.5;
      high[a] = (index[a] + 1) * kSpacing[a] / 0.5;
    }
  }

 private:
  std::vector<short> voxels;
  std::vector<short> original;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

// A parallel view: the camera looks along `look` at `focal`, one pixel is `pixel` model units.
struct ViewSetup {
  int width, height;
  Vec focal, look, up;
  double pixel;
};

// The render window of the 3D view, without a VTK window, and the screen axes VTK derives from the
// camera (right = look x up, the orthogonal up = right x look).
class View {
 public:
  explicit View(const ViewSetup& s) : setup(s) {
    vltest::App();
    window.SetWindowSize(s.width, s.height);
    vtkCamera* camera = window.GetRenderer()->GetActiveCamera();
    camera->ParallelProjectionOn();
    const Vec look = Unit(s.look);
    camera->SetFocalPoint(s.focal.data());
    camera->SetPosition(s.focal[0] - 300 * look[0], s.focal[1] - 300 * look[1],
                        s.focal[2] - 300 * look[2]);
    camera->SetViewUp(s.up.data());
    camera->SetParallelScale(s.height * s.pixel / 2);
    camera->SetClippingRange(1, 1000);
    right = Unit(Cross(look, s.up));
    screenUp = Cross(right, look);
    axis = look;
  }

  // Display position (y upward, pixels) of a model point.
  std::array<double, 2> Display(const Vec& m) const {
    const Vec d = {m[0] - setup.focal[0], m[1] - setup.focal[1], m[2] - setup.focal[2]};
    return {setup.width / 2.0 + Dot(d, right) / setup.pixel,
            setup.height / 2.0 + Dot(d, screenUp) / setup.pixel};
  }
  // Distance of a model point from the view axis through the focal point (model units).
  double AxisDistance(const Vec& m) const {
    const Vec d = {m[0] - setup.focal[0], m[1] - setup.focal[1], m[2] - setup.focal[2]};
    const double along = Dot(d, axis);
    return std::sqrt(std::max(0.0, Dot(d, d) - along * along));
  }

  ViewSetup setup;
  TRenderWindow window;
  Vec right{}, screenUp{}, axis{};
};

// Looking down -z (screen x = model x, screen up = model y) and along +x (screen x = -y, up = z).
// Sample points fall on quarter units; voxel boundaries lie on whole units (x, y) and even ones
// (z).
const ViewSetup kDownZ = {60, 52, {12.25, 10.25, 10}, {0, 0, -1}, {0, 1, 0}, 0.5};
const ViewSetup kAlongX = {52, 48, {12, 10.25, 10.25}, {1, 0, 0}, {0, 0, 1}, 0.5};

using Predicate = std::function<bool(int, int)>;

Predicate Rectangle(int x0, int y0, int x1, int y1) {
  return [=](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
Predicate Disc(double cx, double cy, double r) {
  return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// The voxels (i, j, k) the direct computation cuts in an axis-aligned view: footprint hits, then
// the lower neighbour rule along the two screen-plane axes.
std::vector<char> ExpectedAxisAlignedCut(const View& view, const Predicate& selected, int axis) {
  const int* d = CutVolume::kDims;
  std::vector<char> hit(static_cast<size_t>(d[0]) * d[1] * d[2], 0);
  const auto at = [&](int i, int j, int k) -> char& {
    return hit[i + d[0] * (j + d[1] * static_cast<size_t>(k))];
  };
  for (int k = 0; k < d[2]; ++k)
    for (int j = 0; j < d[1]; ++j)
      for (int i = 0; i < d[0]; ++i) {
        Vec low, high;
        CutVolume::Footprint(i, j, k, low, high);
        const auto a = view.Display(low);
        const auto b = view.Display(high);
        const double x0 = std::min(a[0], b[0]), x1 = std::max(a[0], b[0]);
        const double y0 = std::min(a[1], b[1]), y1 = std::max(a[1], b[1]);
        for (int x = static_cast<int>(std::ceil(x0)); x < x1 && !at(i, j, k); ++x)
          for (int yd = static_cast<int>(std::ceil(y0)); yd < y1; ++yd) {
            const int y = view.setup.height - yd;  // Qt rows count downward
            if (x >= 0 && x < view.setup.width && y >= 0 && y < view.setup.height &&
                selected(x, y)) {
              at(i, j, k) = 1;
              break;
            }
          }
      }
  int u = axis == 0 ? 1 : 0;
  int v = axis == 2 ? 1 : 2;
  std::vector<char> cut = hit;
  for (int k = 0; k < d[2]; ++k)
    for (int j = 0; j < d[1]; ++j)
      for (int i = 0; i < d[0]; ++i) {
        int index[3] = {i, j, k};
        for (const int other : {u, v}) {
          if (index[other] == 0) continue;
          --index[other];
          if (at(index[0], index[1], index[2]))
            cut[i + d[0] * (j + d[1] * static_cast<size_t>(k))] = 1;
          ++index[other];
        }
      }
  return cut;
}

struct AlignedCase {
  const char* name;
  const ViewSetup* view;
  int axis;
  Predicate selected;
};

TEST(SculptCut, AxisAlignedViewsCutExactlyTheProjectedVoxels) {
  const std::vector<AlignedCase> cases = {
      {"down z, rectangle", &kDownZ, 2, Rectangle(10, 8, 41, 30)},
      {"down z, disc", &kDownZ, 2, Disc(28, 25, 11)},
      {"down z, inverted disc", &kDownZ, 2, [](int x, int y) { return !Disc(28, 25, 11)(x, y); }},
      {"along x, disc", &kAlongX, 0, Disc(30, 20, 9.5)},
      {"along x, rectangle at the edge", &kAlongX, 0, Rectangle(0, 30, 20, 48)},
  };
  for (const AlignedCase& c : cases) {
    SCOPED_TRACE(c.name);
    CutVolume volume;
    View view(*c.view);
    ASSERT_EQ(SculptCut(volume.Get(), view.window, c.selected), SculptCutResult::kCut);
    const std::vector<char> expected = ExpectedAxisAlignedCut(view, c.selected, c.axis);
    int mismatches = 0, cut = 0;
    const int* d = CutVolume::kDims;
    for (int k = 0; k < d[2]; ++k)
      for (int j = 0; j < d[1]; ++j)
        for (int i = 0; i < d[0]; ++i) {
          const bool want = expected[i + d[0] * (j + d[1] * static_cast<size_t>(k))] != 0;
          cut += want ? 1 : 0;
          if (volume.IsCut(i, j, k) != want && ++mismatches <= 5) {
            ADD_FAILURE() << "voxel " << i << "," << j << "," << k << (want ? " kept" : " cut");
          }
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(cut, 100);
    EXPECT_LT(cut, d[0] * d[1] * d[2]);
    EXPECT_EQ(volume.Get().IsModified(), 1);
    EXPECT_FALSE(volume.Get().HasSculptMask());
  }
}

// An oblique view through the middle of the volume: a disc on the screen cuts a tilted cylinder.
const ViewSetup kOblique = {120,         100, {12.03, 10.07, 9.91}, {0.45, -0.35, -0.82},
                            {0.1, 1, 0}, 0.25};

TEST(SculptCut, ObliqueViewCutsTheCylinderUnderTheDisc) {
  CutVolume volume;
  View view(kOblique);
  const double radius = 32;  // pixels: 8 model units
  ASSERT_EQ(SculptCut(volume.Get(), view.window, Disc(60, 50, radius)), SculptCutResult::kCut);
  const double r = radius * kOblique.pixel;
  const double band = 4;
  int inner = 0, outer = 0;
  const int* d = CutVolume::kDims;
  for (int k = 0; k < d[2]; ++k)
    for (int j = 0; j < d[1]; ++j)
      for (int i = 0; i < d[0]; ++i) {
        Vec low, high;
        CutVolume::Footprint(i, j, k, low, high);
        const Vec centre = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
        const double distance = view.AxisDistance(centre);
        if (distance <= r - band) {
          ++inner;
          EXPECT_TRUE(volume.IsCut(i, j, k)) << i << "," << j << "," << k;
        } else if (distance >= r + band) {
          ++outer;
          EXPECT_FALSE(volume.IsCut(i, j, k)) << i << "," << j << "," << k;
        }
      }
  EXPECT_GT(inner, 200);
  EXPECT_GT(outer, 200);
}

// One selected pixel cuts one ray through the whole depth, as thick as the pixel's world length
// rounded up: thickness 1 takes (u, v), (u + 1, v), (u, v + 1); 2 the 3 x 3 block; 3 the 4 x 4
// block.
TEST(SculptCut, SinglePixelCutsOneRayOfTheGivenThickness) {
  struct Case {
    double pixel;
    std::vector<std::array<int, 2>> columns;  // (i, j) cut through every k
  };
  const auto block = [](int n) {
    std::vector<std::array<int, 2>> c;
    for (int b = 0; b < n; ++b)
      for (int a = 0; a < n; ++a) c.push_back({10 + a, 8 + b});
    return c;
  };
  const Case cases[] = {{0.5, {{10, 8}, {11, 8}, {10, 9}}}, {1.6, block(3)}, {2.6, block(4)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel);
    CutVolume volume;
    ViewSetup setup = {40, 30, {10.3, 8.3, 10}, {0, 0, -1}, {0, 1, 0}, c.pixel};
    View view(setup);
    // Pixel (20, 15) samples display (20, 15): the focal point, voxel (10, 8).
    ASSERT_EQ(SculptCut(volume.Get(), view.window, [](int x, int y) { return x == 20 && y == 15; }),
              SculptCutResult::kCut);
    for (const auto& column : c.columns) {
      for (int k = 0; k < CutVolume::kDims[2]; ++k)
        EXPECT_TRUE(volume.IsCut(column[0], column[1], k));
    }
    EXPECT_EQ(volume.CutCount(), static_cast<int>(c.columns.size()) * CutVolume::kDims[2]);
  }
}

TEST(SculptCut, NothingSelectedLeavesTheVolumeAndNoMaskIsNeeded) {
  CutVolume volume;
  View view(kDownZ);
  vltest::MessageRecorder recorder;
  EXPECT_EQ(SculptCut(volume.Get(), view.window, [](int, int) { return false; }),
            SculptCutResult::kNothingSelected);
  EXPECT_TRUE(volume.Unchanged());
  EXPECT_EQ(volume.Get().IsModified(), 0);
  EXPECT_FALSE(volume.Get().HasSculptMask());
  EXPECT_TRUE(recorder.Messages().empty());

  // The cut writes the voxels straight away: it needs no mask, so refused allocations of the
  // volume's size do not stop it, and no warning comes.
  volume.Get().SetAllocationGuard([](std::size_t) { return false; });
  EXPECT_EQ(SculptCut(volume.Get(), view.window, [](int, int) { return true; }),
            SculptCutResult::kCut);
  EXPECT_FALSE(volume.Unchanged());
  EXPECT_EQ(volume.Get().IsModified(), 1);
  EXPECT_FALSE(volume.Get().HasSculptMask());
  EXPECT_TRUE(recorder.Messages().empty());
}

// ---- on worker threads --------------------------------------------------------------------------

// A plane across the volume (model x = planeX) as the surface that limits the rays.
class PlaneSurface : public TSculptSurface {
 public:
  explicit PlaneSurface(const Vec& cameraPosition) : camera(cameraPosition) {}
  bool PrepareThreads(int count) override {
    threads = count;
    return true;
  }
  bool IntersectSegment(const double from[3], const double to[3], double& t,
                        int thread) const override {
    t = 0;
    if (thread < 0 || thread >= threads || from[0] == to[0]) return false;
    const double h = (planeX - from[0]) / (to[0] - from[0]);
    if (!(h >= 0 && h <= 1)) return false;
    t = h;
    return true;
  }
  void GetCameraPosition(double out[3]) const override {
    std::copy(camera.begin(), camera.end(), out);
  }

  double planeX = 9.3;
  int threads = 0;
  Vec camera;
};

// Oblique views whose rays run mostly along voxel y and along voxel z (kOblique: along x), all
// with pixels smaller than half a voxel (the cut decides each voxel once), and one whose pixels
// are nearly a voxel wide but still give one-voxel rays (the cut walks the rays).
const ViewSetup kObliqueAlongY = {120, 100, {11.96, 9.93, 10.04}, {0.3, -0.85, 0.35},
                                  {0, 0, 1},   0.3};
const ViewSetup kObliqueAlongZ = {120, 100, {12.05, 10.02, 9.97}, {0.2, 0.25, -0.95},
                                  {0, 1, 0},   0.3};
const ViewSetup kObliqueCoarse = {120, 100, {12.03, 10.07, 9.91}, {0.45, -0.35, -0.82},
                                  {0.1, 1, 0}, 0.8};

// The cut on several workers marks exactly what one ray per selected pixel, each through the world
// point its own display-to-world conversion gives, marks (also with a surface limiting the rays).
TEST(SculptCutThreads, WorkersMarkWhatOneRayPerPixelMarks) {
  const auto selected = [](int x, int y) {
    const double dx = x - 57.5, dy = y - 48.5;
    const double r2 = dx * dx + dy * dy;
    return (r2 <= 38.0 * 38.0 && r2 >= 12.0 * 12.0) || (x % 17 == 3);
  };
  const std::pair<const char*, const ViewSetup*> views[] = {{"along x", &kOblique},
                                                            {"along y", &kObliqueAlongY},
                                                            {"along z", &kObliqueAlongZ},
                                                            {"coarse", &kObliqueCoarse}};
  for (const auto& [name, setup] : views) {
    SCOPED_TRACE(name);
    for (const bool withSurface : {false, true}) {
      SCOPED_TRACE(withSurface ? "with surface" : "whole rays");
      View view(*setup);
      double position[3];
      view.window.GetCameraPosition(position);
      PlaneSurface surface({position[0], position[1], position[2]});

      // One ray per pixel, serially.
      CutVolume reference;
      TRawData& r = reference.Get();
      if (withSurface) {
        r.SetSculptObject(&surface);
        surface.PrepareThreads(1);
      }
      ASSERT_EQ(r.PrepareSculptMask(), 1);
      double o[3], p[3], direction[3], voxelDirection[3];
      view.window.DisplayToWorldPoint(0, 0, 0, o);
      view.window.DisplayToWorldPoint(1, 0, 0, p);
      const double thickness =
          std::ceil(std::sqrt((p[0] - o[0]) * (p[0] - o[0]) + (p[1] - o[1]) * (p[1] - o[1]) +
                              (p[2] - o[2]) * (p[2] - o[2])));
      view.window.GetCameraDirection(direction);
      r.ModelToVoxel(direction, voxelDirection);
      const Vec unit = Unit({voxelDirection[0], voxelDirection[1], voxelDirection[2]});
      int axis = 0;
      for (int a = 1; a < 3; ++a)
        if (std::fabs(unit[a]) > std::fabs(unit[axis])) axis = a;
      for (int x = 0; x < setup->width; ++x)
        for (int y = 0; y < setup->height; ++y) {
          if (!selected(x, y)) continue;
          double world[3], voxel[3];
          view.window.DisplayToWorldPoint(x, setup->height - y, 0, world);
          r.ModelToVoxel(world, voxel);
          r.MarkSculptRay(voxel, thickness, unit.data(), axis, std::fabs(unit[axis]), 0);
        }
      r.ApplySculptMask(false, CutVolume::kLow);
      ASSERT_GT(reference.CutCount(), 500);

      for (const int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        CutVolume volume;
        if (withSurface) volume.Get().SetSculptObject(&surface);
        ASSERT_EQ(SculptCut(volume.Get(), view.window, selected, threads), SculptCutResult::kCut);
        int differences = 0;
        for (int k = 0; k < CutVolume::kDims[2]; ++k)
          for (int j = 0; j < CutVolume::kDims[1]; ++j)
            for (int i = 0; i < CutVolume::kDims[0]; ++i)
              differences += volume.IsCut(i, j, k) != reference.IsCut(i, j, k) ? 1 : 0;
        EXPECT_EQ(differences, 0);
        if (withSurface) {
          EXPECT_EQ(surface.threads, threads);
        }
      }
    }
  }
}

// A selection test that throws on a worker: the cut stops, the mask is freed, nothing is cut.
TEST(SculptCutThreads, WorkerFailureLeavesTheVolume) {
  CutVolume volume;
  View view(kDownZ);
  EXPECT_THROW(SculptCut(
                   volume.Get(), view.window,
                   [](int x, int y) {
                     if (x == 31 && y == 7) throw std::runtime_error("selection failed");
                     return true;
                   },
                   4),
               std::runtime_error);
  EXPECT_TRUE(volume.Unchanged());
  EXPECT_FALSE(volume.Get().HasSculptMask());
  EXPECT_EQ(volume.Get().IsModified(), 0);
}

// ---- TPolygon::CutVolume ------------------------------------------------------------------------

// A sculpting polygon whose selected area is given directly.
class AreaPolygon : public TPolygon {
 public:
  Predicate area;
  bool IsInside(double x, double y) const override {
    return area(static_cast<int>(x), static_cast<int>(y));
  }
};

class PolygonCutVolume : public ::testing::Test {
 protected:
  PolygonCutVolume() : view(kDownZ) {
    vltest::App();
    previousGlobal = xRawDataGlobal;
    xRawDataGlobal = &volume.Get();
    services.renderWindow = &view.window;
    services.snapshotOnUndoStart = true;
    polygon.SetSculpting(1);
  }
  ~PolygonCutVolume() override { xRawDataGlobal = previousGlobal; }

  CutVolume volume;
  View view;
  scenetest::FakePlannerServices services;
  AreaPolygon polygon;
  TRawData* previousGlobal = nullptr;
};

TEST_F(PolygonCutVolume, CutsAsOneUndoStepThatRestoresTheVolume) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  polygon.area = Rectangle(10, 8, 41, 30);
  polygon.CutVolume();

  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the earlier one is gone too
  ASSERT_EQ(services.undoStarts.size(), 1u);
  EXPECT_EQ(services.undoStarts[0].first, &volume.Get());
  EXPECT_EQ(services.undoStarts[0].second, "Sculpting");
  ASSERT_EQ(services.undoEnds.size(), 1u);
  EXPECT_EQ(services.undoEnds[0].second, 0);
  const int undoIndex = services.undoEnds[0].first;
  EXPECT_GE(undoIndex, 0);

  const std::vector<char> expected = ExpectedAxisAlignedCut(view, polygon.area, 2);
  EXPECT_EQ(volume.CutCount(), static_cast<int>(std::count(expected.begin(), expected.end(), 1)));
  EXPECT_GT(volume.CutCount(), 0);

  // The step's snapshot brings every voxel back.
  ASSERT_EQ(volume.Get().RestoreUndoState(undoIndex), 1);
  EXPECT_TRUE(volume.Unchanged());
}

TEST_F(PolygonCutVolume, FailureIsReportedAndTheStepClosed) {
  vltest::MessageRecorder recorder;
  polygon.area = [](int x, int) -> bool {
    if (x == 5) throw std::runtime_error("outline changed");
    return true;
  };
  polygon.CutVolume();
  EXPECT_TRUE(volume.Unchanged());
  EXPECT_EQ(services.undoStarts.size(), 1u);
  EXPECT_EQ(services.undoEnds.size(), 1u);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(recorder.Messages()[0].text.startsWith("Sculpting error - CutPolygon!"));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Large allocations refused: the cut needs none (it writes the voxels straight away), so it
  // still cuts, without a warning, in its one step.
  recorder.Clear();
  volume.Get().SetAllocationGuard([](std::size_t bytes) { return bytes < 1000; });
  polygon.area = [](int, int) { return true; };
  polygon.CutVolume();
  EXPECT_FALSE(volume.Unchanged());
  EXPECT_EQ(services.undoEnds.size(), 2u);
  EXPECT_TRUE(recorder.Messages().empty());
}

}  // namespace
