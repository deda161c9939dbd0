// Second-instance detection: the first instance holds a lock file in the data folder for its whole
// life; a crashed instance must not make later starts think they are the second one.

#include "KelmoOpen.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

constexpr char kChildFolderVariable[] = "VL_TEST_LOCK_CHILD_FOLDER";


TEST(InstanceLock, FirstHolderIsTheFirstInstanceUntilItGoes) {
  vltest::App();
  QTemporaryDir dir;
  const vltest::DataFolderOverride data(dir.path());

  auto first = std::make_unique<KelmoOpen>();
  KelmoOpen second;
  EXPECT_FALSE(first->IsAnotherInstanceRunning());
  EXPECT_TRUE(second.IsAnotherInstanceRunning());
  EXPECT_FALSE(first->IsAnotherInstanceRunning());  // asking again changes nothing
  EXPECT_TRUE(second.IsAnotherInstanceRunning());

  first.reset();  // the first instance ends and releases the lock
  EXPECT_FALSE(second.IsAnotherInstanceRunning());
}

// Run only as the child process of the next test: takes the lock, says so and waits to be killed.
TEST(InstanceLock, DISABLED_ChildHoldsTheLock) {
  const QString folder = qEnvironmentVariable(kChildFolderVariable);
  ASSERT_FALSE(folder.isEmpty());
  vltest::App();
  const vltest::DataFolderOverride data(folder);
  KelmoOpen instance;
  ASSERT_FALSE(instance.IsAnotherInstanceRunning());
  std::printf("LOCKED\n");
  std::fflush(stdout);
  QThread::sleep(120);  // killed long before
}

TEST(InstanceLock, LockOfAKilledInstanceDoesNotCount) {
  vltest::App();
  QTemporaryDir dir;

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildFolderVariable, dir.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TMPDIR", dir.path());  // the killed child's own temporary folder goes with ours
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceLock.DISABLED_ChildHoldsTheLock"});
  ASSERT_TRUE(child.waitForStarted(10000));
  QByteArray out;
  while (!out.contains("LOCKED") && child.state() == QProcess::Running) {
    child.waitForReadyRead(30000);
    out += child.readAllStandardOutput();
  }
  ASSERT_TRUE(out.contains("LOCKED")) << out.toStdString() << child.readAllStandardError().toStdString();

  const vltest::DataFolderOverride data(dir.path());
  {
    KelmoOpen whileAlive;
    EXPECT_TRUE(whileAlive.IsAnotherInstanceRunning());
  }

  child.kill();  // SIGKILL: no destructor runs, the lock file stays behind
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(QFile::exists(dir.path() + "/varnolith_instance.lock"));

  KelmoOpen afterCrash;
  EXPECT_FALSE(afterCrash.IsAnotherInstanceRunning());
}

}  // namespace
