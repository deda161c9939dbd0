// The browser's library dialog on a real 1920 x 1080 screen (Xvfb): the dialog at x 20..629 and
// the abutment panel at x 640..1889, both drawn there, with the library's manufacturers in the
// first column.  A screenshot of the whole screen goes to test-output/stl_library_dialog/.

#include "../StlWidgetTest.h"
#include "TSTLBaseWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

using BrowserLibraryScreen = vltest::StlLibraryTest;

TEST_F(BrowserLibraryScreen, DialogAndPanelStandOnTheirThirds) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->geometry().width() != 1920) GTEST_SKIP() << "needs the 1920 pixel wide screen of Xvfb";
  TSTLBaseWidget dialog(nullptr);
  dialog.move(dialog.x(), screen->geometry().height() / 2 - dialog.height() / 2);
  dialog.show();
  vltest::Settle(40);
  QWidget* panel = dialog.AbutmentPanel();
  EXPECT_EQ(dialog.geometry().left(), 20);
  EXPECT_EQ(dialog.geometry().right(), 629);
  EXPECT_EQ(panel->geometry().left(), 640);
  EXPECT_EQ(panel->geometry().right(), 1889);
  EXPECT_EQ(panel->geometry().top(), dialog.geometry().top());
  EXPECT_EQ(dialog.geometry().top(), 1080 / 2 - 615 / 2);

  const QImage shot = screen->grabWindow(0).toImage();
  shot.save(vltest::TestOutputFolder("stl_library_dialog") + "/browser_library_screen.png");
  // The orange captions and frames of the forms lie inside the two rectangles only: none in the
  // 10-pixel gap or beyond the outer edges.
  int inDialog = 0, inPanel = 0, outside = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (!(c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 110)) continue;
      if (x >= 20 && x <= 629) {
        ++inDialog;
      } else if (x >= 640 && x <= 1889) {
        ++inPanel;
      } else {
        ++outside;
      }
    }
  EXPECT_GT(inDialog, 1000);
  EXPECT_GT(inPanel, 1000);
  EXPECT_EQ(outside, 0);
  dialog.CloseButton()->click();
  EXPECT_FALSE(panel->isVisible());
}

}  // namespace
