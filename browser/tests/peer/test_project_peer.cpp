// A generated DICOM series (tools/dicomgen) opened by the loader and saved as a planning project
// by the planner, checked against independent readers: the voxel file against pydicom's pixel
// data (rescaled, in position order, little-endian 16-bit), the header against dcmdump's
// attributes, and the project reopened by the loader gives the same voxels and planning items.
// patientinfo.xml is read back by Python's configparser.

#include "../GeneratedSeries.h"
#include "TestSupport.h"

#include "CXml.h"
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerModule.h"
#include "TDllLoader.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TProjectDialogs.h"
#include "TRawData.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using vltest::browser::GeneratedSeries;
using vltest::browser::SmallSeries;

// Debian's interpreter, which finds Debian's python3-pydicom, before any other on the path.
QString Python() { return QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3"); }

// Runs a program with an argument list; its standard output, or a null array when it failed.
QByteArray RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QByteArray();
  }
  QByteArray out = process.readAllStandardOutput();
  if (out.isNull()) out = QByteArray("");
  return out;
}

bool HavePydicom() {
  QProcess process;
  process.start(Python(), {"-c", "import pydicom"});
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The series' voxels as pydicom reads them: every file of the folder, ordered by the slice
// position along z, each value rescaled (stored x slope truncated, plus intercept, truncated),
// written as little-endian signed 16-bit values, x fastest.
constexpr const char* kPydicomVoxels = R"(
import math, struct, sys, os, array, pydicom
folder, out = sys.argv[1], sys.argv[2]
slices = [pydicom.dcmread(os.path.join(folder, f)) for f in os.listdir(folder) if f.endswith('.dcm')]
slices.sort(key=lambda d: float(d.ImagePositionPatient[2]))
data = bytearray()
for d in slices:
    stored = array.array('h' if int(d.PixelRepresentation) == 1 else 'H')
    stored.frombytes(d.PixelData)
    if sys.byteorder != 'little': stored.byteswap()
    slope, intercept = float(d.RescaleSlope), float(d.RescaleIntercept)
    for v in stored:
        data += struct.pack('<h', int(math.trunc(math.trunc(v * slope) + intercept)))
open(out, 'wb').write(data)
)";

// One attribute's value as dcmdump prints it, without the brackets: "0.5\0.5".
QString DumpValue(const QString& file, const char* tag) {
  const QByteArray out = RunTool("dcmdump", {"+P", tag, file});
  const int open = out.indexOf('['), close = out.indexOf(']');
  if (open >= 0 && close > open) return QString::fromUtf8(out.mid(open + 1, close - open - 1));
  // Numbers of binary value representations (US) print without brackets: "(0028,0010) US 40 ...".
  const QList<QByteArray> words = out.simplified().split(' ');
  return words.size() > 2 ? QString::fromUtf8(words[2]) : QString();
}

struct RunResult {
  std::vector<short> voxels;
  QStringList implants;
};

RunResult* g_result = nullptr;
std::function<void()> g_duringRun;

int RecordingExec() {
  const TRawData* raw = frmmainform->RawData();
  if (g_duringRun) g_duringRun();
  g_result->voxels.assign(raw->GetVoxelBuffer(), raw->GetVoxelBuffer() + raw->GetVoxelCount());
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item->IsDeleted() && item->GetType() == _IMPLANT) g_result->implants << item->GetName();
  }
  return xExec();  // closes at once (VARNOLITH_TEST_AUTOCLOSE_MS = 0)
}

class ProjectPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePydicom()) GTEST_SKIP() << "python3-pydicom is not installed";
    if (QStandardPaths::findExecutable("dcmdump").isEmpty()) GTEST_SKIP() << "dcmdump (Debian's dcmtk) is not installed";
    vltest::App();
    qputenv(kAutoCloseVariable, "0");
    browser_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    browser_->show();
    browser_->CompleteFirstShow();
    loader_ = browser_->Loader();
    PlannerModuleTable table;
    FillPlannerModuleTable(table);
    table.fExec = &RecordingExec;
    loader_->dllLoader->Table() = table;
    WriteSettingInt(QString(), "Ignore_XY_PatientCoords", 0);
    g_result = &result_;
    previousDialogs_ = SetProjectDialogs({[](QWidget*, const QString&, bool* ok) {
                                            *ok = true;
                                            return QString("peer");
                                          },
                                          {}});
  }
  void TearDown() override {
    SetProjectDialogs(previousDialogs_);
    qunsetenv(kAutoCloseVariable);
    g_result = nullptr;
    g_duringRun = nullptr;
  }
  int Run(const QStringList& files) {
    result_ = RunResult{};
    loader_->fileList = files;
    loader_->mode = 1;
    return loader_->Run();
  }

  std::unique_ptr<TKelmoViewImpl> browser_;
  TLoader* loader_ = nullptr;
  RunResult result_;
  TProjectDialogs previousDialogs_;
};

TEST_F(ProjectPeer, SavedSeriesMatchesPydicomAndDcmdumpAndReopens) {
  vl::dicomgen::CbctSeriesOptions options = SmallSeries();
  options.shuffleFileNames = true;  // the order must come from the positions
  options.rescaleSlope = 1.5;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  QTemporaryDir projects;
  const QString folder = projects.path() + "/Projects/";

  // Opened, an implant placed, saved through the save button's road.
  // patientinfo.xml is kept aside right after the save (the browser rewrites it before each run).
  const QString info = projects.path() + "/patientinfo-after-save.xml";
  g_duringRun = [&folder, &info] {
    frmmainform->projectsFolder = folder;
    TImplant* implant = frmmainform->GetItem3DCollection()->CreateImplant(0, false);
    implant->SetName("Implant 36");
    frmmainform->GetItem3DCollection()->SetModified(1);
    vltest::MessageRecorder boxes;  // the save's notice of where the project went
    EXPECT_EQ(frmmainform->SaveProjectFile(), 1);
    EXPECT_TRUE(QFile::copy(AppDataFolder() + "patientinfo.xml", info));
  };
  ASSERT_EQ(Run(series.Files()), 1);
  const RunResult saved = result_;
  ASSERT_EQ(saved.implants, QStringList{"Implant 36"});

  // The voxel file holds what pydicom reads from the series.
  const QString pydicomVoxels = projects.path() + "/pydicom.raw";
  RunTool(Python(), {"-c", kPydicomVoxels, series.dir.path(), pydicomVoxels});
  QFile ours(folder + "peer.prinfo"), theirs(pydicomVoxels);
  ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
  ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
  const QByteArray theirBytes = theirs.readAll();
  ASSERT_EQ(theirBytes.size(), 48 * 40 * 12 * 2);
  EXPECT_TRUE(ours.readAll() == theirBytes) << "the voxel file differs from pydicom's pixel data";

  // The header as dcmdump gives it: the first slice in position order, the spacing between two.
  QStringList files = series.Files();
  std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
    return DumpValue(a, "0020,0032").section('\\', 2, 2).toDouble() < DumpValue(b, "0020,0032").section('\\', 2, 2).toDouble();
  });
  const QStringList first = DumpValue(files[0], "0020,0032").split('\\');
  const QStringList second = DumpValue(files[1], "0020,0032").split('\\');
  const QStringList pixel = DumpValue(files[0], "0028,0030").split('\\');  // row spacing \ column spacing
  CXml store;
  ASSERT_EQ(store.LoadFromFile(folder + "peer.pr"), 0);
  const auto intKey = [&store](const char* key) {
    int v = -1;
    store.GetIntData(key, v);
    return v;
  };
  const auto doubleKey = [&store](const char* key) {
    double v = -1;
    store.GetDoubleData(key, v);
    return v;
  };
  EXPECT_EQ(intKey("DIM_0"), DumpValue(files[0], "0028,0011").toInt());
  EXPECT_EQ(intKey("DIM_1"), DumpValue(files[0], "0028,0010").toInt());
  EXPECT_EQ(intKey("DIM_2"), files.size());
  EXPECT_NEAR(doubleKey("MM_0"), pixel.value(1).toDouble(), 1e-6);
  EXPECT_NEAR(doubleKey("MM_1"), pixel.value(0).toDouble(), 1e-6);
  EXPECT_NEAR(doubleKey("MM_2"), second.value(2).toDouble() - first.value(2).toDouble(), 1e-4);
  EXPECT_NEAR(doubleKey("OFFSET_0"), first.value(0).toDouble(), 1e-4);
  EXPECT_NEAR(doubleKey("OFFSET_1"), first.value(1).toDouble(), 1e-4);
  EXPECT_NEAR(doubleKey("OFFSET_2"), first.value(2).toDouble(), 1e-4);

  // Python's configparser reads the date the save wrote into patientinfo.xml.
  const QByteArray lastModified = RunTool(
      Python(), {"-c", "import configparser,sys; c=configparser.ConfigParser(); c.read(sys.argv[1]); "
                       "print(c['General']['LAST_MODIFIED'])",
                 info});
  EXPECT_EQ(QString::fromUtf8(lastModified).trimmed(), QDate::currentDate().toString("MM/dd/yyyy"));

  // Reopened by the loader as a project (the road of "<project>.pr <folder>"): the same voxels,
  // and the planner has read the same items before it runs.
  g_duringRun = nullptr;
  loader_->projectPath = folder + "peer";
  ASSERT_EQ(Run({}), 1);
  EXPECT_TRUE(result_.voxels == saved.voxels);
  EXPECT_EQ(result_.implants, saved.implants);
}

}  // namespace
