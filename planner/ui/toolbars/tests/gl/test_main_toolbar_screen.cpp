// The main toolbar shown on the X screen: the screen's own pixels where its painting fixes them
// (black ground, dotted grip lines at the leading edge in both orientations, the grey frame of
// the 3D type button) and every button showing a picture or its text.

#include "GlobalSettings.h"
#include "TButton.h"
#include "TMainToolbar.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The pen of the grip lines: gray (128) at alpha 200 over black.
bool IsGrip(QRgb p) {
  return qAbs(qRed(p) - 100) <= 20 && qAbs(qGreen(p) - 100) <= 20 && qAbs(qBlue(p) - 100) <= 20;
}
bool IsBlack(QRgb p) { return qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16; }
// The outset grey frame: a neutral grey, lighter on the left and darker on the right.
bool IsFrameGrey(QRgb p) {
  return qRed(p) >= 48 && qRed(p) <= 216 && qAbs(qRed(p) - qGreen(p)) <= 8 && qAbs(qRed(p) - qBlue(p)) <= 8;
}

class MainToolbarScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dir.path());
    // The pictures are checked with their texts under them (the setting is off by default).
    GlobalSettingsOpen();
    WriteSettingInt("MainSettings", "TextIconShow", 1);
    bar = std::make_unique<TMainToolbar>("Main Toolbar", 0, nullptr);
  }
  void Show(const QRect& geometry) {
    bar->setGeometry(geometry);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    vltest::Settle(30);
  }
  // What the X screen shows of the toolbar.
  QImage Shot() const {
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), bar->width(), bar->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<TMainToolbar> bar;
};

TEST_F(MainToolbarScreen, HorizontalGripLinesFrameAndButtons) {
  if (!vltest::OnOwnXScreen()) return;
  Show(QRect(0, 0, 1900, 70));
  const QImage shot = Shot();
  const int h = shot.height();
  ASSERT_GE(h, 53);
  EXPECT_EQ(bar->minimumHeight(), 53) << "kept while shown";

  // Two dotted vertical lines at x = 2 and x = 7 from y = 5 to h - 5, black between and around.
  for (int x : {2, 7}) {
    int grip = 0;
    int gaps = 0;
    for (int y = 6; y < h - 6; ++y) {
      bool any = false;
      for (int dx = -1; dx <= 1; ++dx) any = any || IsGrip(shot.pixel(x + dx, y));
      any ? ++grip : ++gaps;
    }
    EXPECT_GT(grip, (h - 12) / 4) << "line at x = " << x;
    EXPECT_GT(gaps, 0) << "dotted at x = " << x;
  }
  for (int y = 0; y < h; ++y) EXPECT_TRUE(IsBlack(shot.pixel(5, y))) << "between the lines, y = " << y;
  for (int y : {0, 1, 2, h - 2, h - 1}) EXPECT_TRUE(IsBlack(shot.pixel(2, y))) << "the lines end 5 from the edge";

  // Without texts under the icons the 3D type button has a grey frame: its left edge at mid
  // height, black inside it.
  bar->textIconActSelected(false);
  vltest::Settle(30);
  const QImage iconsOnly = Shot();
  const QRect frame(bar->btnSelect3DType->mapTo(bar.get(), QPoint(0, 0)), bar->btnSelect3DType->size());
  const int midY = frame.center().y();
  EXPECT_TRUE(IsFrameGrey(iconsOnly.pixel(frame.left(), midY)) || IsFrameGrey(iconsOnly.pixel(frame.left() + 1, midY)))
      << std::hex << iconsOnly.pixel(frame.left(), midY);
  EXPECT_TRUE(IsFrameGrey(iconsOnly.pixel(frame.right(), midY)) || IsFrameGrey(iconsOnly.pixel(frame.right() - 1, midY)));
  EXPECT_GT(qGray(iconsOnly.pixel(frame.left(), midY)), qGray(iconsOnly.pixel(frame.right(), midY))) << "outset";
  EXPECT_TRUE(IsBlack(iconsOnly.pixel(frame.left() + 3, frame.top() + 3)));

  // No button is blank: each shows its picture or, without one, its text.
  for (TButton* button : bar->findChildren<TButton*>()) {
    SCOPED_TRACE(button->objectName().toStdString());
    const QRect area(button->mapTo(bar.get(), QPoint(0, 0)), button->size());
    ASSERT_TRUE(iconsOnly.rect().contains(area));
    int bright = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(iconsOnly.pixel(x, y)) > 160) ++bright;
    EXPECT_GT(bright, 10);
  }
}

TEST_F(MainToolbarScreen, VerticalGripLinesRunAcrossTheTop) {
  if (!vltest::OnOwnXScreen()) return;
  bar->setOrientation(Qt::Vertical);
  Show(QRect(0, 0, 140, 900));
  const QImage shot = Shot();
  const int w = shot.width();
  ASSERT_GT(w, 20);
  for (int y : {5, 10}) {
    int grip = 0;
    int gaps = 0;
    for (int x = 6; x < w - 6; ++x) {
      bool any = false;
      for (int dy = -1; dy <= 1; ++dy) any = any || IsGrip(shot.pixel(x, y + dy));
      any ? ++grip : ++gaps;
    }
    EXPECT_GT(grip, (w - 12) / 4) << "line at y = " << y;
    EXPECT_GT(gaps, 0) << "dotted at y = " << y;
  }
  // Between the lines (where the first buttons' captions may reach) hardly any pixel has the pen.
  const auto penPixels = [&shot, w](int y) {
    int count = 0;
    for (int x = 6; x < w - 6; ++x) count += IsGrip(shot.pixel(x, y)) ? 1 : 0;
    return count;
  };
  EXPECT_LT(penPixels(7), penPixels(5) / 3);
  for (int y = 20; y < 40; ++y) EXPECT_FALSE(IsGrip(shot.pixel(2, y))) << "no vertical line, y = " << y;
}

}  // namespace
