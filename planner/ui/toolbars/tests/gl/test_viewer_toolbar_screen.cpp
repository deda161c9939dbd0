// The mode toolbar on the X screen with its More menu open: the menu opens with its top-left
// corner at the button's bottom-left corner and the screen shows it there over the black
// window, listing its entries.

#include "TVLViewerToolbar.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(ViewerToolbarScreen, MoreMenuOpensUnderItsButton) {
  vltest::App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  vltest::DataFolderOverride folder(dir.path());
  QWidget window;
  window.setStyleSheet("background-color: black;");
  window.setGeometry(0, 0, 1200, 300);
  auto* bar = new TVLViewerToolbar(&window, 0);
  bar->setGeometry(0, 0, 1200, 90);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  vltest::Settle(30);

  QRect menuRect;
  QPoint corner;
  QImage shot;
  QTimer::singleShot(300, bar, [&] {
    QMenu* menu = bar->MoreMenu();
    vltest::Settle(30);
    menuRect = menu->geometry();
    corner = bar->btnMore->mapToGlobal(QPoint(0, bar->btnMore->height()));
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    menu->close();
  });
  bar->btnMore->click();
  ASSERT_FALSE(shot.isNull()) << "the menu never showed";
  EXPECT_EQ(menuRect.topLeft(), corner);
  // The designed 145 pixels, widened to the entries' whole texts in our face.
  EXPECT_EQ(menuRect.width(), bar->MoreMenu()->maximumWidth());
  EXPECT_GE(menuRect.width(), 145);

  // Inside the menu the screen is no longer the black window; beside it, it still is.
  const auto lit = [&shot](const QRect& r) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
      for (int x = r.left(); x <= r.right(); x += 2) {
        const QRgb p = shot.pixel(x, y);
        if (qRed(p) > 40 || qGreen(p) > 40 || qBlue(p) > 40) ++count;
      }
    return count;
  };
  const QRect inside = menuRect.adjusted(4, 4, -4, -4).intersected(shot.rect());
  const QRect beside = QRect(menuRect.right() + 20, menuRect.top() + 10, 60, 60).intersected(shot.rect());
  ASSERT_FALSE(inside.isEmpty());
  EXPECT_GT(lit(inside), inside.width() * inside.height() / 8);
  EXPECT_EQ(lit(beside), 0);
}

}  // namespace
