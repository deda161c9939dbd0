// The built program as a child process, in its one-shot modes: it must end with 0 without an
// event loop (a loop would run into the time-out) and record its command line in options.ini.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

// The build names the built program; without it these tests skip.
#ifndef VL_VARNOLITH_EXE
#define VL_VARNOLITH_EXE ""
#endif

namespace {

struct ProgramRun {
  int exitCode = -1;
  QProcess::ExitStatus status = QProcess::CrashExit;
  bool finished = false;
  QByteArray output;
};

ProgramRun RunProgram(const QStringList& args, const QString& dataFolder) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VARNOLITH_DATA_DIR", dataFolder);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(VL_VARNOLITH_EXE, args);
  ProgramRun run;
  run.finished = program.waitForFinished(60000);
  if (!run.finished) {
    program.kill();
    program.waitForFinished(5000);
  }
  run.exitCode = program.exitCode();
  run.status = program.exitStatus();
  run.output = program.readAll();
  return run;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QString(VL_VARNOLITH_EXE).isEmpty()) {
      GTEST_SKIP() << "this build does not name the program";
    }
    ASSERT_TRUE(dir_.isValid());
    // The database folder lies beside the data folder, so both go into the temporary folder.
    data_ = dir_.path() + "/data";
    list_ = dir_.path() + "/series list.txt";
    QFile f(list_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/s/IM1\n/s/IM2\n");
  }
  QTemporaryDir dir_;
  QString data_;
  QString list_;
};

TEST_F(ProgramRunTest, OneShotModesEndWithZeroAndRecordTheCommandLine) {
  struct Case {
    QStringList args;
    const char* logged;  // what the mode leaves in the browser log
  };
  const Case cases[] = {
      {{list_, "-burn"}, "BurnFromCommandLine"},
      {{list_, "-burntofolder", "-folder", dir_.path()}, "ImportFileListFromTemp"},
      {{list_, list_, dir_.path()}, "TLoader::Run mode 3"},
      {{list_, dir_.path() + "/out.stl", "-createstl"}, "TLoader::Run mode 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ProgramRun run = RunProgram(c.args, data_);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    QSettings options(data_ + "/options.ini", QSettings::IniFormat);
    for (int i = 0; i < c.args.size(); ++i) {
      EXPECT_EQ(options.value(QString("MainSettings/argv%1").arg(i + 1)).toString(), c.args[i]);
    }
    EXPECT_EQ(options.value("MainSettings/VL_FOLDER", "absent").toString(), "");
    const QByteArray log = ReadAll(data_ + "/logOpen.txt");
    EXPECT_TRUE(log.contains(":: Program START\n")) << log.toStdString();
    EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
  }
}

TEST_F(ProgramRunTest, SetsUpPrivateDataFolders) {
  const ProgramRun run = RunProgram({list_, "-burn"}, data_);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  const QString database = dir_.path() + "/KelmoView40-DB";
  for (const QString& folder : {data_, database, database + "/Storage", data_ + "/stldb"}) {
    SCOPED_TRACE(folder.toStdString());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(int(info.permissions()) & 0x7077, 0x7000);  // owner-only
  }
  QSettings databaseSet(data_ + "/database.set", QSettings::IniFormat);
  EXPECT_EQ(databaseSet.value("DataBase/Path").toString(), database + "/");
}

}  // namespace
