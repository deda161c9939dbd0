/*
 * Hosts the test process and the helpers its tests call. Before any test runs, main creates a
 * temporary data folder, points the environment at it and installs a message sink that answers OK.
 * The application is made only when a test first asks for it. After the last test the
 * environment's TearDown destroys the application, and main then deletes the folder, so DataFolder
 * is usable only between those two points.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#ifdef VL_WITH_VTK
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>
#endif

namespace vltest {
namespace {

std::unique_ptr<QApplication> g_app;
std::unique_ptr<QTemporaryDir> g_dataDir;

// The QApplication must die before main() returns: destroying it during static
// destruction crashes inside Qt.
struct QtEnvironment : ::testing::Environment {
  void TearDown() override { g_app.reset(); }
};

}  // namespace

QApplication* App() {
  if (!g_app) {
    // QApplication keeps referring to argc and argv after its constructor returns, so they are
    // static.
    static int argc = 1;
    static char name[] = "vl_tests";
    static char* argv[] = {name, nullptr};
#ifdef VL_WITH_VTK
    // The default surface format has to be in place before the application is constructed.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
#endif
    g_app = std::make_unique<QApplication>(argc, argv);
  }
  return g_app.get();
}

QString DataFolder() { return g_dataDir->path() + "/"; }

QString TestOutputFolder(const QString& name) {
  const QByteArray chosen = qgetenv("VL_TEST_OUTPUT_DIR");
  const QString root = chosen.isEmpty() ? QDir::current().filePath("test-output") : QString::fromLocal8Bit(chosen);
  const QString folder = QDir(root).filePath(name);
  QDir().mkpath(folder);
  return folder;
}

// The old value is saved in the initialiser list, before the body overwrites the variable.
DataFolderOverride::DataFolderOverride(const QString& folder) : saved_(qgetenv("VARNOLITH_DATA_DIR")) {
  qputenv("VARNOLITH_DATA_DIR", folder.toUtf8());
}

DataFolderOverride::~DataFolderOverride() { qputenv("VARNOLITH_DATA_DIR", saved_); }

bool ProcessUntil(const std::function<bool()>& done, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    // Events run before the question is asked, so a condition that already holds still gets one
    // round; with zero rounds it is never asked.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (done()) return true;
    QThread::msleep(2);
  }
  return false;
}

void Settle(int rounds) {
  ProcessUntil([] { return false; }, rounds);
}

MessageRecorder::MessageRecorder(int answer) : answer_(answer) {
  // The sink reads answer_ at each message, so SetAnswer affects the boxes that follow. It
  // captures this, so the destructor has to put the previous sink back.
  previous_ = vl::SetMessageSink([this](const vl::MessageRequest& r) {
    messages_.push_back(r);
    return answer_;
  });
}

MessageRecorder::~MessageRecorder() { vl::SetMessageSink(std::move(previous_)); }

bool OnOwnXScreen() {
  static const char* const kOwnScreen = "VL_TEST_OWN_X_SCREEN";
  // The child inherits this variable and reaches the same call, where it returns true instead of
  // starting another child.
  if (qEnvironmentVariableIsSet(kOwnScreen)) return true;
  // applicationFilePath below needs an application object.
  App();
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromUtf8(test->test_suite_name()) + "." + QString::fromUtf8(test->name());
  QProcess again;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kOwnScreen, "1");
  again.setProcessEnvironment(environment);
  again.setProcessChannelMode(QProcess::MergedChannels);
  again.start("xvfb-run", {"-a", "-s", "-screen 0 1920x1080x24 -nolisten tcp", QCoreApplication::applicationFilePath(),
                           "--gtest_filter=" + name});
  EXPECT_TRUE(again.waitForFinished(180000)) << "xvfb-run did not finish";
  const QString output = QString::fromLocal8Bit(again.readAll());
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(again.exitCode(), 0) << output.toStdString();
  // Exit code 0 is not enough: a run whose filter matches no test, or whose test is skipped, also
  // ends with 0.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  return false;
}

}  // namespace vltest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every test process writes its settings and logs into a folder of its own.
  vltest::g_dataDir = std::make_unique<QTemporaryDir>();
  qputenv("VARNOLITH_DATA_DIR", vltest::g_dataDir->path().toUtf8());
  // No test may ever wait on a modal box: unless a test records them, boxes are dropped.
  vl::SetMessageSink([](const vl::MessageRequest&) { return int(QMessageBox::Ok); });
  ::testing::AddGlobalTestEnvironment(new vltest::QtEnvironment);
  const int rc = RUN_ALL_TESTS();
  vltest::g_dataDir.reset();
  return rc;
}
