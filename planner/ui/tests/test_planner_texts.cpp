// At the default font and a full-HD screen, the planner window shows its top bar at its top with
// the menu row and the project label in it, apart from each other and from the bar's buttons, and
// its top bar's captions, its menu row's entries and every entry of its menus whole.
#include "MenuActions.h"
#include "MenuTextChecks.h"
#include "PlannerHost.h"
#include "ScaleToScreen.h"
#include "TVLButton.h"
#include "TWidget2D.h"
#include "TImageType.h"
#include "TVLViewerToolbar.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

namespace {

TEST(PlannerTexts, TopBarHoldsTheMenusAndTheCaptionApartAndAllTextsAreWholeAtFullHd) {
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
  const int captions = vltest::ExpectBarCaptionsWhole(bar->findChildren<TVLButton*>());
  // Groups, Extras, Matching, Ruler, Scan Actions, More, Save, Close.
  EXPECT_GE(captions, 8);

  // The top bar stands at the window's top: the plain menu bar is hidden, its entries show in the
  // bar's menu row, each on the row (none in its overflow button), and the rows of command
  // buttons stand below the bar.
  const auto inWindow = [](const QWidget* w) { return QRect(w->mapTo(frmmainform, QPoint(0, 0)), w->size()); };
  QMenuBar* menuBar = frmmainform->menuBar();
  EXPECT_FALSE(menuBar->isVisible());
  QMenuBar* row = bar->MenuRow();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->isVisible());
  EXPECT_EQ(row->actions(), menuBar->actions());
  EXPECT_GE(row->actions().size(), 6);
  const QRect barRect = inWindow(bar->leftToolbarWidget);
  EXPECT_LE(barRect.top(), 12);
  EXPECT_TRUE(barRect.contains(inWindow(row)));
  for (QAction* entry : row->actions()) {
    if (!entry->isVisible()) continue;
    SCOPED_TRACE(entry->text().toStdString());
    const QRect place = row->actionGeometry(entry);
    EXPECT_FALSE(place.isEmpty());
    EXPECT_TRUE(row->rect().contains(place));
  }
  for (const QToolBar* tools : frmmainform->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!tools->isVisible()) continue;
    SCOPED_TRACE(tools->windowTitle().toStdString());
    EXPECT_GT(inWindow(tools).top(), barRect.bottom());
  }

  // The patient's name over the logo, the menu row and the buttons stand apart, each whole.
  bar->SetProjectLabel(QStringLiteral("Doe Jane"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(bar->patientLabel->isVisible());
  const QFontMetrics captionMetrics(bar->patientLabel->font());
  EXPECT_GE(bar->patientLabel->width(), captionMetrics.horizontalAdvance(QStringLiteral("Doe Jane")));
  EXPECT_GE(bar->patientLabel->height(), captionMetrics.height());
  QList<const QWidget*> parts{bar->patientLabel, row, bar->findChild<QLabel*>(QStringLiteral("vlLogoLabelLeft")),
                              bar->findChild<QLabel*>(QStringLiteral("versionLabel"))};
  for (const TVLButton* button : bar->findChildren<TVLButton*>()) parts << button;
  for (int i = 0; i < parts.size(); ++i)
    for (int j = i + 1; j < parts.size(); ++j) {
      if (!parts[i] || !parts[j] || !parts[i]->isVisible() || !parts[j]->isVisible()) continue;
      if (parts[i]->isAncestorOf(parts[j]) || parts[j]->isAncestorOf(parts[i])) continue;
      SCOPED_TRACE((parts[i]->objectName() + " / " + parts[j]->objectName()).toStdString());
      EXPECT_FALSE(inWindow(parts[i]).intersects(inWindow(parts[j])));
    }
  if (const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS"); !folder.isEmpty())
    frmmainform->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/planner_top_bar.png"));

  // The MPR layout's views take the whole central area, over the top bar: the window's menu bar
  // then carries the menus above them, so "Layout" still leads back; the 3D layout keeps the bar.
  const struct {
    const char* entry;
    bool menuBarShown;
  } layouts[] = {{"layoutMPRAction", true}, {"layout3DAction", false}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.entry);
    auto* entry = frmmainform->findChild<QAction*>(QLatin1String(l.entry));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    vltest::Settle();
    EXPECT_EQ(menuBar->isVisible(), l.menuBarShown);
    if (l.menuBarShown) {
      EXPECT_TRUE(menuBar->actions().contains(entry->parentWidget() ? static_cast<QMenu*>(entry->parentWidget())->menuAction()
                                                                    : nullptr));
      EXPECT_LE(inWindow(menuBar).bottom(), inWindow(frmmainform->GetSliceView(AXIAL)).top());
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
  for (QMenu* menu : menus) entries += vltest::ExpectMenuTextsWhole(menu, MenuTextRoom, kMenuTextMargin, &seen);
  // The Extras menu's "Assign Teeth # for implants" among them.
  EXPECT_GE(entries, 30);
  delete frmmainform;
}

}  // namespace
