// The about dialog over a browser-sized window: the build date read from the version text, the
// places of the dialog, band and dim overlay, what the window shows while the dialog runs, the
// support links through the URL seam, and that nothing is left once it is closed.

#include "AboutDialog.h"
#include "TClickLabel.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AboutDialog, BuildDateAndVersionLineFromTheVersionText) {
  struct Case {
    const char* version;
    const char* date;
  };
  const Case cases[] = {
      {"20190822.12", "22.08.2019"}, {"20191231.23", "31.12.2019"}, {"unknown", ""},     {"", ""},
      {"2019-08-22", ""},           {"20191322.12", ""},           {"20190822", ""},    {"v5.0.20190822.12", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vl::about::BuildDateText(c.version), QString(c.date)) << c.version;
  }
  EXPECT_EQ(vl::about::VersionLine("unknown"), "Version 5.0 ()");
  EXPECT_EQ(vl::about::VersionLine("20190822.12"), "Version 5.0 (22.08.2019)");
}

TEST(AboutDialog, PlacesOnAFullHdWindow) {
  EXPECT_EQ(vl::about::DialogRect(1920, 1080), QRect(QPoint(560, 340), QPoint(1359, 739)));
  EXPECT_EQ(vl::about::BandRect(1920, 1080), QRect(QPoint(0, 315), QPoint(1919, 764)));
  EXPECT_EQ(vl::about::DimOverlayRect(1920, 1080), QRect(QPoint(10, 100), QPoint(1909, 1069)));
  // Odd sizes: integer halves for the dialog, a rounded middle for the band.
  EXPECT_EQ(vl::about::DialogRect(1001, 601).topLeft(), QPoint(100, 100));
  EXPECT_EQ(vl::about::BandRect(1001, 601).top(), 301 - 225);
}

TEST(AboutDialog, RunsOverTheWindowAndLeavesNothingBehind) {
  vltest::App();
  QWidget window;
  window.setStyleSheet("QWidget { background: white; }");
  window.setGeometry(0, 0, 1920, 1080);
  window.show();
  vltest::Settle();
  const int childrenBefore = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size();

  std::vector<QUrl> opened;
  vl::about::SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });

  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->geometry(), QRect(window.mapToGlobal(QPoint(560, 340)), QSize(800, 400)));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog->windowTitle(), "Info");
    EXPECT_EQ(dialog->findChild<QLabel*>("versionUpper")->text(), "Version 5.0 (22.08.2019)");
    EXPECT_EQ(dialog->findChild<QLabel*>("versionLower")->text(), "Version 5.0 (22.08.2019)");
    EXPECT_EQ(dialog->findChild<QLabel*>("label_4")->text(), "Database engine buid:");
    EXPECT_EQ(dialog->findChild<QLabel*>("engineBuildLbl")->text(), "Support contact - Also available on Saturday!");

    // The window under the dialog: untouched above the dim overlay, a quarter darker inside it,
    // black in the band.
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(960, 50), QColor(Qt::white));
    const QColor dimmed = shot.pixelColor(960, 200);
    EXPECT_NEAR(dimmed.red(), 191, 3);
    EXPECT_EQ(dimmed.red(), dimmed.blue());
    EXPECT_EQ(shot.pixelColor(960, 316), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(960, 763), QColor(Qt::black));
    EXPECT_NEAR(shot.pixelColor(960, 766).red(), 191, 3);

    auto* mail = dialog->findChild<TClickLabel*>("mailLabel");
    auto* call = dialog->findChild<TClickLabel*>("skypeIcon");
    EXPECT_EQ(mail->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(mail, Qt::LeftButton);
    QTest::mouseClick(call, Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("closeBtn"), Qt::LeftButton);
  });
  vl::about::RunAboutDialog(&window, "20190822.12");
  vl::about::SetUrlOpener({});

  EXPECT_TRUE(seen);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].scheme(), "mailto");
  EXPECT_EQ(opened[0].path(), "support@varnolith.example");
  EXPECT_EQ(opened[1].toString(), "skype:varnolith.support?call");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), childrenBefore);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
