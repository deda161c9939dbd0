// The first window as the user sees it.

#include "DataFolder.h"
#include "TKelmoViewImpl.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTest>

namespace {

QStringList HeaderTexts(const QTableWidget& table) {
  QStringList texts;
  for (int i = 0; i < table.columnCount(); ++i) {
    texts << table.horizontalHeaderItem(i)->text();
  }
  return texts;
}

TEST(BrowserWindow, ShowsTheDarkThemeAndAnEmptyStudiesTable) {
  vltest::App();
  TKelmoViewImpl window(nullptr, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.CompleteFirstShow();

  EXPECT_EQ(window.windowTitle(), "Varnolith");
  const QTableWidget* table = window.StudiesTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_EQ(HeaderTexts(*table), QStringList({"Patient name", "Patient ID", "Birth date", "Study date",
                                              "Description", "Modality"}));
  // The status names only what is missing (the planner is there) and how a series reaches it.
  const QString missing = window.StatusText().section('.', 0, 0);
  EXPECT_TRUE(missing.startsWith("Not built yet: the study database")) << missing.toStdString();
  EXPECT_FALSE(missing.contains("planner")) << missing.toStdString();
  EXPECT_TRUE(window.StatusText().contains("command line")) << window.StatusText().toStdString();

  const QImage shot = window.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(QColor(shot.pixel(3, 3)), QColor("#232529"));  // the window background
  // Mostly dark, with the orange accent of the title somewhere in it.
  int dark = 0, accent = 0;
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) {
      const QColor c(shot.pixel(x, y));
      dark += c.lightness() < 80;
      accent += c.red() > 200 && c.green() > 100 && c.green() < 170 && c.blue() < 110;
    }
  }
  const int samples = ((shot.height() + 1) / 2) * ((shot.width() + 1) / 2);
  EXPECT_GT(dark, samples * 8 / 10);
  EXPECT_GT(accent, 20);
}

TEST(BrowserWindow, StartsTheBrowserLog) {
  vltest::App();
  TKelmoViewImpl window(nullptr, 0);
  QFile log(AppDataFolder() + "logOpen.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_TRUE(text.contains(":: Log Started\n"));
  EXPECT_TRUE(text.contains(":: TKelmoViewImpl::TKelmoViewImpl Start\n"));
}

TEST(BrowserWindow, GlobalPointerIsClearedWhenTheWindowGoes) {
  vltest::App();
  {
    TKelmoViewImpl window(nullptr, 0);
    TKelmoViewImpl::SetGlobal(&window);
    EXPECT_EQ(TKelmoViewImpl::Global(), &window);
  }
  EXPECT_EQ(TKelmoViewImpl::Global(), nullptr);
}

}  // namespace
