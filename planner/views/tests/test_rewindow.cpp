// Re-windowing a slice view: the grey table equals the window's closed form for every raw
// value, and a window-only render shows what a full render shows.

#include "TGreyWindow.h"
#include "TPresenter2D.h"
#include "TImageType.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GreyWindowTable, EveryRawValueGetsTheClosedFormGrey) {
  // Windows inside, across and beyond the range of a short, and one narrower than a value.
  const int windows[][2] = {{-1000, 3000}, {500, 500}, {-40000, -35000}, {30000, 70000}, {-70000, 70000}, {7, 6}};
  std::vector<short> values;
  for (int v = -32768; v <= 32767; ++v) values.push_back(short(v));
  std::vector<QRgb> line(values.size());
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << w[0] << " .. " << w[1]);
    const TGreyWindow window(w[0], w[1]);
    window.GreyRow(values.data(), int(values.size()), line.data());
    int wrong = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const int g = window.Grey(values[i]);
      wrong += line[i] != qRgba(g, g, g, 255);
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PresenterRenderWindow, ShowsWhatAFullRenderShows) {
  vltest::ViewVolume volume;
  vltest::App();
  for (int type : {AXIAL, CORONAL, SAGITTAL}) {
    SCOPED_TRACE(type);
    TWidget2D view(nullptr, Qt::WindowFlags(), volume.Get());
    view.SetGeometry(0, 0, 160, 120);
    view.SetImageType(type);
    view.Render();
    ASSERT_TRUE(view.HasImage());
    view.SetWindowLevel(600, 200);
    view.GetPresenter()->RenderWindow();
    const QImage rewindowed = view.GetPresenter()->GetImage()->copy();
    view.Render();
    EXPECT_EQ(rewindowed, *view.GetPresenter()->GetImage());
    EXPECT_NE(rewindowed.pixel(rewindowed.width() / 2, rewindowed.height() / 2), qRgb(0, 0, 0));
  }
}

}  // namespace
