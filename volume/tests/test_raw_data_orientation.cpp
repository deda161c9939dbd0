// TRawData: slice order with gap filling, reorientation to the patient axes, mirrors and
// 90-degree rotations.

#include "VolumeTestData.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <functional>

using vltest::HostVolume;
using vltest::MessageTexts;

namespace {

// The tests compare these texts in full and in order, so a changed wording in the volume code has
// to be changed here too.
const char* const kRearranging =
    "Rearranging data due to missing slices/strange position data - the image may appear distorted.";
const char* const kDifferentSpacing = "Different slice spacing - the image may appear distorted.";
const char* const kStrange = "Strange voxel dimensions!";

// Voxel values that tell file slice and position apart; the smallest is 100.
int Marker(int i, int j, int k) { return 100 * (k + 1) + i + 4 * j; }

// One stack as the host delivers it and the grid it should become. The length of sources is also
// the expected number of slices, gaps included.
struct OrderCase {
  const char* name;
  std::vector<double> z;      // slice positions in file order
  double third;               // z of the host's third direction
  std::vector<int> sources;   // file slice of each result slice, -1 for a gap
  double spacingZ;
  int bufferState;
  QStringList messages;
};

class SliceOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SliceOrder, PutsSlicesOnTheGrid) {
  const OrderCase& c = GetParam();
  // The recorder has to exist before Make, since the messages come up while the volume is being
  // built.
  vltest::MessageRecorder recorder;
  // The z spacing of 1.0 given here differs from the 0.3 expected in the table, which shows that
  // the step is taken from the slice positions and not from the host's spacing.
  const double sp[3] = {0.5, 0.5, 1.0};
  HostVolume h = HostVolume::Axial(4, 3, c.z, sp, Marker, 1.0, 2.0);
  const double row[3] = {1, 0, 0}, column[3] = {0, 1, 0}, third[3] = {0, 0, c.third};
  h.SetDirections(row, column, third);
  auto v = h.Make();

  EXPECT_EQ(MessageTexts(recorder), c.messages);
  EXPECT_EQ(v->GetSliceAxis(), 2);
  // An ASSERT, because the loop below uses the slice number as an index into sources.
  ASSERT_EQ(v->GetDims()[2], static_cast<int>(c.sources.size()));
  EXPECT_NEAR(v->GetSpacing()[2], c.spacingZ, 1e-12);
  EXPECT_EQ(v->GetBufferState(), c.bufferState);
  EXPECT_DOUBLE_EQ(v->GetOffset()[0], 1.0);
  EXPECT_DOUBLE_EQ(v->GetOffset()[1], 2.0);
  // The z offset is the smallest slice position, wherever that slice stands in the file order.
  EXPECT_NEAR(v->GetOffset()[2], *std::min_element(c.z.begin(), c.z.end()), 1e-12);
  EXPECT_EQ(v->GetOrientation()[8], 1.0);  // an upside-down stack is turned over
  EXPECT_EQ(v->GetScalarLow(), 100);       // gaps do not stretch the range
  for (int k = 0; k < v->GetDims()[2]; ++k) {
    SCOPED_TRACE(k);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) {
        // A gap is filled with the low value of the data, here 100, which is also the smallest
        // marker.
        const int expected = c.sources[k] < 0 ? v->GetScalarLow() : Marker(i, j, c.sources[k]);
        ASSERT_EQ(v->GetVoxel(i, j, k), expected) << i << "," << j;
      }
  }
  // The image wraps whatever buffer the volume ended with.
  EXPECT_EQ(static_cast<short*>(v->GetImageData()->GetScalarPointer()), v->GetVoxelBuffer());
}

// In MissingSlice the smallest step is 0.3 and the positions run from 0 to 1.5, which makes six
// grid places for five slices. Nothing lies at 0.9, so that place is the -1 and the result has six
// slices. Shuffled has all its positions, so it needs re-arranging but gives no message about
// different spacing.
INSTANTIATE_TEST_SUITE_P(
    Table, SliceOrder,
    ::testing::Values(
        OrderCase{"Ascending", {0, 0.3, 0.6, 0.9}, 1, {0, 1, 2, 3}, 0.3, 1, {}},
        OrderCase{"UpsideDown", {0.9, 0.6, 0.3, 0}, -1, {3, 2, 1, 0}, 0.3, 1, {}},
        OrderCase{"MissingSlice", {0, 0.3, 0.6, 1.2, 1.5}, 1, {4, 3, -1, 2, 1, 0}, 0.3, 2,
                  {kRearranging, kDifferentSpacing}},
        OrderCase{"Shuffled", {0.6, 0, 0.9, 0.3}, 1, {2, 0, 3, 1}, 0.3, 2, {kRearranging}},
        // Turned over first, then re-arranged: each file slice still lands at its position.
        OrderCase{"UpsideDownAndMissing", {1.5, 1.2, 0.6, 0.3, 0}, -1, {0, 1, -1, 2, 3, 4}, 0.3, 2,
                  {kRearranging, kDifferentSpacing}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SliceOrder, StacksWithoutAStepAreRefused) {
  // Three ways to have no usable step: equal positions give a step of 0, and NaN or infinity in a
  // position gives no finite distance.
  const std::vector<double> cases[] = {{0.5, 0.5, 0.5}, {0, std::nan(""), 0.6}, {0, 0.3, INFINITY}};
  for (const auto& z : cases) {
    SCOPED_TRACE(z[1]);
    vltest::MessageRecorder recorder;
    const double sp[3] = {0.5, 0.5, 1.0};
    HostVolume h = HostVolume::Axial(4, 3, z, sp, Marker);
    auto v = h.Make();
    EXPECT_EQ(MessageTexts(recorder), QStringList{kStrange});
    // Nothing was divided by zero: the stack stays as it came, with the host's spacing.
    EXPECT_EQ(v->GetDims()[2], 3);
    EXPECT_EQ(v->GetSpacing()[2], 1.0);
    EXPECT_EQ(v->GetVoxelBuffer(), h.voxels.data());
    EXPECT_EQ(v->GetVoxel(1, 1, 2), Marker(1, 1, 2));
    ASSERT_NE(v->GetImageData(), nullptr);
  }
}

// Ignore_XY_PatientCoords sets the x and y offset to 0, but not when the volume is opened from a
// project, where the host's 1 and 2 stay. The z offset is 3 in each case.
TEST(SliceOrder, IgnoredPatientXY) {
  struct Case {
    int ignore, fromProject;
    double x, y;
  };
  const Case cases[] = {{0, 0, 1, 2}, {1, 0, 0, 0}, {1, 1, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ignore << c.fromProject);
    vltest::ScopedSettings settings;
    settings.Set(QString(), "Ignore_XY_PatientCoords", c.ignore);
    settings.Set(QString(), "Opened_From_Project", c.fromProject);
    const double sp[3] = {0.5, 0.5, 1.0};
    HostVolume h = HostVolume::Axial(4, 3, {3, 4}, sp, Marker, 1.0, 2.0);
    auto v = h.Make();
    EXPECT_EQ(v->GetOffset()[0], c.x);
    EXPECT_EQ(v->GetOffset()[1], c.y);
    EXPECT_EQ(v->GetOffset()[2], 3.0);
  }
}

TEST(SliceOrder, CoronalStackAdvancesAlongY) {
  const double sp[3] = {0.5, 0.5, 1.0};
  HostVolume h = HostVolume::Axial(4, 3, {7, 7, 7}, sp, Marker);
  // The positions are grouped by coordinate, so with three slices the y values start at index 3,
  // after the three x values. The y values become -10, -9.6 and -9.2 while z stays at 7, so only y
  // gives a step.
  for (int k = 0; k < 3; ++k) h.positions[3 + k] = -10 + 0.4 * k;  // y of slice k
  auto v = h.Make();
  EXPECT_EQ(v->GetSliceAxis(), 1);
  // The step along y is still stored as the third spacing: index 2 means the slice direction of
  // the buffer, not the patient's z.
  EXPECT_NEAR(v->GetSpacing()[2], 0.4, 1e-12);
  EXPECT_EQ(v->GetDims()[2], 3);
}

TEST(Reorientation, ColumnsPointingUpAreMirrored) {
  const double sp[3] = {0.5, 0.25, 1.0};
  HostVolume h = HostVolume::Axial(4, 3, {0, 1, 2}, sp, Marker, 0, 10);
  const double row[3] = {1, 0, 0}, column[3] = {0, -1, 0}, third[3] = {0, 0, 1};
  h.SetDirections(row, column, third);
  // Copied before Make, because the volume can work directly in h.voxels and the expected values
  // must come from the untouched data.
  const std::vector<short> host = h.voxels;
  auto v = h.Make();
  EXPECT_EQ(v->GetDims()[1], 3);
  // The offset moves by the whole height of the slice, three rows of 0.25, from 10 to 9.25. Row j
  // of the result then comes from host row 2 - j.
  EXPECT_DOUBLE_EQ(v->GetOffset()[1], 10 - 3 * 0.25);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) ASSERT_EQ(v->GetVoxel(i, j, k), host[i + 4 * ((2 - j) + 3 * k)]);
}

// Here the positions rise while the third direction points down. In the UpsideDown case of
// SliceOrder both go down, and the stack is only turned over.
TEST(Reorientation, ReversedThirdDirectionIsResampled) {
  const double sp[3] = {0.5, 0.5, 1.0};
  HostVolume h = HostVolume::Axial(4, 3, {0, 1, 2, 3, 4}, sp, Marker, 0, 0);
  const double row[3] = {1, 0, 0}, column[3] = {0, 1, 0}, third[3] = {0, 0, -1};
  h.SetDirections(row, column, third);
  const std::vector<short> host = h.voxels;
  auto v = h.Make();
  ASSERT_EQ(v->GetDims()[0], 4);
  ASSERT_EQ(v->GetDims()[1], 3);
  ASSERT_EQ(v->GetDims()[2], 5);
  EXPECT_NEAR(v->GetSpacing()[2], 1.0, 1e-9);
  // The offset moves by five whole slices, from 0 to -5. Result slice 0 holds host slice 4 and
  // slice 4 holds host slice 0. The voxels are still compared exactly, so resampling onto this
  // grid must not blend neighbours.
  EXPECT_NEAR(v->GetOffset()[2], 0 - 5 * 1.0, 1e-9);
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) ASSERT_EQ(v->GetVoxel(i, j, k), host[i + 4 * (j + 3 * (4 - k))]);
}

TEST(Reorientation, TiltedStackIsResampledWhole) {
  const double sp[3] = {1, 1, 1};
  std::vector<double> z(16);
  for (int k = 0; k < 16; ++k) z[k] = k;
  HostVolume h = HostVolume::Axial(16, 16, z, sp, [](int, int, int) { return 1000; });
  // One voxel differs from the other 1000s, so the fill outside the tilted stack can be told from
  // the data.
  h.voxels[0] = -1000;  // the data's low value
  // The tilt is 20 degrees about the x axis. The row direction does not change, so the result
  // stays 16 wide, while in y and z the box must hold about 16 * cos + 16 * sin, or 20.5 units.
  const double a = 20 * 3.141592654 / 180;
  const double row[3] = {1, 0, 0}, column[3] = {0, std::cos(a), std::sin(a)},
               third[3] = {0, -std::sin(a), std::cos(a)};
  h.SetDirections(row, column, third);
  auto v = h.Make();
  const int* d = v->GetDims();
  EXPECT_EQ(d[0], 16);
  EXPECT_GT(d[1], 16);  // the tilted box needs more room in y and z
  EXPECT_GT(d[2], 16);
  // Resampling needs a larger buffer, so the volume allocates its own while the host's is still
  // held. ReleaseHostBuffer below ends that state.
  EXPECT_EQ(v->GetBufferState(), TRawData::kOwnBufferHostHeld);
  EXPECT_NE(v->GetVoxelBuffer(), h.voxels.data());
  // A corner of the new box lies outside the tilted stack: it holds the low value.
  EXPECT_EQ(v->GetVoxel(8, 0, 0), -1000);
  EXPECT_EQ(v->GetVoxel(8, d[1] / 2, d[2] / 2), 1000);  // the centre is inside
  EXPECT_EQ(static_cast<short*>(v->GetImageData()->GetScalarPointer()), v->GetVoxelBuffer());

  bool released = false;
  // The callback has to be set before ReleaseHostBuffer, which calls it. It captures a local by
  // reference, so it must not be called after this test ends.
  v->SetHostBufferRelease([&](int) { released = true; });
  v->ReleaseHostBuffer();
  EXPECT_TRUE(released);
  EXPECT_EQ(v->GetBufferState(), TRawData::kOwnBuffer);
}

// A small volume with a distinct value in every voxel.
struct Asymmetric {
  // Declared before v, so it is destroyed after it: the volume uses the voxels that h owns. The 4
  // x 3 x 2 size and the three different spacings make any swapped axis visible.
  HostVolume h;
  std::unique_ptr<TRawData> v;
  Asymmetric() {
    const double sp[3] = {0.2, 0.3, 0.5};
    h = HostVolume::Axial(4, 3, {0, 0.5}, sp, [](int i, int j, int k) { return i + 10 * j + 100 * k; });
    v = h.Make();
  }
  // Returns a copy, so a state taken before a mirror or rotation stays as it was when the buffer
  // is changed in place.
  std::vector<short> Voxels() const {
    return std::vector<short>(v->GetVoxelBuffer(), v->GetVoxelBuffer() + v->GetVoxelCount());
  }
};

TEST(Mirror, EachAxisInPlace) {
  struct Case {
    const char* name;
    void (TRawData::*mirror)();
    // Maps a result position to the value it should hold. Rows at (0, 0, 0) expects 20, the value
    // that was at row 2.
    std::function<int(int, int, int)> source;  // value expected at (i, j, k)
  };
  const Case cases[] = {
      {"Rows", &TRawData::MirrorRows, [](int i, int j, int k) { return i + 10 * (2 - j) + 100 * k; }},
      {"Columns", &TRawData::MirrorColumns, [](int i, int j, int k) { return (3 - i) + 10 * j + 100 * k; }},
      {"Slices", &TRawData::MirrorSlices, [](int i, int j, int k) { return i + 10 * j + 100 * (1 - k); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Asymmetric a;
    const auto original = a.Voxels();
    (a.v.get()->*c.mirror)();
    EXPECT_EQ(a.v->GetVoxelBuffer(), a.h.voxels.data());
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) ASSERT_EQ(a.v->GetVoxel(i, j, k), c.source(i, j, k));
    EXPECT_DOUBLE_EQ(a.v->GetSpacing()[0], 0.2);
    (a.v.get()->*c.mirror)();
    // A mirror is its own inverse, so a second call must give back each voxel.
    EXPECT_EQ(a.Voxels(), original);
  }
}

TEST(Rotation, NinetyDegreesAboutEachAxis) {
  // Destination of source voxel (x, y, z) in the rotated volume; d = dims before.
  using Rule = std::function<std::array<int, 3>(int, int, int, const int*)>;
  // swapA and swapB are the two axes that trade size and spacing; the third is the axis of
  // rotation and keeps both.
  struct Case {
    const char* name;
    void (TRawData::*rotate)(int);
    int direction;
    int swapA, swapB;
    Rule destination;
  };
  // With d = {4, 3, 2}, Z0 sends voxel (3, 0, 1), value 103, to (3 - 1 - 0, 3, 1) = (2, 3, 1), the
  // last place in x and y of the new 3 x 4 x 2 volume.
  const Case cases[] = {
      {"Z0", &TRawData::RotateAboutZ, 0, 0, 1, [](int x, int y, int z, const int* d) { return std::array<int, 3>{d[1] - 1 - y, x, z}; }},
      {"Z1", &TRawData::RotateAboutZ, 1, 0, 1, [](int x, int y, int z, const int* d) { return std::array<int, 3>{y, d[0] - 1 - x, z}; }},
      {"Y0", &TRawData::RotateAboutY, 0, 0, 2, [](int x, int y, int z, const int* d) { return std::array<int, 3>{d[2] - 1 - z, y, x}; }},
      {"Y1", &TRawData::RotateAboutY, 1, 0, 2, [](int x, int y, int z, const int* d) { return std::array<int, 3>{z, y, d[0] - 1 - x}; }},
      {"X0", &TRawData::RotateAboutX, 0, 1, 2, [](int x, int y, int z, const int* d) { return std::array<int, 3>{x, d[2] - 1 - z, y}; }},
      {"X1", &TRawData::RotateAboutX, 1, 1, 2, [](int x, int y, int z, const int* d) { return std::array<int, 3>{x, z, d[1] - 1 - y}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Asymmetric a;
    const auto original = a.Voxels();
    const int d[3] = {4, 3, 2};
    const double sp[3] = {0.2, 0.3, 0.5};
    (a.v.get()->*c.rotate)(c.direction);

    int nd[3] = {4, 3, 2};
    double ns[3] = {0.2, 0.3, 0.5};
    std::swap(nd[c.swapA], nd[c.swapB]);
    std::swap(ns[c.swapA], ns[c.swapB]);
    for (int i = 0; i < 3; ++i) {
      // An ASSERT, because the voxel lookups below are only in range if the new size is right.
      ASSERT_EQ(a.v->GetDims()[i], nd[i]);
      EXPECT_DOUBLE_EQ(a.v->GetSpacing()[i], ns[i]);
    }
    // Runs over the source voxels with the old size. All 24 values differ and go to 24 different
    // places, so a lost or doubled voxel shows up.
    for (int z = 0; z < d[2]; ++z)
      for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x) {
          const auto p = c.destination(x, y, z, d);
          ASSERT_EQ(a.v->GetVoxel(p[0], p[1], p[2]), x + 10 * y + 100 * z) << x << "," << y << "," << z;
        }
    EXPECT_EQ(a.v->IsModified(), 1);
    EXPECT_EQ(a.v->GetVoxelBuffer(), a.h.voxels.data());  // rotated in place
    int id[3];
    a.v->GetImageData()->GetDimensions(id);
    EXPECT_EQ(id[0], nd[0]);

    // The other direction turns it back; four turns in one direction do too.
    (a.v.get()->*c.rotate)(1 - c.direction);
    // Z0 sends (x, y) to (2 - y, x). Z1 then works with the new width 3 and sends that to (x, 3 -
    // 1 - (2 - y)) = (x, y).
    EXPECT_EQ(a.Voxels(), original);
    for (int turn = 0; turn < 4; ++turn) (a.v.get()->*c.rotate)(c.direction);
    EXPECT_EQ(a.Voxels(), original);
    // Six rotations have run by now, and each swaps the same two spacings, so an even count brings
    // them back to the start.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(a.v->GetSpacing()[i], sp[i]);
  }
}

}  // namespace
