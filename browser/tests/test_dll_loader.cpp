// TDllLoader::StartViewer against a fake planner (plain functions that record what they get):
// the texts of the first show, the callbacks per mode, the volume's release, the browser window,
// the create text, and the host callbacks OnImagesSaved and timerEvent.

#include "DataFolder.h"
#include "TDllLoader.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TestSupport.h"
#include "VolumeMemory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimerEvent>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the fake planner was given and did.
struct FakePlanner {
  std::vector<std::string> calls;
  int createAnswer = 1;
  bool releaseInCreate = true;  // the planner's volume moved to memory of its own at once
  TLoader* loader = nullptr;

  const void* volume = nullptr;
  int dims[3] = {0, 0, 0};
  std::vector<double> positions;
  int level = 0, width = 0, flags = 0;
  std::string text;
  bool hostVisibleInCreate = true;
  QWidget* host = nullptr;
  bool voxelsHeldInExec = true;
  size_t keptInExec = 0;  // voxels VolumeMemory kept for a next load while the planner ran
  bool quitOnCloseInExec = true;
  QString patient, study, target, record, project;
  std::string notifiedProject;
  int notifiedExists = -1;
  PlannerTextCallback imageCallback = nullptr;
  PlannerTextCallback sendProject = nullptr;
  PlannerHostFunction hostContext = nullptr;
  QByteArray imageTextInExec;  // sent through the image callback during the run
  bool loadInExec = false;       // a new load asked for while the planner runs
  int loadAnswerInExec = -1;
  const std::int16_t* voxelsAfterLoad = nullptr;  // the loader's buffer after that load
  std::int16_t firstVoxelAfterLoad = 0;
};

FakePlanner* g_fake = nullptr;

void Record(const char* call) { g_fake->calls.emplace_back(call); }

int FakeCreate(const void* volume, const int* dims, const double*, const double*, const double* positions, int level,
               int width, const char* text, PlannerReleaseCallback release, int flags, QWidget* host) {
  Record("create");
  FakePlanner& f = *g_fake;
  f.volume = volume;
  for (int i = 0; i < 3; ++i) f.dims[i] = dims[i];
  f.positions.assign(positions, positions ? positions + 3 * dims[2] : positions);
  f.level = level;
  f.width = width;
  f.text = text;
  f.flags = flags;
  f.host = host;
  f.hostVisibleInCreate = host && host->isVisible();
  if (f.releaseInCreate && f.createAnswer) release(0);
  return f.createAnswer;
}
int FakeExec() {
  Record("exec");
  g_fake->voxelsHeldInExec = g_fake->loader->voxels != nullptr;
  g_fake->keptInExec = vl::VolumeMemory::KeptCount();
  g_fake->quitOnCloseInExec = QGuiApplication::quitOnLastWindowClosed();
  if (g_fake->imageCallback && !g_fake->imageTextInExec.isEmpty()) g_fake->imageCallback(g_fake->imageTextInExec.constData());
  if (g_fake->loadInExec) {
    TLoader& loader = *g_fake->loader;
    loader.fileList.clear();
    loader.projectPath = QStringLiteral("/nowhere/plan.pr");
    g_fake->loadAnswerInExec = loader.Run();
    g_fake->voxelsAfterLoad = loader.voxels;
    if (loader.voxels) g_fake->firstVoxelAfterLoad = loader.voxels[0];
  }
  return 1;
}
int FakeHide() {
  Record("hide");
  return 1;
}
int FakeShow(const char16_t* patient, const char16_t* study, const char16_t* target, const char16_t* record,
              const char16_t* project) {
  Record("show");
  g_fake->patient = QString::fromUtf16(patient);
  g_fake->study = QString::fromUtf16(study);
  g_fake->target = QString::fromUtf16(target);
  g_fake->record = QString::fromUtf16(record);
  g_fake->project = QString::fromUtf16(project);
  return 1;
}
int FakeNotifyProjectPath(const char* path, int exists) {
  Record("projectPath");
  g_fake->notifiedProject = path;
  g_fake->notifiedExists = exists;
  return 1;
}
int FakeHostContext(PlannerHostFunction f) {
  Record("hostContext");
  g_fake->hostContext = f;
  return 1;
}
int FakeImageCallback(PlannerTextCallback c) {
  Record("imageCallback");
  g_fake->imageCallback = c;
  return 1;
}
int FakeSendProject(PlannerTextCallback c) {
  Record("sendProject");
  g_fake->sendProject = c;
  return 1;
}

PlannerModuleTable FakeTable() {
  PlannerModuleTable t;
  t.fCreate = &FakeCreate;
  t.fExec = &FakeExec;
  t.fHide = &FakeHide;
  t.fShowForTheFirstTime = &FakeShow;
  t.fNotifyProjectPath = &FakeNotifyProjectPath;
  t.fSetHostContext = &FakeHostContext;
  t.fSetImageCallback = &FakeImageCallback;
  t.fSetSendProjectCallback = &FakeSendProject;
  return t;
}

using Calls = std::vector<std::string>;

class StartViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    g_fake = &fake_;
    browser_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    browser_->setGeometry(40, 50, 800, 600);
    browser_->show();
    geometry_ = browser_->geometry();
    loader_ = browser_->Loader();
    fake_.loader = loader_;
    loader_->dllLoader->Table() = FakeTable();
    LoadVolume(1);
    loader_->patientName = "Doe^Jane";
    loader_->patientId = "PID";
    loader_->dateOfBirth = "19700101";
    loader_->referringPhysician = "Dr^Who";
    loader_->institution = "Lab";
    loader_->studyDescription = "CBCT";
    loader_->studyDate = "2024/3/15";
    loader_->studyKeyDate = "2024/3/15";
    loader_->seriesDescription = "Jaw";
    loader_->modality = "Image Modality:CT";
    loader_->exposure = "90kV 8mA 5.40s";
    loader_->targetFolder = "/cases/doe/";
  }
  void TearDown() override { g_fake = nullptr; }

  // A loaded 4 x 3 x 2 volume in the slot of `mode`, as TLoader::Run leaves it.
  void LoadVolume(int mode) {
    loader_->mode = mode;
    auto& slot = loader_->volumeStreams[size_t(mode - 1)];
    slot = std::make_unique<TLoader::VolumeStream>();
    slot->count = 24;
    slot->memory = vl::VolumeMemory::Acquire(24);
    std::fill_n(slot->memory.get(), 24, std::int16_t(0));
    loader_->currentStream = slot.get();
    loader_->voxels = slot->memory.get();
    loader_->busy = 1;
    loader_->dims = {4, 3, 2};
    loader_->slicePositions = {0, 0, 0, 0, 5, 6};
  }

  void Start(int flags = 0) { loader_->dllLoader->StartViewer(browser_.get(), flags); }

  void ExpectVolumeReleasedAndBrowserBack() {
    EXPECT_EQ(loader_->voxels, nullptr);
    EXPECT_EQ(loader_->currentStream, nullptr);
    for (const auto& stream : loader_->volumeStreams) EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(loader_->busy, 0);
    EXPECT_TRUE(browser_->isVisible());
    EXPECT_EQ(browser_->geometry(), geometry_);
  }

  FakePlanner fake_;
  std::unique_ptr<TKelmoViewImpl> browser_;
  TLoader* loader_ = nullptr;
  QRect geometry_;
};

TEST_F(StartViewerTest, HandsOverTheVolumeAndTheTextsAndGivesTheBrowserBack) {
  loader_->commandLine = 1;
  Start(0x10);
  EXPECT_EQ(fake_.calls, Calls({"create", "show", "hostContext", "imageCallback", "sendProject", "exec"}));
  EXPECT_FALSE(fake_.hostVisibleInCreate);  // hidden during the run
  EXPECT_EQ(fake_.host, browser_.get());
  EXPECT_EQ(fake_.flags, 0x10);
  EXPECT_EQ(fake_.dims[2], 2);
  EXPECT_EQ(fake_.positions, std::vector<double>({0, 0, 0, 0, 5, 6}));
  EXPECT_EQ(fake_.text, AppDataFolder().toStdString());
  EXPECT_FALSE(fake_.voxelsHeldInExec);  // the planner released the buffer when it had its copy
  // ... and the released buffer is not kept for a next load beside the planner's own volume.
  EXPECT_EQ(fake_.keptInExec, 0u);
  // Closing the planner, the only window left while the browser is hidden, must not end the
  // program.
  EXPECT_FALSE(fake_.quitOnCloseInExec);
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());

  EXPECT_EQ(fake_.patient, "Doe^Jane\nPID\n19700101\nDr^Who");
  EXPECT_EQ(fake_.study, "CBCT\n2024/3/15\n90kV 8mA 5.40s");
  EXPECT_EQ(fake_.target, "/cases/doe/");
  EXPECT_EQ(fake_.record,
            "PATIENT_NAME=Doe^Jane\nPATIENT_ID=PID\nPATIENT_STUDY_ID=Doe^Jane_2024/3/15\nPATIENT_DOB=19700101\n"
            "PATIENT_REF=Dr^Who\nPATIENT_INST=Lab\nPATIENT_STUDY_DESCR=CBCT\nPATIENT_STUDY_DATE=2024/3/15\n"
            "PATIENT_SERIES_DESCR=Jaw\nMODALITY=Image Modality:CT\nIS_COMMAND_LINE=1");
  EXPECT_EQ(fake_.record.split('\n').size(), 11);
  ExpectVolumeReleasedAndBrowserBack();
  EXPECT_EQ(loader_->volumeKind, 1);
  // A release after the planner's own finds nothing and changes nothing.
  loader_->dllLoader->ReleaseVolumeBuffer(0);
  ExpectVolumeReleasedAndBrowserBack();
}

TEST_F(StartViewerTest, LongPatientIdsAreShortenedInThePatientTextOnly) {
  struct Case {
    QString id, shown;
  };
  const Case cases[] = {
      {"12345678901234567890", "12345678901234567890"},
      {"1234567890123456789012345", "12345678901234567..."},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    LoadVolume(1);
    loader_->patientId = c.id;
    Start();
    EXPECT_EQ(fake_.patient.split('\n').value(1), c.shown);
    EXPECT_TRUE(fake_.record.contains("\nPATIENT_ID=" + c.id + "\n"));
  }
}

TEST_F(StartViewerTest, CallbacksAndProjectPerMode) {
  struct Case {
    int mode;
    Calls calls;
  };
  const Case cases[] = {
      {1, {"create", "show", "projectPath", "hostContext", "imageCallback", "sendProject", "exec"}},
      {2, {"create", "show", "sendProject", "exec"}},  // the first batch pass
      {3, {"create", "show", "projectPath", "hostContext", "imageCallback", "sendProject", "exec"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    fake_.calls.clear();
    fake_.notifiedProject.clear();
    fake_.notifiedExists = -1;
    LoadVolume(c.mode);
    loader_->projectPath = "/cases/doe/plan.pr";
    Start();
    EXPECT_EQ(fake_.calls, c.calls);
    EXPECT_EQ(fake_.notifiedProject, c.mode == 2 ? "" : "/cases/doe/plan.pr");
    EXPECT_EQ(fake_.notifiedExists, c.mode == 2 ? -1 : 0);  // no such file
    EXPECT_EQ(fake_.project, "/cases/doe/plan.pr");
    ExpectVolumeReleasedAndBrowserBack();
  }
  // A project file that exists is notified as one.
  QTemporaryDir folder;
  const QString existing = folder.filePath("plan.pr");
  QFile(existing).open(QIODevice::WriteOnly);
  LoadVolume(1);
  loader_->projectPath = existing;
  Start();
  EXPECT_EQ(fake_.notifiedProject, existing.toStdString());
  EXPECT_EQ(fake_.notifiedExists, 1);
  // Without a project path slot 5 is not called.
  fake_.calls.clear();
  LoadVolume(1);
  loader_->projectPath.clear();
  Start();
  EXPECT_EQ(fake_.calls, Calls({"create", "show", "hostContext", "imageCallback", "sendProject", "exec"}));
}

TEST_F(StartViewerTest, FailedCreateReleasesTheVolumeAndShowsTheBrowserAgain) {
  fake_.createAnswer = 0;
  Start();
  EXPECT_EQ(fake_.calls, Calls({"create"}));
  EXPECT_FALSE(fake_.hostVisibleInCreate);
  ExpectVolumeReleasedAndBrowserBack();
}

TEST_F(StartViewerTest, HostKeepsTheBufferWhenThePlannerDoesNotReleaseIt) {
  fake_.releaseInCreate = false;
  Start();
  EXPECT_TRUE(fake_.voxelsHeldInExec);
  ExpectVolumeReleasedAndBrowserBack();  // released by the host after the run
  EXPECT_GE(vl::VolumeMemory::KeptCount(), 24u);  // and kept for the next load
}

// The planner works on the loader's buffer in place until it releases it: a load asked for
// meanwhile is refused and leaves the buffer, its contents and its slot alone.
TEST_F(StartViewerTest, NoLoadTouchesTheBufferWhileThePlannerWorksOnIt) {
  fake_.releaseInCreate = false;
  fake_.loadInExec = true;
  std::fill_n(loader_->voxels, 24, std::int16_t(1234));
  const std::int16_t* lent = loader_->voxels;
  Start();
  EXPECT_EQ(fake_.loadAnswerInExec, 0);
  EXPECT_EQ(fake_.volume, lent);
  EXPECT_EQ(fake_.voxelsAfterLoad, lent);
  EXPECT_EQ(fake_.firstVoxelAfterLoad, 1234);
  ExpectVolumeReleasedAndBrowserBack();  // the host still releases it after the run
}

TEST_F(StartViewerTest, CreateStlPassesTheOutputPathAndAnEmptyProject) {
  loader_->projectPath = "C:\\out\\jaw.stl";
  Start(0x20);
  EXPECT_EQ(fake_.text, "C:/out/jaw.stl");
  EXPECT_EQ(fake_.flags, 0x20);
  EXPECT_EQ(fake_.project, "");
  EXPECT_TRUE(loader_->projectPath.isEmpty());
  EXPECT_EQ(fake_.calls, Calls({"create", "show", "hostContext", "imageCallback", "sendProject", "exec"}));
}

TEST_F(StartViewerTest, RunWithoutAVolumeHandsOverTheObjectFile) {
  loader_->volumeKind = 2;
  loader_->objectFilePath = QString::fromUtf8("/scans/\xc3\xa4 tray.stl");
  Start();
  ASSERT_NE(fake_.volume, nullptr);
  EXPECT_STREQ(static_cast<const char*>(fake_.volume), "/scans/\xc3\xa4 tray.stl");
  EXPECT_EQ(std::vector<int>(fake_.dims, fake_.dims + 3), std::vector<int>({1, 1, 1}));
  EXPECT_EQ(fake_.positions, std::vector<double>({0, 0, 0}));
  EXPECT_EQ(loader_->volumeKind, 1);
}

TEST_F(StartViewerTest, TooLongCreateTextRefusesTheRun) {
  const QString longName = QString(1100, 'x');
  struct Case {
    int flags;
    const char* what;
  };
  const Case cases[] = {{0x20, "output path"}, {0, "data folder path"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.calls.clear();
    LoadVolume(1);
    const QByteArray oldData = qgetenv("VARNOLITH_DATA_DIR");
    if (c.flags & 0x20) {
      loader_->projectPath = "/out/" + longName + ".stl";
    } else {
      qputenv("VARNOLITH_DATA_DIR", "/tmp/" + longName.toUtf8());
    }
    vltest::MessageRecorder boxes;
    Start(c.flags);
    qputenv("VARNOLITH_DATA_DIR", oldData);
    EXPECT_TRUE(fake_.calls.empty());  // never cut into a wrong path
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.contains(c.what)) << boxes.Messages()[0].text.toStdString();
    ExpectVolumeReleasedAndBrowserBack();
  }
  // 1023 bytes still fit.
  LoadVolume(1);
  loader_->projectPath = QString(1023, 'y');
  Start(0x20);
  EXPECT_EQ(fake_.text.size(), 1023u);
}

TEST_F(StartViewerTest, NoCreateEntryIsCritical) {
  loader_->dllLoader->Table() = PlannerModuleTable{};
  vltest::MessageRecorder boxes;
  Start();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].kind, vl::MessageKind::Critical);
  EXPECT_EQ(boxes.Messages()[0].title, "Critical error!");
  EXPECT_EQ(boxes.Messages()[0].text, "Unable to load image viewer! Exiting.");
  EXPECT_TRUE(browser_->isVisible());
}

// Saved images of a command-line run land in the target folder as 0name, 1name, ...
class SavedImagesTest : public StartViewerTest {
 protected:
  void SetUp() override {
    StartViewerTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    // Commas in every part of the text.
    source_ = dir_.path() + "/shots, new/shot,1.png";
    target_ = dir_.path() + "/export, jaw";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(source_).path()));
    ASSERT_TRUE(QDir().mkpath(target_));
    QFile f(source_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png");
  }
  QByteArray Text(const QString& file, char separator = kPlannerTextSeparator) const {
    return file.toUtf8() + separator + target_.toUtf8() + separator + "Doe, Jane_2024/3/15";
  }
  QStringList TargetFiles() const { return QDir(target_).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir dir_;
  QString source_, target_;
};

TEST_F(SavedImagesTest, CommandLineRunNumbersTheCopies) {
  loader_->commandLine = 1;
  // The planner saves one image during its run; two more arrive through the host function.
  fake_.imageTextInExec = Text(source_);
  Start();
  TDllLoader& dll = *loader_->dllLoader;
  EXPECT_EQ(dll.OnImagesSaved(Text(source_).constData()), 1);
  // The older comma-separated form: the file part keeps its commas.
  const QByteArray commaText = source_.toUtf8() + ",/no/such/folder,Doe_2024";
  EXPECT_EQ(dll.OnImagesSaved(commaText.constData()), 1);  // copy fails: ignored
  // That form cannot carry a comma in the folder (the split finds no such file): the reason the
  // planner sends the separator instead.
  const QByteArray commaInFolder = source_.toUtf8() + "," + target_.toUtf8() + ",Doe_2024";
  EXPECT_EQ(dll.OnImagesSaved(commaInFolder.constData()), 1);
  EXPECT_EQ(TargetFiles(), QStringList({"0shot,1.png", "1shot,1.png"}));
  // A comma-free folder works in the older form too.
  const QString plainFolder = dir_.path() + "/plain";
  ASSERT_TRUE(QDir().mkpath(plainFolder));
  const QByteArray commaForm = source_.toUtf8() + "," + plainFolder.toUtf8() + ",Doe_2024";
  EXPECT_EQ(dll.OnImagesSaved(commaForm.constData()), 1);
  EXPECT_EQ(QDir(plainFolder).entryList(QDir::Files), QStringList({"0shot,1.png"}));
}

TEST_F(SavedImagesTest, ShortOrNullTextsAndBrowserRunsCopyNothing) {
  TDllLoader& dll = *loader_->dllLoader;
  loader_->commandLine = 1;
  for (const QByteArray& text : {QByteArray("only-a-file.png"), QByteArray("file.png,folder"),
                                 QByteArray("a\x1f" "b"), QByteArray("a\x1f" "b\x1f" "c\x1f" "d"), QByteArray()}) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(dll.OnImagesSaved(text.constData()), 1);
  }
  EXPECT_EQ(dll.OnImagesSaved(nullptr), 1);
  loader_->commandLine = 0;  // from the browser the image goes to the study, not the folder
  EXPECT_EQ(dll.OnImagesSaved(Text(source_).constData()), 1);
  EXPECT_TRUE(TargetFiles().isEmpty());
  EXPECT_EQ(TDllLoader::NumberedCopyPath(target_, "a.png"), target_ + "/0a.png");
  EXPECT_EQ(TDllLoader::NumberedCopyPath(QString(), "a.png"), QString());
}

TEST_F(StartViewerTest, OpenProjectRequestGoesToTheBrowserWithModeFour) {
  // The request packs the project, which is not there: said, and no form is asked for.
  vltest::MessageRecorder boxes;
  EXPECT_EQ(loader_->dllLoader->OnOpenProjectRequest("/cases/doe, jane/plan.pr"), 1);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "The project file /cases/doe, jane/plan.pr is missing.");
  EXPECT_EQ(loader_->dllLoader->OnOpenProjectRequest(nullptr), 1);
  QFile log(AppDataFolder() + "logOpen.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray logged = log.readAll();
  EXPECT_TRUE(logged.contains("KelmoOpen::projectPressed plan.pr in /cases/doe, jane, mode 4"));
  EXPECT_FALSE(logged.contains("planner is not built")) << logged.toStdString();
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

TEST_F(StartViewerTest, TimerEventClosesThePlannerOrReportsTheMissingCloseEntry) {
  TDllLoader& dll = *loader_->dllLoader;
  for (const bool haveClose : {true, false}) {
    SCOPED_TRACE(haveClose);
    fake_.calls.clear();
    dll.Table().fHide = haveClose ? &FakeHide : nullptr;
    vltest::MessageRecorder boxes;
    const int id = dll.startTimer(1000000);
    QTimerEvent event(id);
    QCoreApplication::sendEvent(&dll, &event);
    if (haveClose) {
      EXPECT_EQ(fake_.calls, Calls({"hide"}));
      EXPECT_TRUE(boxes.Messages().empty());
    } else {
      EXPECT_TRUE(fake_.calls.empty());
      ASSERT_EQ(boxes.Messages().size(), 1u);
      EXPECT_EQ(boxes.Messages()[0].title, "Delete callback fail");
      EXPECT_EQ(boxes.Messages()[0].text, "fHide is NULL");
    }
  }
}

}  // namespace
