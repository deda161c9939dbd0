// The panoramic image is resampled only when one of its inputs changed, and the current column
// survives redraws and resamplings (clamped when the curve got shorter).

#include "GeneratedVolume.h"
#include "TCPRPresenter.h"
#include "TCPRProvider.h"
#include "TImageType.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// An arc of radius 30 model units in the plane z = 80, one point per 3 degrees, shifted along x.
std::vector<double> Arc(int points, double shiftX = 0) {
  std::vector<double> xyz;
  for (int a = 0; a < points; ++a) {
    const double t = a * 3.0 * 3.14159265358979 / 180.0;
    xyz.insert(xyz.end(), {2 + shiftX + 30 * std::sin(t), 38 - 30 * std::cos(t), 80.0});
  }
  return xyz;
}

void SetPoints(TCurveSource& curve, const std::vector<double>& xyz) {
  const double up[3] = {0, 0, 1};
  curve.SetSimpleSpline(static_cast<int>(xyz.size() / 3), xyz.data(), up);
}

// The panoramic presenter on a global ramp volume (16 x 24 x 40 mm at 0.25 mm) with an arc curve,
// rendered once.
class PanoramicColumnTest : public ::testing::Test {
 protected:
  PanoramicColumnTest() {
    vltest::App();
    SetPoints(curve, Arc(31));
    presenter.SetImageType(CPR);
    presenter.Resize(200, 100);
    Provider().SetCurveSource(&curve);
    presenter.Render();
  }
  TCPRProvider& Provider() { return *presenter.GetCPRProvider(); }
  void ExpectFrameOfColumn(int i) {
    const TCurveSource* columns = Provider().GetResampledCurve();
    ASSERT_NE(columns, nullptr);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Provider().GetCursorPoint()[k], columns->GetSamplePoints()[i][static_cast<size_t>(k)]);
      EXPECT_EQ(Provider().GetNormal()[k], columns->GetNormals()[i][static_cast<size_t>(k)]);
    }
  }

  vltest::GeneratedVolume volume{{64, 96, 160}, {0.25, 0.25, 0.25},
                                 [](int i, int j, int k) { return static_cast<short>(-1000 + 3 * i + 5 * j + 7 * k); },
                                 true};
  vltest::MessageRecorder messages;
  TCurveSource curve;
  TCurveSource copy;
  TCPRPresenter presenter{CPR, nullptr};
};

TEST_F(PanoramicColumnTest, RedrawsOfAnUnchangedPanoramaKeepTheColumnWithoutResampling) {
  const int columns = Provider().GetColumnCount();
  ASSERT_GT(columns, 20);
  EXPECT_EQ(Provider().GetCurrentColumn(), columns / 2);  // the first image starts in the middle
  const int resamplings = Provider().GetResampleCount();
  EXPECT_EQ(resamplings, 1);
  const short* image = Provider().GetImageData();

  Provider().SetCurrentColumn(7);
  const double origin[3] = {Provider().GetOrigin()[0], Provider().GetOrigin()[1], Provider().GetOrigin()[2]};
  // A frame written over the column's (a bookmark, SetFrame) is put back by the next redraw.
  const double n[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0};
  Provider().SetFrame(origin, n, y, x);
  for (int redraw = 0; redraw < 3; ++redraw) {
    presenter.Render();
    presenter.RefreshCurrentPoint();
    Provider().UpdateImage(0);
  }
  EXPECT_EQ(Provider().GetResampleCount(), resamplings);
  EXPECT_EQ(Provider().GetCurrentColumn(), 7);
  EXPECT_EQ(Provider().GetImageData(), image);
  ExpectFrameOfColumn(7);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Provider().GetOrigin()[k], origin[k]);
}

TEST_F(PanoramicColumnTest, EveryChangedInputResamplesOnceAndKeepsTheColumn) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int resamplings;
    bool originFollowsCurve;
  };
  const Case cases[] = {
      {"curve moved in place", [this] { SetPoints(curve, Arc(31, 1.5)); }, 1, true},
      {"height", [this] { Provider().SetImageHeightMm(20); }, 1, false},
      {"slab filter", [this] { presenter.SetFilterMode(FILTER_MIP, 8); }, 1, false},
      {"slab thickness", [this] { presenter.SetThickness(12); }, 1, false},
      {"back to MPR", [this] { presenter.SetFilterMode(FILTER_MPR, 0); }, 1, false},
      {"volume edited in place", [this] { presenter.UpdateProvider(); }, 1, false},
      {"another curve object with the same samples", [this] {
         copy.CopyFrom(curve);
         Provider().SetCurveSource(&copy);
       }, 0, false},
  };
  const int fullHeight = Provider().GetHeight();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Provider().SetCurrentColumn(9);
    Provider().SetOrigin(Provider().GetCursorPoint());
    const double before[3] = {Provider().GetOrigin()[0], Provider().GetOrigin()[1], Provider().GetOrigin()[2]};
    const int resamplings = Provider().GetResampleCount();
    c.change();
    presenter.Render();
    presenter.Render();
    EXPECT_EQ(Provider().GetResampleCount(), resamplings + c.resamplings);
    EXPECT_EQ(Provider().GetCurrentColumn(), 9);
    ExpectFrameOfColumn(9);
    if (c.originFollowsCurve) {
      EXPECT_GT(std::fabs(Provider().GetOrigin()[0] - before[0]), 1.0);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Provider().GetOrigin()[k], Provider().GetCursorPoint()[k]);
    } else {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Provider().GetOrigin()[k], before[k]);
    }
  }
  EXPECT_LT(Provider().GetHeight(), fullHeight);  // the image follows the lower height
}

TEST_F(PanoramicColumnTest, ACurveOfAnotherLengthClampsTheColumn) {
  const int longCount = Provider().GetColumnCount();
  Provider().SetCurrentColumn(longCount - 2);
  SetPoints(curve, Arc(11));  // a third of the arc
  presenter.Render();
  const int shortCount = Provider().GetColumnCount();
  ASSERT_LT(shortCount, longCount - 2);
  EXPECT_EQ(Provider().GetResampleCount(), 2);
  EXPECT_EQ(Provider().GetCurrentColumn(), shortCount - 1);
  ExpectFrameOfColumn(shortCount - 1);

  // A longer curve keeps the index; after the curve was detached the next one starts in the middle.
  Provider().SetCurrentColumn(4);
  SetPoints(curve, Arc(31));
  presenter.Render();
  EXPECT_EQ(Provider().GetCurrentColumn(), 4);
  Provider().DetachInput();
  Provider().SetCurveSource(&curve);
  presenter.Render();
  EXPECT_EQ(Provider().GetCurrentColumn(), Provider().GetColumnCount() / 2);
  EXPECT_EQ(Provider().GetResampleCount(), 4);
}

}  // namespace
