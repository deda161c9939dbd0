// The panoramic sampler: its natural cubic spline, the image size of a straight curve, pixel
// values against the closed form of a linear-ramp volume (trilinear interpolation is exact on a
// ramp), the slab modes, degenerate curves, the slab templates and threading.

#include <gtest/gtest.h>
#include <vtkPiecewiseFunction.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <string>
#include <vector>

#include "CXml.h"
#include "DataFolder.h"
#include "TCPRSampler.h"
#include "TFilterMode.h"
#include "TestSupport.h"

namespace {

// ---- the natural cubic spline -------------------------------------------------------------------

double Cubic(const double* c, double u) { return c[0] + u * (c[1] + u * (c[2] + u * c[3])); }
double Slope(const double* c, double u) { return c[1] + u * (2 * c[2] + u * 3 * c[3]); }
double Curvature(const double* c, double u) { return 2 * c[2] + 6 * c[3] * u; }

TEST(TCPRSampler, NaturalSplineThroughThreePointsMatchesTheClosedForm) {
  // Through (0, 0), (1, 1), (2, 0) with zero second derivative at both ends, the second-derivative
  // form of the natural spline gives M1 = -3 and S(u) = 1.5 u - 0.5 u^3 on the first segment,
  // S(2 - u) on the second.  Coordinate y is the same curve scaled by 4 and shifted by 7; z is a
  // straight line, which the spline reproduces.
  const double values[] = {0, 7, 1, 1, 11, 3, 0, 7, 5};
  const std::vector<double> c = TCPRSampler::SolveSpline(3, values);
  ASSERT_EQ(c.size(), 3u * 2 * 4);
  for (double u : {0.0, 0.25, 0.5, 0.8, 1.0}) {
    SCOPED_TRACE("u " + std::to_string(u));
    const double s = 1.5 * u - 0.5 * u * u * u;
    const double s2 = 1.5 * (1 - u) - 0.5 * std::pow(1 - u, 3);  // segment 2 at 1 + u
    EXPECT_NEAR(Cubic(&c[0], u), s, 1e-12);
    EXPECT_NEAR(Cubic(&c[4], u), s2, 1e-12);
    EXPECT_NEAR(Cubic(&c[8], u), 7 + 4 * s, 1e-12);
    EXPECT_NEAR(Cubic(&c[12], u), 7 + 4 * s2, 1e-12);
    EXPECT_NEAR(Cubic(&c[16], u), 1 + 2 * u, 1e-12);
    EXPECT_NEAR(Cubic(&c[20], u), 3 + 2 * u, 1e-12);
  }
  EXPECT_TRUE(TCPRSampler::SolveSpline(1, values).empty());
}

TEST(TCPRSampler, NaturalSplineIsTheUniqueC2InterpolantWithFreeEnds) {
  // Interpolation, continuous first and second derivatives at the inner knots and zero second
  // derivative at both ends determine a natural cubic spline uniquely, so these checks compare
  // with the exact solution on an irregular data set.
  const double y[] = {3.0, -1.5, 4.25, 10.0, 9.5, -2.0, 0.0, 6.75};
  const int n = 8;
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.insert(values.end(), {y[i], -2 * y[i], y[(i + 3) % n]});
  const std::vector<double> c = TCPRSampler::SolveSpline(n, values.data());
  ASSERT_EQ(c.size(), static_cast<size_t>(3 * (n - 1) * 4));
  for (int k = 0; k < 3; ++k) {
    auto seg = [&](int s) { return &c[static_cast<size_t>((k * (n - 1) + s) * 4)]; };
    for (int s = 0; s < n - 1; ++s) {
      SCOPED_TRACE("coordinate " + std::to_string(k) + " segment " + std::to_string(s));
      EXPECT_NEAR(Cubic(seg(s), 0), values[3 * s + k], 1e-9);
      EXPECT_NEAR(Cubic(seg(s), 1), values[3 * (s + 1) + k], 1e-9);
      if (s + 1 < n - 1) {
        EXPECT_NEAR(Slope(seg(s), 1), Slope(seg(s + 1), 0), 1e-9);
        EXPECT_NEAR(Curvature(seg(s), 1), Curvature(seg(s + 1), 0), 1e-9);
      }
    }
    EXPECT_NEAR(Curvature(seg(0), 0), 0, 1e-9);
    EXPECT_NEAR(Curvature(seg(n - 2), 1), 0, 1e-9);
  }
}

// ---- a ramp volume
// ---------------------------------------------------------------------------------

// value(i, j, k) = 2 i + 3 j + 5 k on 64 x 24 x 120 voxels of 0.5 x 0.25 x 0.4 mm.
struct RampVolume {
  static constexpr int kDims[3] = {64, 24, 120};
  static constexpr double kSpacing[3] = {0.5, 0.25, 0.4};
  RampVolume() {
    voxels.resize(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]);
    for (int k = 0; k < kDims[2]; ++k)
      for (int j = 0; j < kDims[1]; ++j)
        for (int i = 0; i < kDims[0]; ++i)
          voxels[i + kDims[0] * (j + kDims[1] * k)] = Value(i, j, k);
  }
  static short Value(double i, double j, double k) {
    return static_cast<short>(2 * i + 3 * j + 5 * k);
  }
  static double Exact(double i, double j, double k) { return 2 * i + 3 * j + 5 * k; }
  void Attach(TCPRSampler& sampler) const {
    sampler.SetVolume(voxels.data(), kDims, kSpacing);
    sampler.SetScalarRange(0, 2 * 63 + 3 * 23 + 5 * 119);
    sampler.SetBackground(kBackground);
  }
  static constexpr int kBackground = -1000;
  std::vector<short> voxels;
};

// A straight curve along x through voxel (4, 10, 60) to (44, 10, 60): 20 mm long at y 2.5 mm,
// z 24 mm, the up direction +z.
struct StraightCurve {
  const double points[6] = {4, 10, 60, 44, 10, 60};
  const double directions[6] = {0, 0, 1, 0, 0, 1};
};

int Pixel(const TCPRSampler& sampler, int row, int column) {
  return sampler.GetImage()[row * sampler.GetColumnCount() + column];
}

TEST(TCPRSampler, TwentyMillimetresAtQuarterMillimetreStepGive81By161Pixels) {
  RampVolume volume;
  TCPRSampler sampler;
  volume.Attach(sampler);
  StraightCurve curve;
  ASSERT_TRUE(sampler.FitSplines(2, curve.points, curve.directions));
  // Height 40 mm; step -1 = the smallest spacing (0.25 mm); the provider's divisor 10.
  ASSERT_TRUE(sampler.Resample(20.0, -1, 10, 1, 0));
  int rows = 0;
  int columns = 0;
  double spacing = 0;
  double spacing2 = 0;
  ASSERT_NE(sampler.GetImage(rows, columns, spacing, spacing2), nullptr);
  EXPECT_EQ(columns, 81);
  EXPECT_EQ(rows, 161);
  EXPECT_DOUBLE_EQ(sampler.GetStep(), 0.25);
  EXPECT_NEAR(spacing, 0.25, 1e-12);
  EXPECT_NEAR(spacing2, 0.25, 1e-12);
}

TEST(TCPRSampler, PanoramaOfARampMatchesTheClosedForm) {
  RampVolume volume;
  TCPRSampler sampler;
  volume.Attach(sampler);
  StraightCurve curve;
  ASSERT_TRUE(sampler.FitSplines(2, curve.points, curve.directions));
  ASSERT_TRUE(sampler.Resample(20.0, -1, 10, 1, 0));
  ASSERT_EQ(sampler.GetColumnCount(), 81);
  ASSERT_EQ(sampler.GetRowCount(), 161);
  // Column c lies 0.25 c mm along x (0.5 c voxels), row r (r - 80) * 0.25 mm along z.
  int exact = 0;
  for (int r = 0; r < 161; ++r) {
    for (int c = 0; c < 81; ++c) {
      const double i = 4 + 0.5 * c;
      const double k = 60 + (r - 80) * 0.25 / 0.4;
      const double expected = RampVolume::Exact(i, 10, k);
      const int actual = Pixel(sampler, r, c);
      ASSERT_NEAR(actual, expected, 1.0) << "row " << r << " column " << c;
      exact += actual == static_cast<int>(expected);
      double p[3];
      ASSERT_TRUE(sampler.GetPixelPosition(r, c, p));
      EXPECT_NEAR(p[0], i, 1e-9);
      EXPECT_NEAR(p[1], 10, 1e-9);
      EXPECT_NEAR(p[2], k, 1e-9);
    }
  }
  EXPECT_GT(exact, 161 * 81 * 9 / 10);  // only rounding at integer values may take one off
  double p[3];
  ASSERT_TRUE(sampler.GetColumnPoint(80, p));
  EXPECT_NEAR(p[0], 44, 1e-9);
  EXPECT_FALSE(sampler.GetColumnPoint(81, p));
  EXPECT_FALSE(sampler.GetPixelPosition(161, 0, p));
}

TEST(TCPRSampler, ColumnsOfACurvedArchLieOneColumnStepApartOnTheCurve) {
  RampVolume volume;
  TCPRSampler sampler;
  volume.Attach(sampler);
  // A quarter circle of radius 10 mm in the plane z = 24 mm (voxel positions).
  std::vector<double> points;
  std::vector<double> directions;
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const double a = 1.5707963267948966 * i / (n - 1);
    points.insert(points.end(), {(12 + 10 * std::cos(a)) / 0.5, (1 + 10 * std::sin(a)) / 0.25, 60});
    directions.insert(directions.end(), {0, 0, 1});
  }
  ASSERT_TRUE(sampler.FitSplines(n, points.data(), directions.data()));
  ASSERT_TRUE(sampler.Resample(5.0, -1, 10, 1, 0));
  const int columns = sampler.GetColumnCount();
  // The arc is about 15.7 mm long: about 63 steps of 0.25 mm.
  EXPECT_NEAR(columns, 63, 1);
  const double step = sampler.GetColumnStep();
  double previous[3];
  ASSERT_TRUE(sampler.GetColumnPoint(0, previous));
  for (int c = 1; c < columns; ++c) {
    double p[3];
    ASSERT_TRUE(sampler.GetColumnPoint(c, p));
    const double d = std::hypot((p[0] - previous[0]) * 0.5, (p[1] - previous[1]) * 0.25);
    EXPECT_NEAR(d, step, 0.01 * step) << "column " << c;  // chord close to the arc step
    EXPECT_NEAR(p[2], 60, 1e-9);
    std::copy(p, p + 3, previous);
  }
  EXPECT_NEAR(previous[0], 12 / 0.5, 1e-6);  // the last column on the last point
  EXPECT_NEAR(previous[1], 11 / 0.25, 1e-6);
}

TEST(TCPRSampler, VoxelSamplesNeedAllEightNeighboursInside) {
  RampVolume volume;
  TCPRSampler sampler;
  volume.Attach(sampler);
  EXPECT_EQ(sampler.SampleVoxel(62.5, 3, 4), static_cast<int>(RampVolume::Exact(62.5, 3, 4)));
  EXPECT_EQ(sampler.SampleVoxel(63, 3, 4), RampVolume::kBackground);  // x = dimX - 1
  EXPECT_EQ(sampler.SampleVoxel(-0.01, 3, 4), RampVolume::kBackground);
  EXPECT_EQ(sampler.SampleVoxel(1, 3, 119), RampVolume::kBackground);
  EXPECT_EQ(sampler.SampleVoxel(std::nan(""), 3, 4), RampVolume::kBackground);
  EXPECT_EQ(sampler.SampleVoxel(1e300, 3, 4), RampVolume::kBackground);
}

// ---- slabs
// ----------------------------------------------------------------------------------------

// The straight curve with a slab: across the surface is +y (up z x tangent x), one voxel of
// 0.25 mm per slab step, so a step adds 3 to the ramp.
struct SlabCase {
  const char* name;
  int mode;
  double thickness;
  double inner;
  double outer;
  // expected pixel from the exact centre value v (y voxel 10) and the slab's last index
  double (*expected)(double v, int last);
};

TEST(TCPRSampler, SlabModesAggregateAcrossTheSurface) {
  const SlabCase cases[] = {
      // 2 mm thick: last = (int)(1 / 0.25) = 4 steps of one voxel in y (3 per voxel).
      {"MIP", FILTER_MIP, 2.0, 1, 1, [](double v, int) { return std::trunc(v + 12); }},
      {"MIN", FILTER_MIN, 2.0, 1, 1, [](double v, int) { return std::trunc(v - 12); }},
      // A constant weight 1 and equal face weights: the integer mean of the truncated samples.
      {"RAY mean", FILTER_RAY, 2.0, 1, 1,
       [](double v, int last) {
         int sum = 0;
         for (int k = -last; k <= last; ++k) sum += static_cast<int>(v + 3 * k);
         return static_cast<double>(sum / (2 * last + 1));
       }},
      // The first face (k = -last) weighs 1, the other 0: weights 1 - (last + k) / (2 last).
      {"RAY faces", FILTER_RAY, 2.0, 1, 0,
       [](double v, int last) {
         int sum = 0;
         for (int k = -last; k <= last; ++k) {
           const double x = (last + k) / (2.0 * last);
           sum = static_cast<int>(sum + (1 - x) * static_cast<int>(v + 3 * k));
         }
         return static_cast<double>(sum / (2 * last + 1));
       }},
      // Thinner than two slab steps: one sample, weighed half way between the faces.
      {"RAY one sample", FILTER_RAY, 0.3, 1, 0,
       [](double v, int) { return std::trunc(0.5 * std::trunc(v)); }},
      {"MIP one sample", FILTER_MIP, 0.3, 1, 1, [](double v, int) { return std::trunc(v); }},
  };
  RampVolume volume;
  StraightCurve curve;
  for (const SlabCase& c : cases) {
    SCOPED_TRACE(c.name);
    TCPRSampler sampler;
    volume.Attach(sampler);
    sampler.SetMode(c.mode);
    sampler.SetThickness(c.thickness);
    sampler.SetOpacityWeights(c.inner, c.outer);
    sampler.LoadTransferFunction();
    ASSERT_TRUE(sampler.FitSplines(2, curve.points, curve.directions));
    ASSERT_TRUE(sampler.Resample(5.0, -1, 10, 1, 0));
    const int last = c.thickness > 1 ? 4 : 0;
    const int half = (sampler.GetRowCount() - 1) / 2;
    for (int col : {0, 17, 40, 80}) {
      for (int r : {0, half, sampler.GetRowCount() - 1}) {
        // Voxel positions chosen so that the centre values are integers plus 0 or 0.5.
        const double v = RampVolume::Exact(4 + 0.5 * col, 10, 60 + (r - half) * 0.625);
        EXPECT_NEAR(Pixel(sampler, r, col), c.expected(v, last), 1.0)
            << "row " << r << " col " << col;
      }
    }
  }
}

TEST(TCPRSampler, EveryPixelOfATallSlabPanoramaMatchesTheClosedForm) {
  // 161 rows by 81 columns on three threads: rows are sampled in bands across a thread's
  // columns, so every row and column (band edges and the short last band included) is checked.
  RampVolume volume;
  StraightCurve curve;
  TCPRSampler sampler;
  volume.Attach(sampler);
  sampler.SetMode(FILTER_MIP);
  sampler.SetThickness(2.0);
  sampler.SetNumberOfThreads(3);
  sampler.LoadTransferFunction();
  ASSERT_TRUE(sampler.FitSplines(2, curve.points, curve.directions));
  ASSERT_TRUE(sampler.Resample(20.0, -1, 10, 1, 0));
  ASSERT_EQ(sampler.GetRowCount(), 161);
  ASSERT_EQ(sampler.GetColumnCount(), 81);
  for (int r = 0; r < 161; ++r) {
    for (int c = 0; c < 81; ++c) {
      // The highest of the slab's samples, four voxels up in y (+12).
      const double expected = std::trunc(RampVolume::Exact(4 + 0.5 * c, 10, 60 + (r - 80) * 0.625) + 12);
      ASSERT_NEAR(Pixel(sampler, r, c), expected, 1.0) << "row " << r << " column " << c;
    }
  }
}

TEST(TCPRSampler, ASlabCrossingTheVolumesFaceAggregatesOnlyItsSamplesInside) {
  // 2 mm thick slabs (samples one voxel apart in y, k = -4..4) about a curve at y voxel 1.5 (the
  // low end outside), 10 (all inside) and 21 (the high end outside: a cell needs y + 1 < 24).
  struct Case {
    double y;
    double highestInside;
    double lowestInside;
  };
  RampVolume volume;
  for (const Case c : {Case{1.5, 5.5, 0.5}, Case{10, 14, 6}, Case{21, 22, 17}}) {
    for (const int mode : {FILTER_MIP, FILTER_MIN}) {
      SCOPED_TRACE("y " + std::to_string(c.y) + (mode == FILTER_MIP ? " MIP" : " MIN"));
      TCPRSampler sampler;
      volume.Attach(sampler);
      sampler.SetMode(mode);
      sampler.SetThickness(2.0);
      sampler.LoadTransferFunction();
      const double points[] = {4, c.y, 60, 44, c.y, 60};
      const double directions[] = {0, 0, 1, 0, 0, 1};
      ASSERT_TRUE(sampler.FitSplines(2, points, directions));
      ASSERT_TRUE(sampler.Resample(5.0, -1, 10, 1, 0));
      const int half = (sampler.GetRowCount() - 1) / 2;
      for (int col : {0, 40, 80}) {
        const double y = mode == FILTER_MIP ? c.highestInside : c.lowestInside;
        EXPECT_NEAR(Pixel(sampler, half, col), std::trunc(RampVolume::Exact(4 + 0.5 * col, y, 60)), 1.0)
            << "col " << col;
      }
    }
  }
}

TEST(TCPRSampler, SlabOutsideTheVolumeGivesTheBackground) {
  RampVolume volume;
  TCPRSampler sampler;
  volume.Attach(sampler);
  sampler.SetMode(FILTER_MIP);
  sampler.SetThickness(2.0);
  // Above the volume (z voxel 200 of 120).
  const double points[] = {4, 10, 200, 44, 10, 200};
  const double directions[] = {0, 0, 1, 0, 0, 1};
  ASSERT_TRUE(sampler.FitSplines(2, points, directions));
  ASSERT_TRUE(sampler.Resample(5.0, -1, 10, 1, 0));
  const short* image = sampler.GetImage();
  for (int i = 0; i < sampler.GetRowCount() * sampler.GetColumnCount(); ++i) {
    ASSERT_EQ(image[i], RampVolume::kBackground);
  }
}

// ---- degenerate curves
// ------------------------------------------------------------------------------

TEST(TCPRSampler, CurvesWithoutLengthGiveAnEmptyImage) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> points;
    bool fits;
  };
  const Case cases[] = {
      {"no points", 0, {}, false},
      {"one point", 1, {4, 10, 60}, false},
      {"two coincident points", 2, {4, 10, 60, 4, 10, 60}, true},
      {"two points closer than a step", 2, {4, 10, 60, 4.1, 10, 60}, true},
      {"a non-finite point", 2, {4, 10, 60, std::nan(""), 10, 60}, false},
  };
  RampVolume volume;
  StraightCurve straight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCPRSampler sampler;
    volume.Attach(sampler);
    // A previous image is replaced, not kept.
    ASSERT_TRUE(sampler.FitSplines(2, straight.points, straight.directions));
    ASSERT_TRUE(sampler.Resample(5.0, -1, 10, 1, 0));
    const std::vector<double> directions(c.points.size(), 1.0);
    EXPECT_EQ(sampler.FitSplines(c.n, c.points.empty() ? nullptr : c.points.data(),
                                 directions.empty() ? nullptr : directions.data()),
              c.fits);
    EXPECT_FALSE(sampler.Resample(5.0, -1, 10, 1, 0));
    int rows = -1;
    int columns = -1;
    double spacing = -1;
    double spacing2 = -1;
    EXPECT_EQ(sampler.GetImage(rows, columns, spacing, spacing2), nullptr);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
    double p[3];
    EXPECT_FALSE(sampler.GetPixelPosition(0, 0, p));
    EXPECT_FALSE(sampler.GetColumnPoint(0, p));
  }
  // Without a volume nothing is sampled either.
  TCPRSampler bare;
  ASSERT_TRUE(bare.FitSplines(2, straight.points, straight.directions));
  EXPECT_FALSE(bare.Resample(5.0, -1, 10, 1, 0));
}

// ---- slab templates
// ---------------------------------------------------------------------------------

TEST(TCPRSampler, TemplateModesReadTheirPointsOrReportAMissingTemplate) {
  vltest::App();
  RampVolume volume;
  StraightCurve curve;
  ASSERT_EQ(TCPRSampler::TemplatePath(FILTER_TMP2),
            AppDataFolder() + "3D_Templates/CPR/CPR_Template_1.3dv");
  EXPECT_TRUE(TCPRSampler::TemplatePath(FILTER_MIP).isEmpty());

  {
    // No template: reported once, the function stays empty, every weighted pixel is background.
    vltest::MessageRecorder recorder;
    TCPRSampler sampler;
    volume.Attach(sampler);
    sampler.SetMode(FILTER_TMP4);
    sampler.SetThickness(2.0);
    sampler.LoadTransferFunction();
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(recorder.Messages()[0].text.contains("Error Loading Pano template:"));
    EXPECT_EQ(sampler.GetOpacity()->GetSize(), 0);
    ASSERT_TRUE(sampler.FitSplines(2, curve.points, curve.directions));
    ASSERT_TRUE(sampler.Resample(5.0, -1, 10, 1, 0));
    EXPECT_EQ(Pixel(sampler, 10, 10), RampVolume::kBackground);
  }

  // A template of two points over a volume range inside the renderer's bounds: just the points.
  const QString path = TCPRSampler::TemplatePath(FILTER_TMP1);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  {
    CXml store;
    store.SetIntData("DATA::POINT_COUNT", 2);
    store.SetIntData("DATA::POINT_0::intensity", 100);
    store.SetDoubleData("DATA::POINT_0::alpha", 0.0);
    store.SetIntData("DATA::POINT_1::intensity", 200);
    store.SetDoubleData("DATA::POINT_1::alpha", 1.0);
    ASSERT_EQ(store.SaveToFile(path), 1);
  }
  vltest::MessageRecorder recorder;
  TCPRSampler sampler;
  volume.Attach(sampler);
  sampler.SetMode(FILTER_TMP1);
  sampler.LoadTransferFunction();
  EXPECT_TRUE(recorder.Messages().empty());
  vtkPiecewiseFunction* f = sampler.GetOpacity();
  ASSERT_EQ(f->GetSize(), 2);
  EXPECT_DOUBLE_EQ(f->GetValue(150), 0.5);
  // A volume range beyond the renderer's bounds (-1024, 3071) adds both ends.
  sampler.SetScalarRange(-2000, 4000);
  sampler.LoadTransferFunction();
  ASSERT_EQ(f->GetSize(), 4);
  double node[4];
  f->GetNodeValue(0, node);
  EXPECT_EQ(node[0], -2000);
  EXPECT_EQ(node[1], 0.0);
  f->GetNodeValue(3, node);
  EXPECT_EQ(node[0], 4001);
  EXPECT_EQ(node[1], 1.0);
  QFile::remove(path);
}

// ---- threads
// ------------------------------------------------------------------------------------------

TEST(TCPRSamplerThreads, EveryThreadCountGivesTheSameImage) {
  RampVolume volume;
  std::vector<double> points;
  std::vector<double> directions;
  for (int i = 0; i < 9; ++i) {
    const double a = 3.14159 * i / 8;
    points.insert(points.end(),
                  {(16 + 12 * std::cos(a)) / 0.5, (3 + 2 * std::sin(a)) / 0.25, 55.0 + i});
    directions.insert(directions.end(), {0.1 * std::cos(a), 0.2, 1});
  }
  std::vector<short> reference;
  std::vector<double> referencePoints;
  for (int threads : {1, 0, 3, 7, 200}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    TCPRSampler sampler;
    volume.Attach(sampler);
    sampler.SetMode(FILTER_MIP);
    sampler.SetThickness(1.5);
    sampler.SetNumberOfThreads(threads);
    sampler.LoadTransferFunction();
    ASSERT_TRUE(sampler.FitSplines(9, points.data(), directions.data()));
    ASSERT_TRUE(sampler.Resample(6.0, -1, 10, 1, 0));
    const int size = sampler.GetRowCount() * sampler.GetColumnCount();
    std::vector<short> image(sampler.GetImage(), sampler.GetImage() + size);
    std::vector<double> columnPoints;
    for (int c = 0; c < sampler.GetColumnCount(); ++c) {
      double p[3];
      sampler.GetColumnPoint(c, p);
      columnPoints.insert(columnPoints.end(), p, p + 3);
    }
    if (reference.empty()) {
      reference = image;
      referencePoints = columnPoints;
      int inside = 0;
      for (short v : image) inside += v != RampVolume::kBackground;
      EXPECT_GT(inside, size / 2);  // the comparison means something
    } else {
      EXPECT_EQ(image, reference);
      EXPECT_EQ(columnPoints, referencePoints);
    }
  }
}

}  // namespace
