// The tooth segmentation run: its grid size and kernel in closed form, the two-cylinder scene
// split into two smoothed masks of the cylinders' volumes, and the inputs that give no teeth.

#include "SegmentTeeth.h"
#include "ToothCylinders.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <climits>
#include <cmath>

#include <vtkFlyingEdges3D.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>

namespace {

// Filled through KeepDebugLine, which has to be a plain function for qInstallMessageHandler and so
// has no object to store into. A test that reads the list clears it first.
QStringList debugLines;

void KeepDebugLine(QtMsgType, const QMessageLogContext&, const QString& text) { debugLines << text; }

// Runs one segmentation on the scene's volume, box and background seeds. The tooth seeds come
// separately, so a test can pass none or add strays; settings other than the quality keep their
// defaults.
ToothRunOutput RunTeeth(const toothtest::CylinderScene& scene, float quality, const std::vector<VoxelTriple>& teeth) {
  ToothRunSettings settings;
  settings.quality = quality;
  QElapsedTimer clock;
  clock.start();
  ToothRunOutput output;
  SegmentTeeth(scene.volume, scene.box, teeth, scene.background, settings, clock, output);
  return output;
}

// Measures the volume inside the mask's surface at 127.5, half of the full value 255. Blurring a
// straight edge leaves its half-height point where the sharp edge was, so this level gives nearly
// the volume before smoothing.
double MaskVolume(vtkImageData* mask) {
  vtkNew<vtkFlyingEdges3D> surface;
  surface->SetInputData(mask);
  surface->SetValue(0, 127.5);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(surface->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(SegmentTeeth, CoarseIntervalsFollowQuality) {
  struct Case {
    float quality, minimum, maximum, intervals;
  };
  // Inside the range the result is linear from 50 to 200: quality 60 over 1 to 100 gives 50 + 150
  // * 59 / 99 = 139.39. Qualities beyond the range clamp to its ends, 500 to 200 and -3 to 50. A
  // range of no width (5 to 5), which would divide by zero, and a NaN quality both give 50.
  const Case cases[] = {{1.f, 1.f, 100.f, 50.f}, {60.f, 1.f, 100.f, 50.f + 150.f * 59.f / 99.f}, {100.f, 1.f, 100.f, 200.f},
                        {5.f, 5.f, 5.f, 50.f}, {500.f, 1.f, 100.f, 200.f}, {-3.f, 1.f, 100.f, 50.f},
                        {std::nanf(""), 1.f, 100.f, 50.f}};
  for (const Case& c : cases) {
    ToothRunSettings s;
    s.quality = c.quality;
    s.qualityMinimum = c.minimum;
    s.qualityMaximum = c.maximum;
    EXPECT_NEAR(ToothCoarseIntervals(s), c.intervals, 1e-4f) << c.quality;
  }
  // Untouched settings must give the same 139.39 as quality 60 over 1 to 100 above.
  ToothRunSettings fallback;
  EXPECT_NEAR(ToothCoarseIntervals(fallback), 139.39f, 0.01f);
}

TEST(SegmentTeeth, SmoothingKernelTaps) {
  struct Case {
    float s;
    int taps, radius;
  };
  // The tap count is 2s + 1 cut to an integer and the radius is s cut to an integer. For 4.5 that
  // is 10 taps around index 4, offsets -4 to 5, so this kernel has one more tap on its far side.
  for (const Case& c : {Case{4.f, 9, 4}, Case{4.5f, 10, 4}, Case{1.f, 3, 1}}) {
    const std::vector<float> k = ToothSmoothingKernel(c.s);
    // Fatal on a mismatch, because the loop below indexes the kernel up to the expected count.
    ASSERT_EQ(int(k.size()), c.taps) << c.s;
    // The kernel reaches three sigma: s = 4 gives sigma 1.33 and a last offset of 4.
    const double sigma = c.s / 3.0;
    double sum = 0.0;
    // Dividing by this sum makes the taps add up to 1, so smoothing keeps the level of a uniform
    // area. The extra tap of an even kernel is part of the sum.
    for (int i = 0; i < c.taps; ++i) sum += std::exp(-(i - c.radius) * (i - c.radius) / (2 * sigma * sigma));
    for (int i = 0; i < c.taps; ++i)
      EXPECT_NEAR(k[std::size_t(i)], std::exp(-(i - c.radius) * (i - c.radius) / (2 * sigma * sigma)) / sum, 1e-6) << c.s << " tap " << i;
  }
  // Without smoothing sigma would be 0: one tap of 1, not 0/0.
  EXPECT_EQ(ToothSmoothingKernel(0.f), std::vector<float>{1.f});
}

TEST(SegmentTeeth, NearestIntRoundsHalvesAwayFromZero) {
  // The negative halves tell this rounding from floor(x + 0.5), which would turn -0.5 into 0 and
  // -1.5 into -1.
  const std::pair<double, int> cases[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.5, -2}, {2.0, 2}, {-0.2, 0}};
  for (const auto& c : cases) EXPECT_EQ(ToothNearestInt(c.first), c.second) << c.first;
}

TEST(SegmentTeeth, TwoCylindersGiveTwoMasksLargestFirst) {
  const toothtest::CylinderScene scene = toothtest::MakeCylinderScene();
  debugLines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(KeepDebugLine);
  const ToothRunOutput out = RunTeeth(scene, 1.f, scene.teeth);
  // Restored before the first assertion: a failing ASSERT leaves the test at once and would keep
  // the handler installed for the tests after it.
  qInstallMessageHandler(previous);
  ASSERT_TRUE(out.error.empty()) << out.error;
  ASSERT_EQ(out.toothCount, 2);
  ASSERT_EQ(out.masks.size(), 2u);

  // In the expected order of the masks, so masks[0] is compared with a and masks[1] with b.
  const toothtest::Cylinder cylinders[2] = {scene.a, scene.b};
  for (std::size_t t = 0; t < 2; ++t) {
    vtkImageData* mask = out.masks[t];
    ASSERT_EQ(mask->GetScalarType(), VTK_SHORT);
    double range[2];
    mask->GetScalarRange(range);
    EXPECT_GE(range[0], 0.0);
    EXPECT_LE(range[1], 255.0);
    // A peak near 255 shows that smoothing has not worn the tooth away.
    EXPECT_GT(range[1], 200.0);
    // The margin keeps the smoothed edge inside: the outer layer is empty.
    int dims[3];
    mask->GetDimensions(dims);
    // The cast relies on the VTK_SHORT assertion above. The index used below has no z term, so the
    // loop reads the slice z = 0, with x running fastest.
    const short* v = static_cast<const short*>(mask->GetScalarPointer());
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x) ASSERT_EQ(v[x + dims[0] * y], 0);
    // The mask's centre lies on its cylinder's axis, and its volume is the cylinder's.
    double bounds[6];
    mask->GetBounds(bounds);
    EXPECT_NEAR((bounds[0] + bounds[1]) / 2, cylinders[t].x, 0.5) << t;
    EXPECT_NEAR((bounds[2] + bounds[3]) / 2, cylinders[t].y, 0.5) << t;
    // The exact volume is pi * r * r * height; the 8 % allowance covers voxel steps and smoothing.
    const double exact = M_PI * cylinders[t].radius * cylinders[t].radius * (scene.zHigh - scene.zLow);
    EXPECT_NEAR(MaskVolume(mask), exact, 0.08 * exact) << t;
  }
  // The filter matches substrings, so the space after the number keeps "Relabel 1 " from also
  // counting a "Relabel 10" line.
  for (const char* line : {"Relabel 0 ", "Relabel 1 ", "Relabel 3 ", "Relabel 4 "})
    EXPECT_EQ(debugLines.filter(QString::fromLatin1(line)).size(), 1) << line;
  EXPECT_TRUE(debugLines.filter(QStringLiteral("Relabel 2")).isEmpty());
}

TEST(SegmentTeeth, InputsThatGiveNoTeeth) {
  const toothtest::CylinderScene scene = toothtest::MakeCylinderScene();
  // Without tooth seeds nothing is foreground.
  ToothRunOutput out = RunTeeth(scene, 1.f, {});
  // Finding no teeth is a valid result, not an error: the count is 0 and the error text stays
  // empty.
  EXPECT_TRUE(out.error.empty());
  EXPECT_EQ(out.toothCount, 0);
  EXPECT_TRUE(out.masks.empty());

  // A box beside the volume clips to nothing.
  toothtest::CylinderScene outside = toothtest::MakeCylinderScene();
  const double away[6] = {100, 120, 100, 120, 100, 120};
  std::copy(away, away + 6, outside.box);
  out = RunTeeth(outside, 1.f, outside.teeth);
  EXPECT_TRUE(out.error.empty());
  EXPECT_EQ(out.toothCount, 0);
}

TEST(SegmentTeeth, FlatVolumeGivesNoNaN) {
  // One value everywhere: no intensity range to normalise by and sigma 0 in the walker.
  const toothtest::CylinderScene scene = toothtest::MakeCylinderScene(0.5, 700, 700);
  const ToothRunOutput out = RunTeeth(scene, 1.f, scene.teeth);
  EXPECT_TRUE(out.error.empty()) << out.error;
  // The number of teeth is left open for a flat volume; it only has to agree with the masks
  // returned.
  EXPECT_EQ(out.toothCount, int(out.masks.size()));
  for (const auto& mask : out.masks) {
    double range[2];
    mask->GetScalarRange(range);
    EXPECT_FALSE(std::isnan(range[0]) || std::isnan(range[1]));
    EXPECT_LE(range[1], 255.0);
  }
}

TEST(SegmentTeeth, BadInputIsReportedWithoutTeeth) {
  toothtest::CylinderScene scene = toothtest::MakeCylinderScene();
  auto floats = vtkSmartPointer<vtkImageData>::New();
  // The grid keeps its dimensions but holds floats, which are left unfilled because the run is
  // expected to end in an error.
  floats->SetDimensions(scene.volume->GetDimensions());
  floats->AllocateScalars(VTK_FLOAT, 1);
  scene.volume = floats;
  ToothRunOutput out = RunTeeth(scene, 1.f, scene.teeth);
  EXPECT_FALSE(out.error.empty());
  EXPECT_EQ(out.toothCount, 0);
  EXPECT_TRUE(out.masks.empty());
  ToothRunOutput none;
  SegmentTeeth(nullptr, scene.box, {}, {}, ToothRunSettings(), QElapsedTimer(), none);
  EXPECT_FALSE(none.error.empty());

  // A box that is not a region.
  toothtest::CylinderScene nan = toothtest::MakeCylinderScene();
  // NaN compares false with everything, so a plain "low > high" check would not notice this bound.
  nan.box[3] = std::nan("");
  out = RunTeeth(nan, 1.f, nan.teeth);
  EXPECT_FALSE(out.error.empty());
  EXPECT_EQ(out.toothCount, 0);
}

TEST(SegmentTeeth, SeedsFromAnotherVolumeArePulledOntoTheGrid) {
  // Indices far outside the volume (another CT's project) land on the grid's border, no further.
  toothtest::CylinderScene scene = toothtest::MakeCylinderScene();
  std::vector<VoxelTriple> teeth = scene.teeth;
  // The extreme int values also catch arithmetic done before the clamp: adding 1 to INT32_MAX
  // already overflows.
  teeth.push_back({INT32_MAX, INT32_MIN, INT32_MAX});
  scene.background.push_back({INT32_MIN, INT32_MAX, -5});
  const ToothRunOutput out = RunTeeth(scene, 1.f, teeth);
  EXPECT_TRUE(out.error.empty()) << out.error;
  // The stray seed must neither add a third tooth nor cost one of the two real ones.
  EXPECT_EQ(out.toothCount, 2);
}
