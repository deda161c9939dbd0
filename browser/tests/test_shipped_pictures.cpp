// The browser on a study with a generated series, and the planner opened on that series from the
// series table: every picture button of every window shows its picture, every picture cursor has
// its picture, and neither log reports a missing icon.

#include "GeneratedSeries.h"
#include "PrivateDatabase.h"
#include "TestSupport.h"

#include "DataFolder.h"
#include "PlannerModule.h"
#include "TButton.h"
#include "TDllLoader.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TStudiesTable.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDir>
#include <QFile>

namespace {

// The picture buttons without their picture and the picture cursors without theirs, of every
// widget of the process.
QStringList BlankPictures(const char* where) {
  // Collects one line of text per blank picture, with the given label in front, so the list
  // doubles as the failure message and an empty list means the check passed.
  QStringList blank;
  // The list spans the whole process, hidden widgets included, so the call made from the planner
  // goes over the browser's widgets again.
  for (QWidget* widget : QApplication::allWidgets()) {
    const auto* button = qobject_cast<TButton*>(widget);
    // A button that names no icon is left out; only a name with a null icon behind it counts as
    // blank.
    if (button && !button->GetIconName().isEmpty() && button->icon().isNull())
      blank << QString("%1: button %2: %3").arg(where, button->objectName(), button->GetIconName());
    // WA_SetCursor leaves out widgets that merely inherit a parent's cursor. A bitmap cursor may
    // be built from a pixmap or from a bitmap with a mask, so it is blank only when both are null.
    if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::BitmapCursor &&
        widget->cursor().pixmap().isNull() && widget->cursor().bitmap(Qt::ReturnByValue).isNull())
      blank << QString("%1: cursor of %2").arg(where, widget->objectName());
  }
  return blank;
}

QStringList MissingIconLines(const QString& logFile) {
  QFile file(logFile);
  QStringList lines;
  // A log that cannot be opened, an empty path included, gives no lines and so reads the same as a
  // log without missing icons.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.contains("Missing icon")) lines << line;
  }
  return lines;
}

// The planner's exec slot takes a plain function, which cannot capture the test's locals, so the
// findings travel through these globals and are checked once the planner has returned.
QStringList g_plannerBlank;
QStringList g_plannerLog;
bool g_plannerRan = false;

int InspectingExec() {
  g_plannerRan = frmmainform != nullptr;
  // Pending show and paint events run first, so the widgets are looked at in their displayed
  // state.
  QCoreApplication::processEvents();
  g_plannerBlank = BlankPictures("planner");
  if (GlobalLogger()) g_plannerLog = MissingIconLines(GlobalLogger()->Path());
  return xExec();  // VARNOLITH_TEST_AUTOCLOSE_MS = 0: returns at once
}

TEST(ShippedPictures, BrowserAndPlannerOnASeriesShowEveryPictureAndCursor) {
  vltest::App();
  vltest::browser::PrivateDatabase database;
  const vltest::browser::GeneratedSeries series(vltest::browser::SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;
  qputenv(kAutoCloseVariable, "0");

  TKelmoViewImpl browser(nullptr, 0);
  browser.resize(1400, 900);
  browser.show();
  browser.CompleteFirstShow();
  const QStringList files = series.Files();
  // The second argument is true for the last file only, where i + 1 equals the file count.
  for (int i = 0; i < files.size(); ++i) ASSERT_TRUE(browser.ImportDicomFile(files[i], i + 1 == files.size()));
  browser.StudiesTable()->FillFromDatabase();
  vltest::Settle();
  ASSERT_EQ(browser.StudiesTable()->rowCount(), 1);
  ASSERT_EQ(browser.seriesTable->rowCount(), 1);
  const QStringList browserBlank = BlankPictures("browser");
  EXPECT_TRUE(browserBlank.isEmpty()) << browserBlank.join('\n').toStdString();
  const QString browserLog = GlobalLogger() ? GlobalLogger()->Path() : QString();
  const QStringList browserMissing = MissingIconLines(browserLog);
  EXPECT_TRUE(browserMissing.isEmpty()) << browserMissing.join('\n').toStdString();

  PlannerModuleTable table;
  FillPlannerModuleTable(table);
  // The table keeps the planner's real functions apart from exec, so a real planner window is
  // built and then inspected at the moment it would start its loop.
  table.fExec = &InspectingExec;
  browser.Loader()->dllLoader->Table() = table;
  browser.seriesTable->setCurrentCell(0, 1);
  browser.seriesTable->OpenCurrentSeries();
  qunsetenv(kAutoCloseVariable);
  // Without this check the two empty lists below would also pass if the planner had never opened.
  ASSERT_TRUE(g_plannerRan);
  EXPECT_TRUE(g_plannerBlank.isEmpty()) << g_plannerBlank.join('\n').toStdString();
  EXPECT_TRUE(g_plannerLog.isEmpty()) << g_plannerLog.join('\n').toStdString();
}

}  // namespace
