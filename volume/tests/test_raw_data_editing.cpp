// TRawData voxel edits: sculpt rays and the mask, the box cut, the median and sharpen filters,
// trimming to a box, and what a failed allocation leaves behind.

#include "PlannerGlobals.h"
#include "TSculptSurface.h"
#include "VolumeTestData.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

using vltest::HostVolume;

namespace {

using Voxel = std::tuple<int, int, int>;

std::vector<double> Steps(int n, double step, double first = 0) {
  std::vector<double> z(n);
  for (int k = 0; k < n; ++k) z[k] = first + k * step;
  return z;
}

// A host volume whose voxels all differ, on isotropic or the given spacing.
HostVolume Numbered(int dx, int dy, int dz, const double sp[3] = nullptr) {
  static const double unit[3] = {1, 1, 1};
  const double* s = sp ? sp : unit;
  return HostVolume::Axial(dx, dy, Steps(dz, s[2]), s,
                           [](int i, int j, int k) { return 100 + i + 40 * j + 1600 * (k % 16); });
}

std::vector<short> Voxels(const TRawData& v) {
  return std::vector<short>(v.GetVoxelBuffer(), v.GetVoxelBuffer() + v.GetVoxelCount());
}

std::set<Voxel> MarkedVoxels(const TRawData& v) {
  std::set<Voxel> marked;
  const int* d = v.GetDims();
  for (int k = 0; k < d[2]; ++k)
    for (int j = 0; j < d[1]; ++j)
      for (int i = 0; i < d[0]; ++i)
        if (v.GetSculptMaskByte(i, j, k)) marked.insert({i, j, k});
  return marked;
}

// Every voxel of the rows along x at the (y, z) pairs.
std::set<Voxel> Rows(int dx, const std::vector<std::pair<int, int>>& yz) {
  std::set<Voxel> s;
  for (const auto& [y, z] : yz)
    for (int x = 0; x < dx; ++x) s.insert({x, y, z});
  return s;
}

// ---- sculpt rays -------------------------------------------------------------------------------

// A ray along x through (0, y, z): the rows it marks, by thickness, near the volume's edges too.
TEST(RawDataSculptRay, ThicknessAlongX) {
  HostVolume h = Numbered(7, 6, 5);
  auto v = h.Make();
  const double along[3] = {1, 0, 0};
  struct Case {
    double y, z, thickness;
    std::vector<std::pair<int, int>> rows;
  };
  const Case cases[] = {
      // The last row in y and z: no neighbour exists.
      {5, 4, 1, {{5, 4}}},
      {1, 2, 1, {{1, 2}, {2, 2}, {1, 3}}},
      // Fractions are truncated.
      {1.9, 2.7, 1, {{1, 2}, {2, 2}, {1, 3}}},
      {1, 1, 2, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
      {4, 3, 2, {{4, 3}, {5, 3}, {4, 4}, {5, 4}}},
      // Thickness 3: u .. u + 3, but below dim - 1 (y < 5, z < 4).
      {0,
       0,
       3,
       {{0, 0},
        {1, 0},
        {2, 0},
        {3, 0},
        {0, 1},
        {1, 1},
        {2, 1},
        {3, 1},
        {0, 2},
        {1, 2},
        {2, 2},
        {3, 2},
        {0, 3},
        {1, 3},
        {2, 3},
        {3, 3}}},
      {3, 2, 3, {{3, 2}, {4, 2}, {3, 3}, {4, 3}}},
      {5, 2, 3, {}},  // on the last row the block is empty
      // A ray that passes beside the volume marks nothing.
      {-0.5, 2, 1, {}},
      {6, 2, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "y " << c.y << " z " << c.z << " t " << c.thickness);
    ASSERT_EQ(v->PrepareSculptMask(), 1);
    const double p[3] = {0, c.y, c.z};
    v->MarkSculptRay(p, c.thickness, along, 0, 1.0, 0);
    EXPECT_EQ(MarkedVoxels(*v), Rows(7, c.rows));
  }
  // A dominant component at or below 1e-6 marks nothing.
  ASSERT_EQ(v->PrepareSculptMask(), 1);
  const double p[3] = {0, 1, 1};
  v->MarkSculptRay(p, 1, along, 0, 1e-6, 0);
  EXPECT_TRUE(MarkedVoxels(*v).empty());
  v->DropSculptMask();
  EXPECT_FALSE(v->HasSculptMask());
}

// Oblique rays follow their line: a diagonal in x and y, and a steep ray along z walked
// downwards through a point in the middle of the volume.
TEST(RawDataSculptRay, ObliqueLines) {
  HostVolume h = Numbered(8, 6, 10);
  auto v = h.Make();
  ASSERT_EQ(v->PrepareSculptMask(), 1);
  const double diagonal[3] = {M_SQRT1_2, M_SQRT1_2, 0};
  const double p[3] = {2, 2, 4};  // on the line x = y
  v->MarkSculptRay(p, 1, diagonal, 0, M_SQRT1_2, 0);
  std::set<Voxel> expected;
  for (int g = 0; g < 6; ++g) {
    expected.insert({g, g, 4});
    if (g < 5) expected.insert({g, g + 1, 4});
    expected.insert({g, g, 5});
  }
  EXPECT_EQ(MarkedVoxels(*v), expected);

  // Direction (-0.25, 0.5, -1): x = 1 + z / 4, y = 5 - z / 2 through (1, 5, 0).
  ASSERT_EQ(v->PrepareSculptMask(), 1);
  const double down[3] = {-0.25, 0.5, -1};
  const double q[3] = {1 + 6 / 4.0, 5 - 6 / 2.0, 6};
  v->MarkSculptRay(q, 1, down, 2, 1.0, 0);
  expected.clear();
  for (int z = 0; z < 10; ++z) {
    const int x = static_cast<int>(1 + z / 4.0);
    const double y = 5 - z / 2.0;
    if (y < 0) continue;
    const int yi = static_cast<int>(y);
    expected.insert({x, yi, z});
    if (x < 7) expected.insert({x + 1, yi, z});
    if (yi < 5) expected.insert({x, yi + 1, z});
  }
  EXPECT_EQ(MarkedVoxels(*v), expected);
  v->DropSculptMask();
}

// The marks of many rays set from several threads at once equal the marks set one by one.
TEST(RawDataSculptRayThreads, ConcurrentMarksEqualSerialOnes) {
  HostVolume h = Numbered(40, 36, 30);
  auto v = h.Make();
  double d[3] = {0.3, -0.2, 0.9};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (double& c : d) c /= len;
  // Neighbouring rays overlap, so the threads set the same bytes.
  std::vector<std::array<double, 3>> points;
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 80; ++x) points.push_back({x * 0.5, y * 0.5, 12.3});

  ASSERT_EQ(v->PrepareSculptMask(), 1);
  for (const auto& p : points) v->MarkSculptRay(p.data(), 2, d, 2, d[2], 0);
  const std::set<Voxel> serial = MarkedVoxels(*v);
  ASSERT_GT(serial.size(), 1000u);

  ASSERT_EQ(v->PrepareSculptMask(), 1);
  constexpr int kThreads = 6;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = t; i < points.size(); i += kThreads)
        v->MarkSculptRay(points[i].data(), 2, d, 2, d[2], t);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(MarkedVoxels(*v), serial);
  v->DropSculptMask();
}

// A plane x = planeX (model coordinates) as the sculpt surface, with the camera at `camera`.
class PlaneSurface : public TSculptSurface {
 public:
  double planeX = 6;
  double camera[3] = {-100, 0, 0};
  bool prepared = true;
  mutable int calls = 0;

  bool PrepareThreads(int) override { return prepared; }
  bool IntersectSegment(const double from[3], const double to[3], double& t, int) const override {
    ++calls;
    t = 0;
    if (!prepared || from[0] == to[0]) return false;
    const double h = (planeX - from[0]) / (to[0] - from[0]);
    if (h < 0 || h > 1) return false;
    t = h;
    return true;
  }
  void GetCameraPosition(double out[3]) const override { std::copy(camera, camera + 3, out); }
};

// With a sculpt object only the part of the ray beyond the surface, seen from the camera, is
// walked; a ray that misses the surface is walked whole.
TEST(RawDataSculptRay, SculptObjectLimitsTheWalk) {
  HostVolume h = Numbered(20, 4, 4);
  auto v = h.Make();
  PlaneSurface plane;
  v->SetSculptObject(&plane);
  const double along[3] = {1, 0, 0};
  const double p[3] = {3, 1, 1};

  const auto markedX = [&] {
    std::set<int> xs;
    for (const auto& [x, y, z] : MarkedVoxels(*v)) {
      if (y == 1 && z == 1) xs.insert(x);
    }
    return xs;
  };
  const auto range = [](int from, int to) {
    std::set<int> s;
    for (int x = from; x < to; ++x) s.insert(x);
    return s;
  };
  struct Case {
    double cameraX, planeX;
    std::set<int> xs;
  };
  const Case cases[] = {
      {-100, 6, range(6, 20)},   // camera before x = 0: from the surface to the far end
      {100, 6, range(0, 6)},     // camera beyond the far end: from x = 0 to the surface
      {-100, 30, range(0, 20)},  // a miss walks the whole ray
      // Between the volume's middle and its start the camera still looks from the start.
      {5, 6, range(6, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "camera " << c.cameraX << " plane " << c.planeX);
    plane.camera[0] = c.cameraX;
    plane.planeX = c.planeX;
    ASSERT_EQ(v->PrepareSculptMask(), 1);
    v->MarkSculptRay(p, 1, along, 0, 1.0, 0);
    EXPECT_EQ(markedX(), c.xs);
  }
  EXPECT_GT(plane.calls, 0);
  v->SetSculptObject(nullptr);
  v->DropSculptMask();
}

TEST(RawDataSculptMask, ApplyWritesMarkedOrUnmarkedVoxels) {
  HostVolume h = Numbered(9, 8, 7);
  for (const bool invert : {false, true}) {
    SCOPED_TRACE(invert ? "inverted" : "marked");
    auto v = h.Make();
    const std::vector<short> before = Voxels(*v);
    ASSERT_EQ(v->PrepareSculptMask(), 1);
    const double along[3] = {0, 0, 1};
    const double p[3] = {2, 3, 0};
    v->MarkSculptRay(p, 1, along, 2, 1.0, 0);
    const std::set<Voxel> marked = MarkedVoxels(*v);
    ASSERT_EQ(marked.size(), 3u * 7);
    EXPECT_EQ(v->IsModified(), 0);
    v->ApplySculptMask(invert, -1234);
    EXPECT_FALSE(v->HasSculptMask());
    EXPECT_EQ(v->IsModified(), 1);
    int written = 0;
    for (int k = 0; k < 7; ++k)
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 9; ++i) {
          const bool isMarked = marked.count({i, j, k}) > 0;
          const short old = before[i + 9 * (j + 8 * k)];
          if (isMarked != invert) {
            EXPECT_EQ(v->GetVoxel(i, j, k), -1234);
            ++written;
          } else {
            EXPECT_EQ(v->GetVoxel(i, j, k), old);  // kept exactly
          }
        }
    EXPECT_EQ(written, invert ? 9 * 8 * 7 - 21 : 21);
  }
}

// ---- box cut ----------------------------------------------------------------------------------

TEST(RawDataBoxCut, CutsOutsideTheModelBoxOfItsOwnVolume) {
  const double sp[3] = {0.5, 0.25, 0.25};  // model x = 2 * i
  HostVolume h = Numbered(10, 12, 8, sp);
  auto v = h.Make();
  // The planner's current volume is another one: the cut must leave it alone.
  HostVolume other = Numbered(10, 12, 8, sp);
  auto global = other.Make();
  TRawData* const previousGlobal = xRawDataGlobal;
  xRawDataGlobal = global.get();
  const std::vector<short> globalBefore = Voxels(*global);
  const std::vector<short> before = Voxels(*v);
  vltest::MessageRecorder recorder;

  double extent[3];
  v->GetModelExtent(extent);
  const double whole[6] = {0, extent[0], 0, extent[1], 0, extent[2]};
  ASSERT_TRUE(v->CutOutsideBox(whole));
  EXPECT_EQ(Voxels(*v), before);
  EXPECT_FALSE(v->HasSculptMask());

  // Closed ranges, given in either order: x 4..12 (i 2..6), y 3..7, z 0..5.
  const double box[6] = {12, 4, 3, 7, 0, 5};
  ASSERT_TRUE(v->CutOutsideBox(box));
  EXPECT_EQ(v->IsModified(), 1);
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 12; ++j)
      for (int i = 0; i < 10; ++i) {
        const bool inside = i >= 2 && i <= 6 && j >= 3 && j <= 7 && k <= 5;
        EXPECT_EQ(v->GetVoxel(i, j, k), inside ? before[i + 10 * (j + 12 * k)] : v->GetScalarLow())
            << i << "," << j << "," << k;
      }
  EXPECT_EQ(Voxels(*global), globalBefore);
  EXPECT_TRUE(recorder.Messages().empty());

  // A box with a value that is not a number cuts nothing.
  const std::vector<short> cut = Voxels(*v);
  const double bad[6] = {0, NAN, 0, 10, 0, 10};
  EXPECT_FALSE(v->CutOutsideBox(bad));
  EXPECT_EQ(Voxels(*v), cut);
  xRawDataGlobal = previousGlobal;
}

// ---- filters ----------------------------------------------------------------------------------

// The median over the n x n x n neighbours that exist (the border takes fewer): the two middle
// values, equal for an odd count.
std::pair<short, short> ClippedMedian(const TRawData& v, int i, int j, int k, int n) {
  const int r = n / 2;
  const int* d = v.GetDims();
  std::vector<short> values;
  for (int c = std::max(0, k - r); c <= std::min(d[2] - 1, k + r); ++c)
    for (int b = std::max(0, j - r); b <= std::min(d[1] - 1, j + r); ++b)
      for (int a = std::max(0, i - r); a <= std::min(d[0] - 1, i + r); ++a)
        values.push_back(v.GetVoxel(a, b, c));
  std::sort(values.begin(), values.end());
  return {values[(values.size() - 1) / 2], values[values.size() / 2]};
}

// Inside, the median of all n^3 values; at the border (where the count may be even) one of the
// two middle values of the neighbours that exist.
TEST(RawDataFilters, MedianOverTheNeighboursThatExist) {
  HostVolume h = HostVolume::Axial(
      9, 8, Steps(7, 1.0), std::array<double, 3>{1, 1, 1}.data(),
      [](int i, int j, int k) { return (i * 7919 + j * 104729 + k * 1299709) % 2001 - 1000; });
  for (const int n : {3, 5}) {
    SCOPED_TRACE(n);
    // Each volume filters its host's voxels in place: one host each.
    HostVolume filtered = h;
    HostVolume original = h;
    auto v = filtered.Make();
    auto copy = original.Make();
    int stateDuringFilter = -1;
    v->SetAllocationGuard([&](std::size_t) {
      stateDuringFilter = PlannerProcessingState;
      return true;
    });
    ASSERT_TRUE(v->MedianFilter(n));
    EXPECT_EQ(stateDuringFilter, 2);
    EXPECT_EQ(PlannerProcessingState, 0);
    EXPECT_EQ(v->IsModified(), 1);
    for (int k = 0; k < 7; ++k)
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 9; ++i) {
          const auto [low, high] = ClippedMedian(*copy, i, j, k, n);
          const short got = v->GetVoxel(i, j, k);
          ASSERT_TRUE(got >= low && got <= high) << i << "," << j << "," << k << ": " << got;
        }
  }
  // A kernel below 1 changes nothing.
  auto v = h.Make();
  const std::vector<short> before = Voxels(*v);
  EXPECT_FALSE(v->MedianFilter(0));
  EXPECT_EQ(Voxels(*v), before);
}

TEST(RawDataFilters, SharpenAddsTheDifferenceToTheMedian) {
  // Spikes in a flat field: the median there is the field, so a spike moves away from it.
  HostVolume h = HostVolume::Axial(7, 7, Steps(7, 1.0), std::array<double, 3>{1, 1, 1}.data(),
                                   [](int i, int j, int k) {
                                     if (i == 2 && j == 2 && k == 2) return 1000;
                                     if (i == 4 && j == 4 && k == 4) return 30000;
                                     if (i == 4 && j == 2 && k == 2) return -700;
                                     return 10;
                                   });
  auto v = h.Make();
  const std::vector<short> before = Voxels(*v);
  ASSERT_TRUE(v->SharpenFilter(0));
  EXPECT_EQ(Voxels(*v), before);

  ASSERT_TRUE(v->SharpenFilter(1.5));
  EXPECT_EQ(v->GetVoxel(2, 2, 2), 2485);   // (1000 - 10) * 1.5 + 1000
  EXPECT_EQ(v->GetVoxel(4, 2, 2), -1765);  // (-700 - 10) * 1.5 - 700
  EXPECT_EQ(v->GetVoxel(4, 4, 4), 32767);  // limited, not wrapped round
  EXPECT_EQ(v->GetVoxel(0, 0, 0), 10);

  const std::vector<short> sharpened = Voxels(*v);
  EXPECT_FALSE(v->SharpenFilter(NAN));
  EXPECT_EQ(Voxels(*v), sharpened);
}

// ---- trimming ---------------------------------------------------------------------------------

TEST(RawDataTrim, CropsToTheBoxWithAnEmptyBorder) {
  const double sp[3] = {0.3, 0.4, 0.2};
  HostVolume h = Numbered(30, 28, 26, sp);
  auto v = h.Make();
  const std::vector<short> before = Voxels(*v);
  const double offsetBefore[3] = {v->GetOffset()[0], v->GetOffset()[1], v->GetOffset()[2]};
  int released = 0;
  v->SetHostBufferRelease([&](int) { ++released; });
  std::vector<std::array<double, 3>> shifts;
  v->SetImplantShiftHandler([&](const double s[3]) { shifts.push_back({s[0], s[1], s[2]}); });
  ASSERT_GE(v->SaveUndoState(0), 0);
  ASSERT_TRUE(v->IsFirstCopySaved());
  ASSERT_EQ(v->GetBufferState(), TRawData::kHostBuffer);

  const int lower[3] = {10, 10, 10};
  const int upper[3] = {20, 20, 20};
  ASSERT_EQ(v->TrimToBox(lower, upper), 1);

  EXPECT_EQ(v->GetDims()[0], 10);
  EXPECT_EQ(v->GetDims()[1], 10);
  EXPECT_EQ(v->GetDims()[2], 10);
  EXPECT_EQ(v->GetVoxelCount(), 1000);
  EXPECT_EQ(v->GetSliceSize(), 100);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(v->GetOffset()[a], offsetBefore[a] + 10 * sp[a], 1e-9);
  ASSERT_EQ(shifts.size(), 1u);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(shifts[0][a], -10 * sp[a] / 0.2, 1e-9);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(v->GetBufferState(), TRawData::kOwnBuffer);
  EXPECT_NE(v->GetVoxelBuffer(), h.voxels.data());
  EXPECT_EQ(v->IsModified(), 1);
  EXPECT_FALSE(v->IsFirstCopySaved());
  int imageDims[3];
  v->GetImageData()->GetDimensions(imageDims);
  EXPECT_EQ(imageDims[0] * imageDims[1] * imageDims[2], 1000);
  EXPECT_EQ(v->GetImageData()->GetScalarPointer(), v->GetVoxelBuffer());

  int core = 0;
  for (int k = 0; k < 10; ++k)
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) {
        const bool border = i == 0 || i == 9 || j == 0 || j == 9 || k == 0 || k == 9;
        const short expected =
            border ? v->GetScalarLow() : before[(i + 10) + 30 * ((j + 10) + 28 * (k + 10))];
        ASSERT_EQ(v->GetVoxel(i, j, k), expected) << i << "," << j << "," << k;
        core += border ? 0 : 1;
      }
  EXPECT_EQ(core, 8 * 8 * 8);
}

TEST(RawDataTrim, RefusesABoxOutsideTheVolume) {
  HostVolume h = Numbered(6, 5, 4);
  auto v = h.Make();
  int shifts = 0;
  v->SetImplantShiftHandler([&](const double*) { ++shifts; });
  const std::vector<short> before = Voxels(*v);
  const std::array<int, 6> boxes[] = {
      {-1, 0, 0, 3, 3, 3}, {0, 0, 0, 7, 5, 4}, {2, 2, 2, 2, 4, 4}, {3, 0, 0, 2, 5, 4}};
  for (const auto& b : boxes) {
    EXPECT_EQ(v->TrimToBox(b.data(), b.data() + 3), 0);
  }
  EXPECT_EQ(v->GetDims()[0], 6);
  EXPECT_EQ(Voxels(*v), before);
  EXPECT_EQ(shifts, 0);
  EXPECT_EQ(v->GetOffset()[0], 0);
}

// ---- failed allocations -----------------------------------------------------------------------

// Every edit whose memory is not there says so and leaves the volume exactly as it was: voxels,
// dimensions, offset, buffer and implants.
TEST(RawDataEditFailure, NoMemoryLeavesTheVolumeUnchanged) {
  HostVolume h = Numbered(12, 10, 8);
  struct Case {
    const char* name;
    std::function<bool(TRawData&)> run;
    QString title;
    QString text;
  };
  const double box[6] = {2, 6, 2, 6, 2, 6};
  const int lower[3] = {1, 1, 1};
  const int upper[3] = {9, 8, 7};
  const std::vector<Case> cases = {
      {"mask", [](TRawData& v) { return v.PrepareSculptMask() == 1; }, "Warning",
       "Not enough memory for sculpting!"},
      {"box cut", [&](TRawData& v) { return v.CutOutsideBox(box); }, "Warning",
       "Not enough memory for sculpting!"},
      {"median", [](TRawData& v) { return v.MedianFilter(3); }, "Error",
       "Not enough memory for filtering."},
      {"sharpen", [](TRawData& v) { return v.SharpenFilter(2); }, "Error",
       "Not enough memory for filtering."},
      {"trim", [&](TRawData& v) { return v.TrimToBox(lower, upper) == 1; }, "Error",
       "Not enough memory for saving project file! Disable Trim Mode and try again!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostVolume host = h;
    auto v = host.Make();
    int shifts = 0;
    v->SetImplantShiftHandler([&](const double*) { ++shifts; });
    v->SetAllocationGuard([](std::size_t) { return false; });
    const std::vector<short> before = Voxels(*v);
    const short* buffer = v->GetVoxelBuffer();
    vltest::MessageRecorder recorder;

    EXPECT_FALSE(c.run(*v));

    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].title, c.title);
    EXPECT_TRUE(recorder.Messages()[0].text.startsWith(c.text))
        << recorder.Messages()[0].text.toStdString();
    EXPECT_EQ(v->GetVoxelBuffer(), buffer);
    EXPECT_EQ(Voxels(*v), before);
    EXPECT_EQ(v->GetDims()[0], 12);
    EXPECT_EQ(v->GetDims()[2], 8);
    EXPECT_EQ(v->GetOffset()[0], 0);
    EXPECT_EQ(shifts, 0);
    EXPECT_EQ(v->IsModified(), 0);
    EXPECT_EQ(v->GetBufferState(), TRawData::kHostBuffer);
    EXPECT_FALSE(v->HasSculptMask());
    EXPECT_EQ(PlannerProcessingState, 0);
  }
}

}  // namespace
