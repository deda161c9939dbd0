// The text logger, CatchException and the busy filter.

#include "DataFolder.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "TSimpleLogger.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <optional>
#include <stdexcept>

namespace {

const QRegularExpression kStamp("^\\d{2}:\\d{2}:\\d{2}:\\d{3}:: ");

QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    return QString();
  }
  return QString::fromUtf8(f.readAll());
}

// The text of each entry (time stamps checked and removed); lines without a stamp stay as they are.
QStringList Lines(const QString& path) {
  QStringList lines = ReadText(path).split('\n');
  EXPECT_TRUE(lines.last().isEmpty()) << "the file must end with a line end";
  lines.removeLast();
  return lines;
}

QString StripStamp(const QString& line) {
  const auto m = kStamp.match(line);
  return m.hasMatch() ? line.mid(m.capturedLength()) : QString();
}

// Opens private settings holding MainSettings/EnableLogging (or not) for CreateGlobalLogger.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseGlobalSettings();
    SetApplicationFolder(settingsDir_.path() + "/");
    GlobalSettingsOpen();
  }
  void TearDown() override { CloseGlobalSettings(); }

  static QString LogPath(const QString& name) { return AppDataFolder() + name; }

  QTemporaryDir settingsDir_;
};

TEST_F(LoggerTest, EntriesAreTimeStampedUtf8Lines) {
  TSimpleLogger* log = CreateGlobalLogger("format.txt");
  ASSERT_EQ(log, GlobalLogger());
  EXPECT_EQ(log->Path(), LogPath("format.txt"));
  const QString patient = QString::fromUtf8("M\xc3\xbcller^J\xc3\xb6rg");
  log->Log("Open " + patient);
  log->Log("two\nlines");

  const QStringList lines = Lines(LogPath("format.txt"));
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(StripStamp(lines[0]), "Log Started");
  EXPECT_EQ(StripStamp(lines[1]), "Program START");
  EXPECT_EQ(StripStamp(lines[2]), "Open " + patient);
  EXPECT_EQ(StripStamp(lines[3]), "two");
  EXPECT_EQ(lines[4], "lines");  // continuation lines carry no stamp
}

TEST_F(LoggerTest, EnableLoggingSettingDecidesAtCreation) {
  struct Case {
    std::optional<int> setting;
    QStringList expected;
  };
  const QStringList on = {"Log Started", "Program START", "after"};
  const QStringList off = {"Log Started", "TSimpleLogger Disabled. Please contact support for help."};
  const Case cases[] = {{std::nullopt, on}, {1, on}, {2, on}, {0, off}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting.value() : -1);
    if (c.setting) {
      WriteSettingInt("MainSettings", "EnableLogging", *c.setting);
    }
    TSimpleLogger* log = CreateGlobalLogger("enabled.txt");  // also starts the file anew
    log->Log("after");
    QStringList texts;
    for (const QString& line : Lines(log->Path())) {
      texts << StripStamp(line);
    }
    EXPECT_EQ(texts, c.expected);
    WriteSettingInt("MainSettings", "EnableLogging", 0);
    log->Log("setting is read once");  // a later change of the setting does not matter
    EXPECT_EQ(Lines(log->Path()).size(), c.expected.size() + (c.expected == on ? 1 : 0));
    GlobalSettings()->remove("MainSettings/EnableLogging");
  }
}

TEST_F(LoggerTest, LogPointsAndLogValuesText) {
  TSimpleLogger log("values.txt");
  const double points[2][3] = {{1, 2, 3}, {4.5, 0, -1}};
  log.LogPoints("pts", points, 2);
  log.LogPoints("none", points, 0);
  const double values[] = {1, 0, 0.5, 3.14159265, 1e-7, 123456789};
  log.LogValues("M", values, 3);
  log.LogValues("V", values + 3, 3);
  log.LogValues("empty", values, 0);

  const QStringList lines = Lines(log.Path());
  const QStringList expected = {"Log Started", "pts", "[0]:1, 2, 3, ", "[1]:4.5, 0, -1, ", "",
                                "none", "", "M1 0 0.5 ", "V3.14159 1e-07 1.23457e+08 ", "empty"};
  ASSERT_EQ(lines.size(), expected.size());
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const bool stamped = expected[i] == "Log Started" || expected[i] == "pts" || expected[i] == "none" ||
                         expected[i].startsWith('M') || expected[i].startsWith('V') || expected[i] == "empty";
    EXPECT_EQ(stamped ? StripStamp(lines[i]) : lines[i], expected[i]);
  }

  log.SetEnabled(0);
  log.LogPoints("off", points, 2);
  log.LogValues("off", values, 2);
  log.Log("off");
  EXPECT_EQ(Lines(log.Path()).size(), expected.size());
}

TEST_F(LoggerTest, UnwritableLogLosesEntriesSilently) {
  AppendLogLine(AppDataFolder() + "no/such/folder/log.txt", "lost");
  EXPECT_FALSE(QFile::exists(AppDataFolder() + "no/such/folder/log.txt"));
}

TEST_F(LoggerTest, CatchExceptionLogsAndShowsTheReport) {
  vltest::MessageRecorder boxes;
  const TSimpleLogger* log = CreateGlobalLogger("catch.txt");

  const std::runtime_error error("disk full");
  CatchException("Error in xExec!", &error);
  CatchException("Can't read from INI file.");

  ASSERT_EQ(boxes.Messages().size(), 2u);
  EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Warning);
  EXPECT_EQ(boxes.Messages()[0].title, "Error");
  EXPECT_EQ(boxes.Messages()[0].parent, nullptr);
  EXPECT_EQ(boxes.Messages()[0].buttons, int(QMessageBox::Ok));
  EXPECT_EQ(boxes.Messages()[0].text, "Error in xExec!\ndisk full");
  EXPECT_EQ(boxes.Messages()[1].text, "Can't read from INI file.");  // no trailing line end

  const QStringList lines = Lines(log->Path());
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(StripStamp(lines[2]), "CatchException:Error in xExec!");
  EXPECT_EQ(lines[3], "disk full");
  EXPECT_EQ(StripStamp(lines[4]), "CatchException:Can't read from INI file.");
}

TEST(BusyAppFilter, DropsUserInputOnly) {
  BusyAppFilter filter;
  QObject target;
  const QEvent::Type dropped[] = {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseMove,
                                  QEvent::KeyPress,         QEvent::KeyRelease,          QEvent::Enter,
                                  QEvent::DragEnter,        QEvent::DragMove,            QEvent::DragLeave,
                                  QEvent::Drop,             QEvent::HoverEnter,          QEvent::HoverLeave,
                                  QEvent::HoverMove};
  const QEvent::Type passed[] = {QEvent::MouseButtonRelease, QEvent::Wheel, QEvent::Paint, QEvent::Resize,
                                 QEvent::Timer, QEvent::Close, QEvent::Leave, QEvent::Show};
  for (QEvent::Type type : dropped) {
    SCOPED_TRACE(int(type));
    QEvent e(type);
    EXPECT_TRUE(filter.eventFilter(&target, &e));
  }
  for (QEvent::Type type : passed) {
    SCOPED_TRACE(int(type));
    QEvent e(type);
    EXPECT_FALSE(filter.eventFilter(&target, &e));
  }
}

class CountingWidget : public QWidget {
 public:
  int presses = 0, releases = 0, wheels = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
  void wheelEvent(QWheelEvent*) override { ++wheels; }
};

TEST(BusyAppFilter, InstalledOnTheApplicationStopsClicksButNotReleasesOrWheel) {
  QApplication* app = vltest::App();
  CountingWidget widget;
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  {
    BusyAppFilter filter;
    app->installEventFilter(&filter);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
    QApplication::sendEvent(&widget, &wheel);
    app->removeEventFilter(&filter);
  }
  EXPECT_EQ(widget.presses, 0);
  EXPECT_EQ(widget.releases, 1);
  EXPECT_EQ(widget.wheels, 1);
  QApplication::sendEvent(&widget, &press);
  EXPECT_EQ(widget.presses, 1);
}

}  // namespace
