// The built program as a child process, in its one-shot modes: it must end with 0 without an
// event loop (a loop would run into the time-out) and record its command line in options.ini.
// Modes that start the planner read a generated series; the planner closes itself through its
// test seam (VARNOLITH_TEST_AUTOCLOSE_MS).

#include "GeneratedSeries.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using vltest::browser::ProgramRun;
using vltest::browser::ReadAll;
using vltest::browser::RunProgram;

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vltest::browser::ProgramIsBuilt()) {
      GTEST_SKIP() << "this build does not name the program";
    }
    ASSERT_TRUE(dir_.isValid());
    // The database folder lies beside the data folder, so both go into the temporary folder.
    data_ = dir_.path() + "/data";
    list_ = dir_.path() + "/series list.txt";
    QFile f(list_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/s/IM1\n/s/IM2\n");
    ASSERT_TRUE(series_.ok) << series_.error;
    seriesList_ = series_.WriteList("series list.txt");
    ASSERT_FALSE(seriesList_.isEmpty());
  }
  QTemporaryDir dir_;
  QString data_;
  QString list_;  // files that do not exist
  vltest::browser::GeneratedSeries series_{vltest::browser::SmallSeries()};
  QString seriesList_;
};

TEST_F(ProgramRunTest, OneShotModesEndWithZeroAndRecordTheCommandLine) {
  struct Case {
    QStringList args;
    const char* log;     // the browser's logOpen.txt, or the planner's log.txt once it ran
    const char* logged;  // what the mode leaves in that log
  };
  const Case cases[] = {
      {{list_, "-burn"}, "logOpen.txt", "BurnFromCommandLine"},
      // The folder run ends the program with -1 at a listed file that is missing: it gets files.
      {{seriesList_, "-burntofolder", "-folder", dir_.path()}, "logOpen.txt", "ImportFileListFromTemp"},
      // The second pass, a further volume reduced in x and y, ran last.
      {{seriesList_, seriesList_, dir_.path()}, "log.txt", "LoadRawData End: 24 x 20 x 12 voxels"},
      {{seriesList_, dir_.path() + "/out.stl", "-createstl"}, "logOpen.txt", "TLoader::Run mode 1"},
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
    const QByteArray browserLog = ReadAll(data_ + "/logOpen.txt");
    EXPECT_TRUE(browserLog.contains(":: Program START\n")) << browserLog.toStdString();
    const QByteArray log = ReadAll(data_ + "/" + c.log);
    EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
    if (c.args.value(1) == "-burntofolder") {
      // The patient CD folder, named after the series' modality, patient and study; its boxes and
      // the question to open it were closed unanswered.
      const QStringList made = QDir(dir_.path()).entryList({"CT_PhantomCbct_*"}, QDir::Dirs);
      ASSERT_EQ(made.size(), 1) << QDir(dir_.path()).entryList().join(' ').toStdString();
      EXPECT_TRUE(QFileInfo(dir_.path() + "/" + made[0] + "/bin/START").isExecutable());
      EXPECT_TRUE(QFileInfo(dir_.path() + "/" + made[0] + "/bin/xmlImagesList.xml").isFile());
    }
    if (c.args.last() == "-createstl") {
      // The planner wrote the bone surface of the series to the output path and ended by itself.
      EXPECT_GT(QFileInfo(c.args[1]).size(), 84) << ReadAll(data_ + "/log.txt").toStdString();
    }
  }
}

TEST_F(ProgramRunTest, SeriesFromListRunsThePlannerUntilItCloses) {
  const ProgramRun run = RunProgram({seriesList_, dir_.path()}, data_);
  ASSERT_TRUE(run.finished) << run.output.toStdString();
  EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

  const QByteArray browserLog = ReadAll(data_ + "/logOpen.txt");
  EXPECT_TRUE(browserLog.contains("TLoader::Run mode 1, 12 files")) << browserLog.toStdString();
  EXPECT_TRUE(browserLog.contains("TLoader::Run: 48 x 40 x 12 voxels, starting the planner")) << browserLog.toStdString();
  // The planner's log replaces the browser's from its start on.
  const QByteArray log = ReadAll(data_ + "/log.txt");
  for (const char* line : {":: Start xCreate", ":: TfrmMainForm::LoadRawData End: 48 x 40 x 12 voxels",
                           ":: Finish xCreate\n", ":: xExec: closing the planner after 300 ms", ":: xExec End\n",
                           ":: TDllLoader::StartViewer End\n", ":: TLoader::Run: the planner has returned\n"}) {
    EXPECT_TRUE(log.contains(line)) << line << "\n" << log.toStdString();
  }
  EXPECT_FALSE(log.contains("Error")) << log.toStdString();
}

TEST_F(ProgramRunTest, CreateStlRefusesAListWithoutAWholeSeries) {
  const QStringList files = series_.Files();
  const auto writeList = [this](const QString& name, const QStringList& lines) {
    const QString path = dir_.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& line : lines) f.write(line.toUtf8() + "\n");
    return path;
  };
  QStringList withMissing = files;
  withMissing.insert(3, dir_.path() + "/gone/IMG00004.dcm");
  struct Case {
    const char* what;
    QString list;
    const char* message;
  };
  const Case cases[] = {
      {"empty", writeList("empty.txt", {}), "fewer than two images"},
      {"one slice", writeList("one.txt", {files.first()}), "fewer than two images"},
      {"a missing file", writeList("missing.txt", withMissing), "A listed DICOM file does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString output = dir_.path() + "/out.stl";
    const ProgramRun run = RunProgram({c.list, output, "-createstl"}, data_);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(c.message)) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
    // The planner never started.
    EXPECT_FALSE(ReadAll(data_ + "/logOpen.txt").contains("starting the planner"));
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
