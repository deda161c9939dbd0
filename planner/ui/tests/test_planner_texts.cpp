// At the default font and a full-HD screen, the planner window shows its top bar's captions, its
// menu bar's entries and every entry of its menus whole.
#include "MenuActions.h"
#include "MenuTextChecks.h"
#include "PlannerHost.h"
#include "ScaleToScreen.h"
#include "TVLButton.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// The flat bar buttons' left padding and their one-pixel border on each side.
constexpr int kButtonPadding = 4;

TEST(PlannerTexts, TopBarCaptionsMenuBarAndMenusAreWholeAtFullHd) {
  vltest::App();
  struct FullHdScreen {
    FullHdScreen() { SetPrimaryScreenSizeOverride(QSize(1920, 1080)); }
    ~FullHdScreen() { SetPrimaryScreenSizeOverride(QSize()); }
  } screen;
  vltest::PlannerHost host = vltest::BoneBlockHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1920, 1080));
  vltest::Settle();

  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  int captions = 0;
  for (const TVLButton* button : bar->findChildren<TVLButton*>()) {
    if (!button->isVisible() || button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) continue;
    const QString caption = button->GetCaption();
    if (caption.isEmpty()) continue;
    SCOPED_TRACE(caption.toStdString());
    EXPECT_EQ(button->text(), caption);
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(caption) + kButtonPadding);
    ++captions;
  }
  // Groups, Extras, Matching, Ruler, Scan Actions, More, Save, Close.
  EXPECT_GE(captions, 8);

  // The menu bar's entries all stand on the bar (none goes into its overflow button).
  QMenuBar* menuBar = frmmainform->menuBar();
  if (menuBar->isVisible()) {
    for (QAction* entry : menuBar->actions()) {
      if (!entry->isVisible()) continue;
      SCOPED_TRACE(entry->text().toStdString());
      const QRect place = menuBar->actionGeometry(entry);
      EXPECT_FALSE(place.isEmpty());
      EXPECT_TRUE(menuBar->rect().contains(place));
    }
  }

  // Every menu the top bar's buttons and the menu bar open, and the window's other menus.
  QList<QMenu*> menus;
  for (const TVLButton* button : bar->findChildren<TVLButton*>())
    if (button->menu()) menus << button->menu();
  menus << bar->MoreMenu();
  for (QAction* entry : menuBar->actions())
    if (entry->menu()) menus << entry->menu();
  menus << frmmainform->findChildren<QMenu*>();
  QSet<QMenu*> seen;
  int entries = 0;
  for (QMenu* menu : menus) entries += vltest::ExpectMenuTextsWhole(menu, MenuTextRoom, &seen);
  // The Extras menu's "Assign Teeth # for implants" among them.
  EXPECT_GE(entries, 30);
  delete frmmainform;
}

}  // namespace
