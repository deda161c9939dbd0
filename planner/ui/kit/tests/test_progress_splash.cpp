// The loader's progress splash.

#include "TProgressSplash.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Orange pixels along the progress bar's row, from the left.
int AccentPixelsOnBar(const QImage& image) {
  const int y = image.height() - 24 - 3;
  int count = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QColor c(image.pixel(x, y));
    count += c.red() > 230 && c.green() > 110 && c.green() < 170 && c.blue() < 90;
  }
  return count;
}

TEST(ProgressSplash, StoresAndDrawsProgressAndMessage) {
  vltest::App();
  TProgressSplash splash;
  EXPECT_EQ(splash.Message(), "");
  splash.SetProgress(0);
  const int none = AccentPixelsOnBar(splash.grab().toImage());

  splash.setValueSlot("Reading slices", 50);
  EXPECT_EQ(splash.Message(), "Reading slices");
  EXPECT_DOUBLE_EQ(splash.Progress(), 50);
  const int half = AccentPixelsOnBar(splash.grab().toImage());
  EXPECT_GT(half, none + 100);

  splash.setValueSlot(QString(), 250);  // an empty text keeps the message; the value is clamped
  EXPECT_EQ(splash.Message(), "Reading slices");
  EXPECT_DOUBLE_EQ(splash.Progress(), 100);
  EXPECT_GT(AccentPixelsOnBar(splash.grab().toImage()), half + 100);

  splash.SetMessage("Opening project..");
  splash.SetProgress(-5);
  EXPECT_EQ(splash.Message(), "Opening project..");
  EXPECT_DOUBLE_EQ(splash.Progress(), 0);
}

}  // namespace
