// The planner's entry points of the planner-module table: the table itself, xCreate's volume
// set-up and refusals, the first show, the run (closed through the test seam) and the host
// callbacks.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TRawData.h"
#include "TfrmMainForm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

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

  Host(int dx, int dy, int dz) : dims{dx, dy, dz} {
    voxels.resize(size_t(dx * dy * dz));
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = short(int(i) * 37 % 3000 - 1000);
    positions.assign(size_t(3 * dz), 0.0);
    for (int k = 0; k < dz; ++k) positions[size_t(2 * dz + k)] = 2.0 * k;
  }
  int Create(bool withPositions = true, int flags = 0) {
    return xCreate(voxels.data(), dims, spacing, direction, withPositions ? positions.data() : nullptr, 1000, 4000,
                   AppDataFolder().toLocal8Bit().constData(), &CountRelease, flags, nullptr);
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
  }
  void TearDown() override {
    delete frmmainform;
    qunsetenv(kAutoCloseVariable);
  }
};

TEST_F(PlannerModuleTest, TableHoldsThePlannerEntries) {
  PlannerModuleTable t;
  FillPlannerModuleTable(t);
  EXPECT_EQ(t.fCreate, &xCreate);
  EXPECT_EQ(t.fExec, &xExec);
  EXPECT_EQ(t.fHide, &xClose);
  EXPECT_EQ(t.fSetGeometry, &xSetGeometry);
  EXPECT_EQ(t.fShowForTheFirstTime, &xShowForTheFirstTime);
  EXPECT_EQ(t.fReserved1, nullptr);
  EXPECT_EQ(t.fOpenProjectFile("/x.pr", 0), 1);
  EXPECT_EQ(t.fReserved2(), 0);
}

TEST_F(PlannerModuleTest, CreateRefusesVolumesItCannotPlanOn) {
  struct Case {
    const char* name;
    Host host;
    bool positions;
    QString message;
  };
  Host noRows(8, 6, 3);
  noRows.dims[1] = 0;
  const Case cases[] = {
      {"one slice", Host(8, 6, 1), true, "Series must contain more then one image!"},
      {"no positions", Host(8, 6, 3), false, "Position vector missing!"},
      {"no rows", noRows, true, "Strange voxel dimensions!"},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder boxes;
    EXPECT_EQ(c.host.Create(c.positions), 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, c.message);
    EXPECT_EQ(frmmainform, nullptr);
    EXPECT_EQ(xRawDataGlobal, nullptr);
    EXPECT_EQ(g_releases, 0);  // the host releases its buffer itself
    EXPECT_EQ(GlobalSettings(), nullptr);  // the window that opened them closed them
    EXPECT_TRUE(PlannerLog().contains("Finish xCreate with Error: result 0"));
  }
}

TEST_F(PlannerModuleTest, CreateCopiesTheVolumeAndRunCloseDeletesTheWindow) {
  Host host(8, 6, 3);
  ASSERT_EQ(host.Create(), 1);
  EXPECT_EQ(g_releases, 1);
  ASSERT_NE(frmmainform, nullptr);
  TRawData* raw = frmmainform->RawData();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(xRawDataGlobal, raw);
  EXPECT_EQ(PlannerLoadMode, 0);
  EXPECT_NE(GlobalSettings(), nullptr);
  EXPECT_EQ(ApplicationFolder(), AppDataFolder());
  const std::vector<short> sent = host.voxels;
  std::fill(host.voxels.begin(), host.voxels.end(), short(0));  // the host frees its buffer
  ASSERT_EQ(raw->GetVoxelCount(), int(sent.size()));
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), raw->GetVoxelBuffer()));
  EXPECT_DOUBLE_EQ(raw->GetSpacing()[2], 2.0);

  // The middle slice, windowed by the volume's window.
  const QImage slice = frmmainform->SliceImage();
  ASSERT_EQ(slice.size(), QSize(8, 6));
  const double width = raw->GetWindowWidth(), level = raw->GetWindowLevelValue();
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 8; ++i) {
      const double grey = std::clamp((raw->GetVoxel(i, j, 1) - (level - width / 2)) / width * 255.0, 0.0, 255.0);
      EXPECT_NEAR(qGray(slice.pixel(i, j)), grey, 1.0);
    }
  }
  EXPECT_TRUE(frmmainform->StatusText().contains("not built yet"));

  const std::u16string patient = u"Doe^Jane\nPID\n19700101\nDr^Who";
  xShowForTheFirstTime(patient.c_str(), u"CBCT\n2024/3/15\n", u"/cases/", u"PATIENT_NAME=Doe^Jane", u"");
  EXPECT_TRUE(frmmainform->isVisible());
  EXPECT_EQ(frmmainform->windowTitle(), "Varnolith Planner - Doe^Jane");
  EXPECT_EQ(raw->GetText(TRawData::kPatientText), QString::fromStdU16String(patient));
  EXPECT_EQ(raw->GetText(TRawData::kDicomText), "PATIENT_NAME=Doe^Jane");
  EXPECT_EQ(frmmainform->TargetFolder(), "/cases/");
  xSetGeometry(10, 20, 640, 480);
  EXPECT_EQ(frmmainform->geometry().size(), QSize(640, 480));

  qputenv(kAutoCloseVariable, "0");
  xExec();  // returns once the seam has closed the window
  EXPECT_EQ(frmmainform, nullptr);
  EXPECT_EQ(xRawDataGlobal, nullptr);
  EXPECT_EQ(GlobalSettings(), nullptr);  // closed by the window's destructor
  const QByteArray log = PlannerLog();
  EXPECT_TRUE(log.contains("Finish xCreate\n"));
  EXPECT_TRUE(log.contains("xExec End"));
}

TEST_F(PlannerModuleTest, CloseHidesTheWindowAndProgramFolderFlagMovesTheSettings) {
  Host host(4, 4, 2);
  ASSERT_EQ(host.Create(true, 0x01), 1);
  EXPECT_EQ(ApplicationFolder(), QCoreApplication::applicationDirPath() + "/");
  frmmainform->show();
  xClose();
  EXPECT_FALSE(frmmainform->isVisible());
  qputenv(kAutoCloseVariable, "0");
  xExec();
  EXPECT_EQ(frmmainform, nullptr);
  xClose();  // nothing to close
}

int g_lastCallbackAnswer = 1;
QByteArray g_callbackText;
int RecordText(const char* text) {
  g_callbackText = text;
  return g_lastCallbackAnswer;
}

TEST_F(PlannerModuleTest, SettersStoreTheHostCallbacks) {
  xSetImageCallback(nullptr);
  EXPECT_EQ(NotifyImageSaved("/a/b.png", "/t/", "k"), 0);  // nobody to tell
  EXPECT_EQ(xSetImageCallback(&RecordText), 1);
  EXPECT_EQ(xSetSendProjectCallback(&RecordText), 1);
  EXPECT_EQ(xSetSeriesExportCallback(&RecordText), 1);
  EXPECT_EQ(RegisteredImageCallback(), &RecordText);
  EXPECT_EQ(RegisteredSendProjectCallback(), &RecordText);
  EXPECT_EQ(RegisteredSeriesExportCallback(), &RecordText);
  EXPECT_EQ(NotifyImageSaved("/shots, new/b.png", "/export, jaw/", "Doe, Jane_2024"), 1);
  EXPECT_EQ(g_callbackText, QByteArray("/shots, new/b.png\x1f/export, jaw/\x1f" "Doe, Jane_2024"));
}

}  // namespace
