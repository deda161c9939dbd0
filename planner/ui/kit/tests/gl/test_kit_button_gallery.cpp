// The kit buttons as they show on a real X screen (Xvfb 1920 x 1080): every TVLButton paint mode
// enabled and disabled, and a checked kit button, in one window.  The screenshot is probed where
// the look is fixed (the orange frame of a checked button, the covers of disabled ones) and
// compared with a kept baseline by ImageMagick (compare -metric AE -fuzz 2%), text masked: the
// fonts of the machine running the test decide how captions look.
//
// VL_UPDATE_BASELINES=1 writes the baseline instead of comparing.

#include "ResourcePaths.h"
#include "ScaleToScreen.h"
#include "TButton.h"
#include "TVLButton.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Fails the test on a style-sheet parse warning.
void FailOnStyleSheetWarnings(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String("Could not parse"))) ADD_FAILURE() << text.toStdString();
}

struct Tile {
  const char* name;
  std::function<void(TVLButton&)> setUp;
  bool enabled;
};

constexpr int kTileWidth = 220;
constexpr int kTileHeight = 44;
constexpr int kGap = 12;

QRect TileRect(int index) {
  return QRect(kGap + (index % 2) * (kTileWidth + kGap), kGap + (index / 2) * (kTileHeight + kGap), kTileWidth, kTileHeight);
}

class KitGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    previousHandler_ = qInstallMessageHandler(&FailOnStyleSheetWarnings);
    QGuiApplication::setFont(QFont("DejaVu Sans", 9));
  }
  void TearDown() override { qInstallMessageHandler(previousHandler_); }

 private:
  QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(KitGallery, EveryPaintModeEnabledAndDisabledAndACheckedButton) {
  if (!vltest::OnOwnXScreen()) return;
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  if (screen != QSize(1920, 1080)) GTEST_SKIP() << "needs the 1920 x 1080 Xvfb screen";

  const QString ok = ResourceVLFolder() + "ok_24px.png";
  const QString next = ResourceVLFolder() + "next.png";
  const std::vector<Tile> tiles = {
      {"standard", [](TVLButton&) {}, true},
      {"standard", [](TVLButton&) {}, false},
      {"dialog", [&](TVLButton& b) { b.dialogButton = true; b.SetIcon(ok, true); b.SetText("OK", Qt::ToolButtonTextBesideIcon); }, true},
      {"dialog", [&](TVLButton& b) { b.dialogButton = true; b.SetIcon(ok, true); b.SetText("OK", Qt::ToolButtonTextBesideIcon); }, false},
      {"small icon", [&](TVLButton& b) { b.smallIcon = true; b.SetIcon(ok, false); }, true},
      {"small icon", [&](TVLButton& b) { b.smallIcon = true; b.SetIcon(ok, false); }, false},
      {"image text", [&](TVLButton& b) { b.SetImageAndText("Next", next); }, true},
      {"image text", [&](TVLButton& b) { b.SetImageAndText("Next", next); }, false},
      {"solid cover", [](TVLButton& b) { b.solidDisabledCover = true; }, false},
      {"gradient cover", [](TVLButton& b) { b.gradientDisabledCover = true; }, false},
      {"no cover", [](TVLButton& b) { b.noDisabledCover = true; }, false},
      {"checked", [](TVLButton& b) { b.setCheckable(true); b.setChecked(true); }, true},
  };

  QWidget window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.setAttribute(Qt::WA_StyledBackground);
  window.setStyleSheet("QWidget { background-color: #505050; }");
  window.setFixedSize(2 * kTileWidth + 3 * kGap, 6 * (kTileHeight + kGap) + kGap);
  std::vector<TVLButton*> buttons;
  for (size_t i = 0; i < tiles.size(); ++i) {
    auto* button = new TVLButton(&window);
    tiles[i].setUp(*button);
    button->setGeometry(TileRect(static_cast<int>(i)));
    button->setEnabled(tiles[i].enabled);
    buttons.push_back(button);
  }
  window.move(0, 0);
  window.show();
  ASSERT_TRUE(vltest::ProcessUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
  vltest::Settle(30);
  QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // What a screen shows is what the window paints.
  const QImage onScreen = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(onScreen.size(), shot.size());
  EXPECT_EQ(onScreen.pixel(TileRect(11).topLeft() + QPoint(0, 20)), shot.pixel(TileRect(11).topLeft() + QPoint(0, 20)));

  // The checked frame is the orange accent; an enabled plain button keeps its grey frame.
  EXPECT_EQ(QColor(shot.pixel(TileRect(11).left(), TileRect(11).center().y())), QColor("#FF8C3C"));
  EXPECT_EQ(QColor(shot.pixel(TileRect(0).left(), TileRect(0).center().y())), QColor("#646464"));
  // Disabled covers: dark cover with its grey frame, the solid cover's dark grey, the gradient
  // cover halfway, no cover at all.
  const auto centre = [&](int i) { return QColor(shot.pixel(TileRect(i).center())); };
  const QColor background("#505050");
  EXPECT_EQ(centre(0), background);
  EXPECT_LT(centre(1).lightness(), 20);
  EXPECT_EQ(QColor(shot.pixel(TileRect(1).topLeft())), QColor(60, 60, 60));
  EXPECT_NEAR(centre(8).red(), 0.8 * 19 + 0.2 * 0x50, 2);
  EXPECT_NEAR(centre(9).red(), 0.5 * 0x50 + 0.5 * (19 * 200 / 255.0 + 0x50 * 55 / 255.0), 3);
  EXPECT_EQ(centre(10), background);
  EXPECT_LT(centre(7).lightness(), centre(6).lightness());  // image-and-text, disabled: covered
  // The dialog button's frame: rgb(70, 70, 70) at rest.
  EXPECT_EQ(QColor(shot.pixel(TileRect(2).left(), TileRect(2).center().y())), QColor(70, 70, 70));

  // Mask the captions (dialog and image-and-text tiles), then compare with the baseline.
  {
    QPainter mask(&shot);
    for (const int i : {2, 3}) mask.fillRect(TileRect(i).adjusted(60, 4, -4, -4), Qt::magenta);
    for (const int i : {6, 7}) mask.fillRect(TileRect(i).adjusted(4, 4, -25, -4), Qt::magenta);
  }
  const QString baseline = QStringLiteral(VL_KIT_BASELINES) + "/kit_gallery.png";
  if (qEnvironmentVariableIntValue("VL_UPDATE_BASELINES") == 1) {
    ASSERT_TRUE(shot.save(baseline));
    GTEST_SKIP() << "baseline written";
  }
  ASSERT_TRUE(QFile::exists(baseline));
  QTemporaryDir dir;
  const QString actual = dir.filePath("kit_gallery.png");
  ASSERT_TRUE(shot.save(actual));
  QProcess compare;
  compare.start("compare", {"-metric", "AE", "-fuzz", "2%", actual, baseline, dir.filePath("diff.png")});
  ASSERT_TRUE(compare.waitForFinished(30000));
  const QString differing = QString::fromLocal8Bit(compare.readAllStandardError()).trimmed();
  EXPECT_EQ(compare.exitCode(), 0) << "differing pixels: " << differing.toStdString();
  EXPECT_EQ(differing.toDouble(), 0.0);
}

// The real screen 0 of the X server, no size override: run under Xvfb with -screen 0 WxHx24 for
// each of the three screens.
TEST(ScaleToScreenOnXvfb, DesignSizesFollowTheRealScreen) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::App();
  const QSize screen = QGuiApplication::screens().first()->geometry().size();
  const struct {
    QSize screen;
    int h40, w250, h3;
    QSize kitIcon;
  } cases[] = {{{1920, 1080}, 40, 250, 3, {45, 25}}, {{1280, 720}, 27, 167, 2, {30, 17}}, {{2560, 1440}, 53, 333, 4, {60, 33}}};
  for (const auto& c : cases) {
    if (c.screen != screen) continue;
    EXPECT_EQ(PrimaryScreenSize(), screen);
    EXPECT_EQ(ScaleToScreen(40, "H"), c.h40);
    EXPECT_EQ(ScaleToScreen(250, "W"), c.w250);
    EXPECT_EQ(ScaleToScreen(3, "H"), c.h3);
    EXPECT_EQ(ScaleToScreen(2.5, "axis"), 3);
    EXPECT_EQ(TVLButton::KitIconSize(), c.kitIcon);
    return;
  }
  GTEST_SKIP() << "no table row for a " << screen.width() << " x " << screen.height() << " screen";
}

}  // namespace
