// Re-windowing a slice view: the grey table equals the window's closed form for every raw
// value, and a window-only render shows what a full render shows.

#include "T2DProvider.h"
#include "TGreyWindow.h"
#include "TPresenter2D.h"
#include "TImageType.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vtkImageData.h>

#include <algorithm>

#include <vector>

namespace {

TEST(GreyWindowTable, EveryRawValueGetsTheClosedFormGrey) {
  // Windows inside, across and beyond the range of a short, one narrower than a value, and
  // windows whose ends sit on or just past the ends of a short (the table's black and white ends
  // must not leave that range).
  const int windows[][2] = {{-1000, 3000}, {500, 500}, {-40000, -35000}, {30000, 70000}, {-70000, 70000}, {7, 6},
                            {-32768, 32767}, {-32769, -32768}, {32767, 32768}, {32767, 32767},
                            {-32768, -32768}, {40000, 50000}, {0, 1}};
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

// A redraw that changed nothing keeps the windowed slice; each thing the pixels come from makes
// it window again: the volume's values, the window, the threshold overlay, a picture drawn over it.
TEST(PresenterRenderWindow, ARedrawWindowsAgainWhenWhatThePixelsComeFromChanged) {
  vltest::ViewVolume volume;
  vltest::App();
  TWidget2D view(nullptr, Qt::WindowFlags(), volume.Get());
  view.SetGeometry(0, 0, 160, 120);
  view.SetImageType(AXIAL);
  view.Render();
  ASSERT_TRUE(view.HasImage());
  auto shown = [&] { return view.GetPresenter()->GetImage()->copy(); };
  auto centre = [](const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); };
  const QImage first = shown();
  view.Render();
  EXPECT_EQ(first, shown());

  // Every voxel at the window's top: the slice is cut and windowed anew, white.
  TRawData* data = volume.Get();
  const size_t count = size_t(vltest::ViewVolume::kDims[0]) * vltest::ViewVolume::kDims[1] *
                       vltest::ViewVolume::kDims[2];
  std::fill(data->GetVoxelBuffer(), data->GetVoxelBuffer() + count, short(3000));
  data->GetImageData()->Modified();
  view.Render();
  EXPECT_EQ(centre(shown()), qRgb(255, 255, 255));

  // A window above every value: black.
  view.SetWindowLevel(100, 5000);
  view.GetPresenter()->RenderWindow();
  EXPECT_EQ(centre(shown()), qRgb(0, 0, 0));

  // The threshold overlay over the values tints the pixels; switched off, grey comes back.
  T2DProvider* provider = view.GetProvider();
  provider->SetThresholdOverlay(1, 2000, 4000);
  view.Render();
  const QRgb tinted = centre(shown());
  EXPECT_NE(tinted, qRgb(0, 0, 0));
  provider->SetThresholdOverlay(0, 2000, 4000);
  view.Render();
  EXPECT_EQ(centre(shown()), qRgb(0, 0, 0));

  // Drawn into the provider's image from outside: the next render shows the slice again.
  {
    QPainter painter(view.GetPresenter()->GetImage());
    painter.fillRect(view.GetPresenter()->GetImage()->rect(), Qt::red);
  }
  view.Render();
  EXPECT_EQ(centre(shown()), qRgb(0, 0, 0));
}

}  // namespace
