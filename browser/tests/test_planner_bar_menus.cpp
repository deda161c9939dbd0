// The planner's top-bar menus on their dark sheet as the program shows them: under the browser's
// application style sheet, whose rules shape the menus opened from the kit's buttons, every entry
// shows its whole text.  Judged on the drawn menu: the text's ink ends inside its entry, clear of
// the entry's end, and is as wide as the font says the text is.
#include "KelmoOpen.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>

#include <algorithm>
#include <cstdlib>

namespace {

// A pixel is ink where it stands out from the entry's background.
bool Ink(QRgb pixel, QRgb background) {
  return std::max({std::abs(qRed(pixel) - qRed(background)), std::abs(qGreen(pixel) - qGreen(background)),
                   std::abs(qBlue(pixel) - qBlue(background))}) > 40;
}

// The columns of the text's ink in one entry of the drawn menu: from the first ink right of the
// icon (an entry with an icon shows it first, then a gap) to the last ink before a gap wider than
// any space between words.  {-1, -1} when the row holds no text.
std::pair<int, int> TextInk(const QImage& drawn, const QRect& entry, bool hasIcon) {
  const QRgb background = drawn.pixel(entry.left() + 2, entry.top() + 2);
  const auto inkColumn = [&](int x) {
    for (int y = entry.top() + 4; y <= entry.bottom() - 4; ++y)
      if (qAlpha(drawn.pixel(x, y)) > 0 && Ink(drawn.pixel(x, y), background)) return true;
    return false;
  };
  int x = entry.left();
  const int end = std::min(entry.right(), drawn.width() - 1);
  if (hasIcon) {
    while (x <= end && !inkColumn(x)) ++x;  // before the icon
    int gap = 0;
    for (; x <= end && gap < 6; ++x) gap = inkColumn(x) ? 0 : gap + 1;  // the icon and the gap after it
  }
  while (x <= end && !inkColumn(x)) ++x;
  if (x > end) return {-1, -1};
  const int first = x;
  int last = x;
  for (int gap = 0; x <= end && gap <= 12; ++x) {
    if (inkColumn(x)) {
      last = x;
      gap = 0;
    } else {
      ++gap;
    }
  }
  return {first, last};
}

TEST(PlannerBarMenus, EveryEntryOfTheDarkMenusIsDrawnWholeUnderTheProgramsSheet) {
  QApplication* app = vltest::App();
  // The sheet the browser window installs for the whole program.
  const QString saved = app->styleSheet();
  app->setStyleSheet(KelmoOpen::BuildStyleSheet(QString(), QString(), QString()));
  {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vltest::DataFolderOverride folder(dir.path());
    QWidget window;
    window.setGeometry(0, 0, 1200, 300);
    auto* bar = new TVLViewerToolbar(&window, 0);
    bar->setGeometry(0, 0, 1200, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The five menus carry the bar's dark sheet; the guide tools' submenu has it from the Extras
    // menu it belongs to.
    const struct {
      const char* name;
      QMenu* menu;
      bool ownSheet;
    } menus[] = {{"Scan Actions", bar->scanMenu, true},
                 {"More", bar->MoreMenu(), true},
                 {"Extras", bar->extrasMenu, true},
                 {"Sectional View", bar->sectionalMenu, true},
                 {"CAD", bar->cadMenu, true},
                 {"Guide Tools", bar->guideToolsMenu, false}};
    // The sheet gives checked and hovered entries rules of their own, each with its own width:
    // every menu is drawn plain, then with its checkable entries checked and each entry hovered.
    const struct {
      const char* name;
      bool checked;
      bool hovered;
    } states[] = {{"plain", false, false}, {"checked and hovered", true, true}};
    int judged = 0;
    for (const auto& state : states) {
      SCOPED_TRACE(state.name);
      for (const auto& m : menus) {
        SCOPED_TRACE(m.name);
        QMenu* menu = m.menu;
        ASSERT_NE(menu, nullptr);
        if (m.ownSheet) {
          ASSERT_TRUE(menu->styleSheet().startsWith(TVLViewerToolbar::MenuStyleSheet()));
        }
        for (QAction* action : menu->actions())
          if (action->isCheckable()) action->setChecked(state.checked);
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        const QFontMetrics metrics(menu->font());
        for (QAction* action : menu->actions()) {
          if (action->isSeparator() || !action->isVisible() || qobject_cast<QWidgetAction*>(action)) continue;
          // A line break in an entry's text shows as a space.
          const QString text = QString(action->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
          if (text.isEmpty()) continue;
          SCOPED_TRACE(text.toStdString());
          if (state.hovered) {
            menu->setActiveAction(action);
            QCoreApplication::processEvents();
          }
          const QImage drawn = menu->grab().toImage();
          ASSERT_EQ(drawn.width(), menu->width()) << "one pixel per pixel";
          const QRect entry = menu->actionGeometry(action);
          // Where the entry is drawn to: the translucent menu shows nothing right of it.
          const int row = entry.center().y();
          int drawnEnd = drawn.width() - 1;
          while (drawnEnd > 0 && qAlpha(drawn.pixel(drawnEnd, row)) == 0) --drawnEnd;
          const auto [first, last] = TextInk(drawn, entry, !action->icon().isNull());
          ASSERT_GE(first, 0) << "no text drawn";
          const int advance = metrics.horizontalAdvance(text);
          // The text, from where it is drawn, fits the entry's rectangle with a margin.
          EXPECT_LE(first + advance, std::min(entry.right(), drawnEnd) - 2)
              << "text from " << first << ", " << advance << " wide, entry to " << entry.right() << ", drawn to "
              << drawnEnd;
          // All of it is drawn: its ink is as wide as the text less the glyphs' side bearings.
          EXPECT_GE(last - first + 1, advance - 4) << "ink " << first << "-" << last;
          EXPECT_LE(last, drawnEnd - 3) << "the ink reaches the entry's end";
          ++judged;
        }
        menu->hide();
        QCoreApplication::processEvents();
      }
    }
    // Per state: six scan entries, six of More, Extras' entries and the submenus' two, five and two.
    EXPECT_GE(judged, 2 * 24);
  }
  app->setStyleSheet(saved);
}

}  // namespace
