// The planner's entry points of the planner-module table: the table's slots and answers,
// xCreate's volume set-up (with and without a volume) and refusals, the first show's texts and
// title, the run (closed through the test seam) and the host pointers.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TRawData.h"
#include "TReportData.h"
#include "TfrmMainForm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTextCodec>
#include <QTranslator>
#include <vtkImageData.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

int g_releases = 0;
void CountRelease(int value) {
  EXPECT_EQ(value, 0);
  ++g_releases;
}

// A host volume of dx x dy x dz voxels, slice k at z = 2k.
struct Host {
  int dims[3];
  double spacing[3] = {0.5, 0.5, 2.0};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;
  PlannerReleaseCallback release = &CountRelease;

  Host(int dx, int dy, int dz) : dims{dx, dy, dz} {
    voxels.resize(size_t(dx * dy * dz));
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = short(int(i) * 37 % 3000 - 1000);
    positions.assign(size_t(3 * dz), 0.0);
    for (int k = 0; k < dz; ++k) positions[size_t(2 * dz + k)] = 2.0 * k;
  }
  int Create(bool withPositions = true, int flags = 0, bool withDirection = true) {
    return xCreate(voxels.data(), dims, spacing, withDirection ? direction : nullptr,
                   withPositions ? positions.data() : nullptr, 1000, 4000, "", release, flags, nullptr);
  }
};

QByteArray PlannerLog() {
  QFile f(AppDataFolder() + "log.txt");
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlannerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    g_releases = 0;
    QFile::remove(AppDataFolder() + "log.txt");
  }
  void TearDown() override {
    delete frmmainform;
    qunsetenv(kAutoCloseVariable);
  }
};

int g_lastCallbackAnswer = 1;
QByteArray g_callbackText;
int RecordText(const char* text) {
  g_callbackText = text;
  return g_lastCallbackAnswer;
}
int HostContext() { return 1; }

TEST_F(PlannerModuleTest, TableHoldsThePlannerEntriesAndTheirFixedAnswers) {
  PlannerModuleTable t;
  FillPlannerModuleTable(t);
  EXPECT_EQ(t.fCreate, &xCreate);
  EXPECT_EQ(t.fExec, &xExec);
  EXPECT_EQ(t.fHide, &xClose);
  EXPECT_EQ(t.fSetGeometry, &xSetGeometry);
  EXPECT_EQ(t.fShowForTheFirstTime, &xShowForTheFirstTime);
  EXPECT_EQ(t.fNotifyProjectPath, &xNotifyProjectPath);
  EXPECT_EQ(t.fReserved1, nullptr);
  EXPECT_EQ(t.fSetHostContext, &xSetHostContext);
  EXPECT_EQ(t.fSetSeriesExportCallback, &xSetSeriesExportCallback);
  EXPECT_EQ(t.fSetImageCallback, &xSetImageCallback);
  EXPECT_EQ(t.fSetSendProjectCallback, &xSetSendProjectCallback);
  EXPECT_EQ(t.fNotifyProjectPath("/x.pr", 1), 1);
  EXPECT_EQ(t.fReserved2(), 0);
  // Without a main window: nothing to close, run or resize, and every answer says done.
  ASSERT_EQ(frmmainform, nullptr);
  EXPECT_EQ(t.fHide(), 1);
  EXPECT_EQ(t.fExec(), 1);
  EXPECT_EQ(t.fSetGeometry(0, 0, 10, 10), 1);
  EXPECT_EQ(t.fShowForTheFirstTime(u"", u"", u"", u"", u""), 1);
}

TEST_F(PlannerModuleTest, CreateRefusesVolumesItCannotPlanOn) {
  struct Case {
    const char* name;
    Host host;
    bool positions;
    QString title;
    QString message;
  };
  Host noRows(8, 6, 3);
  noRows.dims[1] = 0;
  const Case cases[] = {
      {"one slice of several rows", Host(8, 6, 1), true, "Warning", "Series must contain more then one image!"},
      {"one slice of one column", Host(1, 6, 1), true, "Warning", "Series must contain more then one image!"},
      {"no positions", Host(8, 6, 3), false, "Warning", "Position vector missing!"},
      {"no positions come first", Host(8, 6, 1), false, "Warning", "Position vector missing!"},
      {"no rows", noRows, true, "Error", "Strange voxel dimensions!"},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder boxes;
    EXPECT_EQ(c.host.Create(c.positions), 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, c.title);
    EXPECT_EQ(boxes.Messages()[0].text, c.message);
    EXPECT_EQ(frmmainform, nullptr);
    EXPECT_EQ(xRawDataGlobal, nullptr);
    EXPECT_EQ(g_releases, 0);              // the host releases its buffer itself
    EXPECT_EQ(GlobalSettings(), nullptr);  // closed again
    EXPECT_TRUE(PlannerLog().contains("Finish xCreate with Error: result 0"));
  }
}

TEST_F(PlannerModuleTest, CreateBuildsTheVolumeOnTheHostBufferAndLogsItsSteps) {
  Host host(8, 6, 3);
  xSetImageCallback(&RecordText);
  xSetSendProjectCallback(&RecordText);
  xSetHostContext(&HostContext);
  ASSERT_EQ(host.Create(), 1);
  // Every create starts without the pointers of an earlier run.
  EXPECT_EQ(RegisteredImageCallback(), nullptr);
  EXPECT_EQ(RegisteredSendProjectCallback(), nullptr);
  EXPECT_EQ(RegisteredHostContext(), nullptr);
  EXPECT_EQ(RegisteredReleaseCallback(), &CountRelease);
  ASSERT_NE(frmmainform, nullptr);
  TRawData* raw = frmmainform->RawData();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(xRawDataGlobal, raw);
  EXPECT_EQ(VolumeMode, 1);
  EXPECT_EQ(PlannerLoadMode, 0);
  EXPECT_EQ(dataFolder, AppDataFolder());
  EXPECT_EQ(ApplicationFolder(), AppDataFolder());
  // One volume in memory: the planner works on the host's buffer (no copy, so the host is not
  // told to release it) and its image wraps that buffer too.
  EXPECT_EQ(raw->GetVoxelBuffer(), host.voxels.data());
  EXPECT_EQ(raw->GetBufferState(), TRawData::kHostBuffer);
  EXPECT_EQ(raw->GetImageData()->GetScalarPointer(), static_cast<void*>(host.voxels.data()));
  EXPECT_EQ(g_releases, 0);
  ASSERT_EQ(raw->GetVoxelCount(), int(host.voxels.size()));
  EXPECT_DOUBLE_EQ(raw->GetSpacing()[2], 2.0);
  // The sphere probe is the 3D collection's item from the start.
  EXPECT_NE(frmmainform->GetItem3DCollection()->FindItemOfKind(_SPHERE_INDICATOR, 0), nullptr);

  const QString log = QString::fromUtf8(PlannerLog());
  EXPECT_TRUE(log.contains("dims:8 6 3 \n"));
  EXPECT_TRUE(log.contains("mms: 0.500 0.500 2.000 \n"));
  EXPECT_TRUE(log.contains("direction:  1   0   0   0   1   0   0   0   1 \n"));
  EXPECT_TRUE(log.contains("pos:  0   0   0   0   0   0   0   2   4 \n"));
  int at = -1;
  for (const char* step : {"Before MainForm Create", "Start in Zavoda Zuzeza set to FALSE", "After MainForm Create",
                           "Before LoadRawData", "After LoadRawData", "Before Callback", "After Callback",
                           "Finish xCreate\n"}) {
    SCOPED_TRACE(step);
    const int next = log.indexOf(step);
    EXPECT_GT(next, at);
    at = next;
  }
}

TEST_F(PlannerModuleTest, EdgeShapesOfTheHostVolume) {
  // One column and row of several slices is a volume.
  Host column(1, 1, 4);
  ASSERT_EQ(column.Create(), 1);
  EXPECT_EQ(VolumeMode, 1);
  delete frmmainform;

  // No direction: the log has no direction line, the volume is still built.
  Host noDirection(4, 4, 3);
  ASSERT_EQ(noDirection.Create(true, 0, false), 1);
  EXPECT_FALSE(PlannerLog().contains("direction:"));
  delete frmmainform;

  // A missing slice is filled in a larger copy of the volume's own: the host is told at once
  // that its buffer may go, and without a release callback the state still becomes 3.
  for (const bool withRelease : {true, false}) {
    SCOPED_TRACE(withRelease ? "with release" : "without release");
    Host gapped(4, 4, 3);
    gapped.positions[8] = 6.0;
    if (!withRelease) gapped.release = nullptr;
    g_releases = 0;
    ASSERT_EQ(gapped.Create(), 1);
    ASSERT_NE(xRawDataGlobal, nullptr);
    EXPECT_EQ(xRawDataGlobal->GetBufferState(), TRawData::kOwnBuffer);
    EXPECT_NE(xRawDataGlobal->GetVoxelBuffer(), gapped.voxels.data());
    EXPECT_EQ(g_releases, withRelease ? 1 : 0);
    delete frmmainform;
  }
}

TEST_F(PlannerModuleTest, CroppingMovesTheVolumeOffTheHostBufferAndTellsTheHostOnce) {
  Host host(8, 6, 4);
  ASSERT_EQ(host.Create(), 1);
  TRawData* raw = frmmainform->RawData();
  ASSERT_EQ(raw->GetBufferState(), TRawData::kHostBuffer);
  ASSERT_EQ(g_releases, 0);
  const int lower[3] = {1, 1, 1}, upper[3] = {7, 5, 4};
  ASSERT_EQ(raw->TrimToBox(lower, upper), 1);
  EXPECT_EQ(raw->GetBufferState(), TRawData::kOwnBuffer);
  EXPECT_NE(raw->GetVoxelBuffer(), host.voxels.data());
  EXPECT_EQ(g_releases, 1);
  // The voxels inside the box came along (the box's faces take the lowest value).
  EXPECT_EQ(raw->GetVoxel(2, 2, 1), host.voxels[size_t(3 + 3 * 8 + 2 * 8 * 6)]);
}

TEST_F(PlannerModuleTest, OneVoxelMeansNoVolumeAndTheBufferIsTheObjectPath) {
  // The browser hands the path over in UTF-8; a locale of another encoding must not garble it.
  const QByteArray path = "/scans/\xc3\xa4 upper jaw.stl";
  QTextCodec* const localeCodec = QTextCodec::codecForLocale();
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
  const int dims[3] = {1, 1, 1};
  const double spacing[3] = {1.0, 1.0, 1.0};
  const double positions[3] = {0, 0, 0};
  ASSERT_EQ(xCreate(path.constData(), dims, spacing, nullptr, positions, 0, 0, "", &CountRelease, 0, nullptr), 1);
  ASSERT_NE(frmmainform, nullptr);
  EXPECT_EQ(VolumeMode, kVolumeModeNoVolume);
  QTextCodec::setCodecForLocale(localeCodec);
  EXPECT_EQ(frmmainform->hostObjectPath, QString::fromUtf8("/scans/\xc3\xa4 upper jaw.stl"));
  EXPECT_EQ(frmmainform->placeholderVoxel, 0);
  TRawData* raw = frmmainform->RawData();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->GetVoxelCount(), 1);
  EXPECT_EQ(raw->GetVoxel(0, 0, 0), 0);
  for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(raw->GetSpacing()[a], 0.2);
  EXPECT_EQ(g_releases, 1);
  // The first show lays out a window without a volume as well.
  EXPECT_EQ(xShowForTheFirstTime(u"DOE", u"", u"/cases/", u"PATIENT_NAME=DOE", u""), 1);
  EXPECT_TRUE(frmmainform->firstShown);
  EXPECT_NE(frmmainform->tLayoutManager, nullptr);
  delete frmmainform;
  VolumeMode = 0;
}

TEST_F(PlannerModuleTest, EveryCreateInstallsThreeTranslatorsOfTheChosenLanguage) {
  Host host(4, 4, 2);
  const auto translators = [] { return QCoreApplication::instance()->findChildren<QTranslator*>().size(); };
  const int before = translators();
  ASSERT_EQ(host.Create(), 1);
  EXPECT_EQ(translators(), before + 3);
  // An index outside the lists loads nothing from them and is no error.
  WriteSettingInt("Languages", "CurrentIndex", 7);
  delete frmmainform;  // the settings are written as the window goes
  vltest::MessageRecorder boxes;
  ASSERT_EQ(host.Create(), 1);
  EXPECT_EQ(ReadSettingInt("Languages", "CurrentIndex", 0), 7);
  EXPECT_EQ(translators(), before + 6);
  EXPECT_TRUE(boxes.Messages().empty());
  WriteSettingInt("Languages", "CurrentIndex", 0);
}

TEST_F(PlannerModuleTest, FirstShowSplitsTheDicomTextAndTitlesTheWindow) {
  Host host(8, 6, 3);
  ASSERT_EQ(host.Create(), 1);
  TRawData* raw = frmmainform->RawData();
  const std::u16string patient = u"DOE\nPID\n19700101\nDr^Who";
  const std::u16string dicom =
      u"PATIENT_NAME=DOE\nPATIENT_ID=PID\nPATIENT_STUDY_ID=DOE_20240315\nPATIENT_DOB=19700101\n"
      u"PATIENT_REF=Dr^Who\nPATIENT_INST=Clinic=North\nPATIENT_STUDY_DESCR=CBCT\nPATIENT_STUDY_DATE=2024/3/15\n"
      u"PATIENT_SERIES_DESCR=\nMODALITY=CT\nIS_COMMAND_LINE=1";
  EXPECT_EQ(xShowForTheFirstTime(patient.c_str(), u"CBCT\n2024/3/15\n", u"/cases/doe/Projects/", dicom.c_str(),
                                 u"/cases/doe/Projects/plan.pr"),
            1);
  EXPECT_TRUE(frmmainform->isVisible());
  EXPECT_TRUE(frmmainform->firstShown);
  EXPECT_EQ(frmmainform->windowTitle(), "3D View  -  \"DOE\"");
  EXPECT_EQ(frmmainform->windowModality(), Qt::WindowModal);
  EXPECT_EQ(raw->GetText(TRawData::kPatientText), QString::fromStdU16String(patient));
  EXPECT_EQ(raw->GetText(TRawData::kSeriesText), "CBCT\n2024/3/15\n");
  EXPECT_EQ(raw->GetText(TRawData::kDicomText), QString::fromStdU16String(dicom));
  // The seven patient strings in their stored order, cut after the first "=".
  const QString strings[] = {"DOE", "PID", "19700101", "DOE_20240315", "2024/3/15", "Clinic=North", "Dr^Who"};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(raw->GetText(TRawData::TextIndex(TRawData::kFirstDicomLineText + i)), strings[i]) << i;
  EXPECT_EQ(raw->GetText(TRawData::kFurtherText), "DOE_20240315");
  EXPECT_EQ(frmmainform->studyId, "DOE_20240315");
  EXPECT_EQ(frmmainform->projectPath, "/cases/doe/Projects/plan.pr");
  // The project named there does not exist, so the layouts started a new plan: no project name.
  EXPECT_TRUE(frmmainform->projectFileName.isEmpty());
  EXPECT_EQ(frmmainform->projectsFolder, "/cases/doe/Projects/");
  ASSERT_NE(tReportData, nullptr);
  QString value;
  tReportData->store.GetStringData("INFO::INSTITUTION_NAME", value);
  EXPECT_EQ(value, "Clinic=North");
  tReportData->store.GetStringData("INFO::STUDY_NAME", value);
  EXPECT_EQ(value, "DOE_20240315");
  EXPECT_EQ(tReportData->patientInfoFlag, 1);

  // A short text leaves the missing strings empty; the flag needs exactly "1".
  frmmainform->SetPatientTexts("PATIENT_NAME=X\nPATIENT_ID=\n\n\n\n\n\n\n\n\nIS_COMMAND_LINE=10");
  EXPECT_EQ(frmmainform->PatientName(), "X");
  EXPECT_EQ(raw->GetText(TRawData::TextIndex(TRawData::kFirstDicomLineText + 6)), "");
  EXPECT_EQ(tReportData->patientInfoFlag, 0);
}

TEST_F(PlannerModuleTest, RunShowsTheWindowUntilItClosesThenDeletesIt) {
  Host host(8, 6, 3);
  ASSERT_EQ(host.Create(), 1);
  xShowForTheFirstTime(u"DOE", u"", u"/cases/", u"PATIENT_NAME=DOE", u"");
  EXPECT_EQ(xSetGeometry(10, 20, 640, 480), 1);
  EXPECT_EQ(frmmainform->geometry().topLeft(), QPoint(10, 20));
  qputenv(kAutoCloseVariable, "0");
  EXPECT_EQ(xExec(), 1);  // returns once the seam has closed the window
  EXPECT_EQ(frmmainform, nullptr);
  EXPECT_EQ(xRawDataGlobal, nullptr);
  EXPECT_EQ(GlobalSettings(), nullptr);  // closed by the window's destructor
  const QByteArray log = PlannerLog();
  EXPECT_TRUE(log.contains("xExec End"));
  EXPECT_LT(log.indexOf("Program END"), log.indexOf("xExec End"));
  EXPECT_EQ(xClose(), 1);  // nothing to close
}

TEST_F(PlannerModuleTest, ProgramFolderFlagMovesTheSettingsAndCloseHidesTheWindow) {
  Host host(4, 4, 2);
  ASSERT_EQ(host.Create(true, 0x01), 1);
  EXPECT_EQ(ApplicationFolder(), QCoreApplication::applicationDirPath() + "/");
  EXPECT_EQ(dataFolder, ApplicationFolder());
  frmmainform->show();
  EXPECT_EQ(xClose(), 1);
  EXPECT_FALSE(frmmainform->isVisible());
  qputenv(kAutoCloseVariable, "0");
  xExec();
  EXPECT_EQ(frmmainform, nullptr);
}

TEST_F(PlannerModuleTest, SettersStoreTheHostCallbacks) {
  xSetImageCallback(nullptr);
  EXPECT_EQ(NotifyImageSaved("/a/b.png", "/t/", "k"), 0);  // nobody to tell
  EXPECT_EQ(xSetImageCallback(&RecordText), 1);
  EXPECT_EQ(xSetSendProjectCallback(&RecordText), 1);
  EXPECT_EQ(xSetSeriesExportCallback(&RecordText), 1);
  EXPECT_EQ(xSetHostContext(&HostContext), 1);
  EXPECT_EQ(RegisteredImageCallback(), &RecordText);
  EXPECT_EQ(RegisteredSendProjectCallback(), &RecordText);
  EXPECT_EQ(RegisteredSeriesExportCallback(), &RecordText);
  EXPECT_EQ(RegisteredHostContext(), &HostContext);
  EXPECT_EQ(NotifyImageSaved("/shots, new/b.png", "/export, jaw/", "Doe, Jane_2024"), 1);
  EXPECT_EQ(g_callbackText, QByteArray("/shots, new/b.png\x1f/export, jaw/\x1f" "Doe, Jane_2024"));
}

}  // namespace
