// At the default font and a full-HD screen, the browser shows its table headers, its top bar's
// captions and every entry of its menus whole, and a header fitted to its texts follows the
// window's width.
#include "MenuActions.h"
#include "MenuTextChecks.h"
#include "PrivateDatabase.h"
#include "ScaleToScreen.h"
#include "TKelmoViewImpl.h"
#include "TProjectsTable.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLOpenerToolbar.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QByteArray>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QSet>
#include <QTableWidget>
#include <QTest>

namespace {

// The header style's right margin beside each section's text.
constexpr int kSectionMargin = 10;

TEST(BrowserTexts, HeadersTopBarCaptionsAndMenusAreWholeAtFullHd) {
  vltest::App();
  vltest::browser::PrivateDatabase database;
  struct FullHdScreen {
    FullHdScreen() { SetPrimaryScreenSizeOverride(QSize(1920, 1080)); }
    ~FullHdScreen() { SetPrimaryScreenSizeOverride(QSize()); }
  } screen;
  TKelmoViewImpl window(nullptr, 0);
  window.resize(1920, 1080);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();
  QCoreApplication::processEvents();

  const QList<QTableWidget*> tables = {static_cast<QTableWidget*>(window.studiesTable),
                                       static_cast<QTableWidget*>(window.seriesTable),
                                       static_cast<QTableWidget*>(window.projectsTable)};
  const auto expectHeaderTextsWhole = [&tables] {
    for (const QTableWidget* table : tables) {
      ASSERT_NE(table, nullptr);
      SCOPED_TRACE(table->metaObject()->className());
      const QHeaderView* header = table->horizontalHeader();
      const QFontMetrics metrics(header->font());
      for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString text = table->model()->headerData(section, Qt::Horizontal).toString();
        SCOPED_TRACE(text.toStdString());
        EXPECT_GE(header->sectionSize(section), metrics.horizontalAdvance(text) + kSectionMargin);
      }
    }
  };
  expectHeaderTextsWhole();

  // No table is designed with user-sized sections: the ones there now were stretched sections
  // too narrow for their texts.  A wider window widens the studies table (the series and projects
  // panels keep their widths): its sections stretch again.  Back at full HD every text is whole
  // once more.
  struct Widened {
    QHeaderView* header;
    int section;
    int headerWidth;
  };
  QList<Widened> widened;
  for (QTableWidget* table : tables)
    for (int section = 0; section < table->columnCount(); ++section)
      if (table->horizontalHeader()->sectionResizeMode(section) == QHeaderView::Interactive)
        widened << Widened{table->horizontalHeader(), section, table->horizontalHeader()->width()};
  window.resize(3600, 1080);
  QCoreApplication::processEvents();
  int stretchedAgain = 0;
  for (const Widened& w : widened) {
    if (w.header->width() < w.headerWidth + 1000) continue;
    EXPECT_EQ(w.header->sectionResizeMode(w.section), QHeaderView::Stretch) << w.section;
    ++stretchedAgain;
  }
  EXPECT_GE(stretchedAgain, 1) << "the studies table's description is too narrow at full HD";
  expectHeaderTextsWhole();
  window.resize(1920, 1080);
  QCoreApplication::processEvents();
  expectHeaderTextsWhole();

  ASSERT_NE(window.OpenerToolbar(), nullptr);
  const int checked = vltest::ExpectBarCaptionsWhole(window.OpenerToolbar()->findChildren<TVLButton*>());
  // Import, Extras, Scan Actions and the others on the bar.
  EXPECT_GE(checked, 4);

  // The patient's name over the logo stands whole inside the bar, clear of the logo, the version
  // and the buttons.
  window.OpenerToolbar()->SetProjectLabel(QStringLiteral("Doe Jane"));
  QCoreApplication::processEvents();
  if (const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS"); !folder.isEmpty())
    window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/browser_caption.png"));
  {
    const QWidget* bar = window.OpenerToolbar();
    const auto* caption = bar->findChild<QLabel*>(QStringLiteral("patientLabel"));
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->isVisible());
    const auto inBar = [bar](const QWidget* w) { return QRect(w->mapTo(bar, QPoint(0, 0)), w->size()); };
    const QFontMetrics metrics(caption->font());
    EXPECT_GE(caption->height(), metrics.height());
    EXPECT_GE(caption->width(), metrics.horizontalAdvance(caption->text()));
    EXPECT_TRUE(bar->rect().contains(inBar(caption)));
    QList<const QWidget*> others;
    for (const char* name : {"vlLogoLabelLeft", "versionLabel"}) others << bar->findChild<QLabel*>(QLatin1String(name));
    for (const TVLButton* button : bar->findChildren<TVLButton*>()) others << button;
    for (const QWidget* other : others) {
      if (!other || !other->isVisible()) continue;
      SCOPED_TRACE(other->objectName().toStdString());
      EXPECT_FALSE(inBar(caption).intersects(inBar(other)));
    }
  }

  // Every menu the bar's buttons open, and the window's other menus, as the user opens them.
  QList<QMenu*> menus;
  for (const TVLButton* button : window.OpenerToolbar()->findChildren<TVLButton*>())
    if (button->menu()) menus << button->menu();
  menus << window.findChildren<QMenu*>();
  QSet<QMenu*> seen;
  int entries = 0;
  for (QMenu* menu : menus) entries += vltest::ExpectMenuTextsWhole(menu, MenuTextRoom, kMenuTextMargin, &seen);
  // The 3D menu's "Always Use Sub-series" among them.
  EXPECT_GE(entries, 10);
}

}  // namespace
