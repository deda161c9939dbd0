// The progress splash: the 400 x 45 card, its bar and its text.

#include "TProgressSplash.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Blue pixels along a row just under the bar's top edge, above the text.
int BarPixels(const QImage& image) {
  const int y = TProgressSplash::kBarTop + 1;
  int count = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QColor c(image.pixel(x, y));
    count += c.blue() > 200 && c.red() < 60 && c.green() < 60;
  }
  return count;
}

QImage Render(int progress, const QString& message) {
  TProgressSplash splash("Saving image data");
  splash.SetMessage(message);
  splash.SetProgress(progress);
  return splash.grab().toImage();
}

TEST(ProgressSplash, CardAndBarFollowTheProgress) {
  vltest::App();
  TProgressSplash splash;
  EXPECT_EQ(splash.size(), QSize(400, 45));
  EXPECT_EQ(splash.Progress(), 0);
  EXPECT_EQ(splash.Message(), "");
  EXPECT_EQ(splash.BarColor(), QColor(Qt::blue));

  struct Case {
    int progress;
    int bar;
  };
  // Out-of-range values keep the bar on the card.
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{37, 148}, Case{100, 400}, Case{150, 400}, Case{-5, 0}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(TProgressSplash::BarWidth(400, c.progress), c.bar);
    EXPECT_EQ(BarPixels(Render(c.progress, QString())), c.bar);
  }
  EXPECT_EQ(TProgressSplash::BarWidth(333, 50), 166);  // truncated, not rounded
}

TEST(ProgressSplash, ShowsThePercentageUntilAMessageIsSet) {
  vltest::App();
  // Without a message the bar reads exactly what the message "37%" would show.
  EXPECT_EQ(Render(37, QString()), Render(37, "37%"));
  EXPECT_NE(Render(37, QString()), Render(37, "38%"));
  EXPECT_NE(Render(37, "Saving objects"), Render(37, "37%"));
}

TEST(ProgressSplash, LoaderProgressSetsTheLoadingTitleAndRoundsDown) {
  vltest::App();
  TProgressSplash splash("Opening");
  splash.SetMessage("Opening project..");
  splash.setValueSlot("Generating Volume", 99.9);
  EXPECT_EQ(splash.Title(), "Loading files...");
  EXPECT_EQ(splash.Progress(), 99);
  EXPECT_EQ(splash.Message(), "Opening project..");  // the signal's text does not replace it
  splash.setValueSlot(QString(), 0.2);
  EXPECT_EQ(splash.Progress(), 0);
}

}  // namespace
