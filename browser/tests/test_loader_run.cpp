// TLoader::Run on real files: a generated series (single-frame files, one multi-frame file, a
// reduced further volume) and a saved project go through the real planner stand-in, whose run
// closes itself at once; what the planner's volume holds is compared with the generator's voxels
// in patient coordinates.  The failures of the load leave the browser usable.

#include "GeneratedSeries.h"
#include "TestSupport.h"
#include "DicomPeerSupport.h"
#include "SubseriesSplit.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "ImageDicomData.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TDllLoader.h"
#include "TKelmoViewImpl.h"
#include "TStudiesTable.h"
#include "TLoader.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TXmlDatabase.h"
#include "TRawData.h"
#include "TfrmMainForm.h"
#include "VolumeMemory.h"
#include "VoxelFile.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using vltest::browser::ExpectedValues;
using vltest::browser::GeneratedSeries;
using vltest::browser::SmallSeries;

// What the planner had while it ran.
struct PlannerView {
  int createCalls = 0;
  int flags = 0;  // as the browser handed them over
  int level = 0, width = 0;
  int dims[3] = {0, 0, 0};
  double spacing[3] = {0, 0, 0};
  std::vector<double> positions;  // the volume's sorted slice positions
  std::vector<std::vector<double>> world;  // patient position of voxel (0, 0, k) per slice k
  std::vector<short> voxels;
  bool published = false;
  int loadMode = -1;
  double offset[3] = {0, 0, 0};
  bool plannerOnLoaderBuffer = false;  // the planner's volume works on the loader's voxels
  bool oneVolumeInMemory = false;      // no second buffer of voxels live or kept beside it
  bool browserHidden = false;
  QString patientText;
  QString title;
  bool sliceShown = false;
  QStringList surfaces;  // the names of the imported surfaces (sub kind 33)
  int layoutType = -1;
  bool trayMode = false;
};

PlannerView* g_view = nullptr;
// Runs inside the planner's run when set (e.g. to save the volume as a project).
std::function<void(const TRawData&)> g_duringRun;
TLoader* g_loader = nullptr;
QWidget* g_browser = nullptr;

int CapturingCreate(const void* volume, const int* dims, const double* spacing, const double* direction,
                    const double* positions, int level, int width, const char* text, PlannerReleaseCallback release,
                    int flags, QWidget* host) {
  ++g_view->createCalls;
  g_view->level = level;
  g_view->width = width;
  g_view->flags = flags;
  // The planner of a test keeps its settings in the test's data folder, never beside the test
  // program, whatever the browser asked for.
  return xCreate(volume, dims, spacing, direction, positions, level, width, text, release,
                 flags & ~kPlannerFlagProgramFolderSettings, host);
}

int CapturingExec() {
  PlannerView& v = *g_view;
  const TRawData* raw = frmmainform->RawData();
  v.published = xRawDataGlobal == raw;
  v.loadMode = PlannerLoadMode;
  for (int i = 0; i < 3; ++i) v.offset[i] = raw->GetOffset()[i];
  if (g_duringRun) g_duringRun(*raw);
  for (int i = 0; i < 3; ++i) {
    v.dims[i] = raw->GetDims()[i];
    v.spacing[i] = raw->GetSpacing()[i];
  }
  const int n = raw->GetSlicePositionCount();
  v.positions.assign(raw->GetSlicePositions(), raw->GetSlicePositions() + 3 * n);
  for (int k = 0; k < v.dims[2]; ++k) {
    double voxel[3] = {0, 0, double(k)}, model[3], world[3];
    raw->VoxelToModel(voxel, model);
    raw->ModelToWorld(model, world);
    v.world.push_back({world[0], world[1], world[2]});
  }
  v.voxels.assign(raw->GetVoxelBuffer(), raw->GetVoxelBuffer() + raw->GetVoxelCount());
  v.plannerOnLoaderBuffer = g_loader->voxels != nullptr && raw->GetVoxelBuffer() == g_loader->voxels;
  v.oneVolumeInMemory = v.plannerOnLoaderBuffer ? vl::VolumeMemory::KeptCount() == 0
                                                : g_loader->voxels == nullptr && vl::VolumeMemory::KeptCount() == 0;
  v.browserHidden = !g_browser->isVisible();
  v.patientText = raw->GetText(TRawData::kPatientText);
  v.title = frmmainform->windowTitle();
  v.sliceShown = !frmmainform->SliceImage().isNull();
  if (TItem3DCollection* items = frmmainform->GetItem3DCollection()) {
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (!item->IsDeleted() && item->GetSubType() == _MESH_OBJECT) v.surfaces << item->GetName();
    }
  }
  if (TLayoutManager* layout = frmmainform->tLayoutManager) {
    v.layoutType = layout->GetLayoutType();
    v.trayMode = layout->trayMode;
  }
  return xExec();  // VARNOLITH_TEST_AUTOCLOSE_MS = 0: returns at once
}

class LoaderRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    qputenv(kAutoCloseVariable, "0");
    browser_ = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    browser_->show();
    browser_->CompleteFirstShow();
    loader_ = browser_->Loader();
    PlannerModuleTable table;
    FillPlannerModuleTable(table);
    table.fCreate = &CapturingCreate;
    table.fExec = &CapturingExec;
    loader_->dllLoader->Table() = table;
    g_view = &view_;
    g_loader = loader_;
    g_browser = browser_.get();
  }
  void TearDown() override {
    qunsetenv(kAutoCloseVariable);
    g_view = nullptr;
  }

  int Run(const QStringList& files, int mode = 1) {
    loader_->fileList = files;
    loader_->mode = mode;
    return loader_->Run();
  }

  void ExpectBrowserUsable() {
    EXPECT_TRUE(browser_->isVisible());
    EXPECT_TRUE(browser_->StudiesTable()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(loader_->voxels, nullptr);
    EXPECT_EQ(loader_->busy, 0);
    EXPECT_EQ(frmmainform, nullptr);
    EXPECT_EQ(xRawDataGlobal, nullptr);
  }

  PlannerView view_;
  std::unique_ptr<TKelmoViewImpl> browser_;
  TLoader* loader_ = nullptr;
};

TEST_F(LoaderRunTest, SeriesReachThePlannerInPatientCoordinates) {
  struct Case {
    const char* name;
    bool multiFrame;
    int mode;  // modes 2 and 3 are reduced by 2 in x and y
  };
  const Case cases[] = {
      {"single-frame files", false, 1},
      {"one multi-frame file", true, 1},
      {"single-frame files, further volume", false, 2},
      {"multi-frame file, further volume", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_ = PlannerView{};
    vl::dicomgen::CbctSeriesOptions options = SmallSeries();
    options.multiFrame = c.multiFrame;
    GeneratedSeries series(options);
    ASSERT_TRUE(series.ok) << series.error;
    const int r = c.mode == 1 ? 1 : 2;
    const auto& g = options.geometry;

    ASSERT_EQ(Run(series.Files(), c.mode), 1);
    ASSERT_EQ(view_.createCalls, 1);
    EXPECT_TRUE(view_.published);
    EXPECT_EQ(view_.loadMode, 0);  // a series is put in order
    // The browser and the planner hold one volume between them.
    EXPECT_TRUE(view_.plannerOnLoaderBuffer);
    EXPECT_TRUE(view_.oneVolumeInMemory);
    EXPECT_TRUE(view_.browserHidden);
    EXPECT_TRUE(view_.sliceShown);
    EXPECT_EQ(view_.level, 1200);
    EXPECT_EQ(view_.width, 3000);
    EXPECT_EQ(view_.patientText, "Phantom^Cbct\nVLPH0001\n19700101\nDoe^John");
    EXPECT_TRUE(view_.title.contains("Phantom^Cbct"));

    ASSERT_EQ(view_.dims[0], g.columns / r);
    ASSERT_EQ(view_.dims[1], g.rows / r);
    ASSERT_EQ(view_.dims[2], g.slices);
    EXPECT_NEAR(view_.spacing[0], g.columnSpacing * r, 1e-9);
    EXPECT_NEAR(view_.spacing[1], g.rowSpacing * r, 1e-9);
    EXPECT_NEAR(view_.spacing[2], g.sliceSpacing, 1e-6);
    // Slice k of the volume lies where the generator put slice k, and holds its voxels.
    const int n = g.slices;
    ASSERT_EQ(view_.positions.size(), size_t(3 * n));
    ASSERT_EQ(view_.world.size(), size_t(n));
    for (int k = 0; k < n; ++k) {
      SCOPED_TRACE(k);
      const auto p = g.Position(k);
      EXPECT_NEAR(view_.positions[size_t(2 * n + k)], p.z, 1e-6);
      EXPECT_NEAR(view_.world[size_t(k)][0], p.x, 1e-6);
      EXPECT_NEAR(view_.world[size_t(k)][1], p.y, 1e-6);
      EXPECT_NEAR(view_.world[size_t(k)][2], p.z, 1e-6);
      const std::vector<int16_t> expected = ExpectedValues(options, k);
      const int dx = view_.dims[0], dy = view_.dims[1];
      int differing = 0;
      for (int j = 0; j < dy; ++j) {
        for (int i = 0; i < dx; ++i) {
          const short got = view_.voxels[size_t(i + dx * (j + dy * k))];
          differing += got != expected[size_t(i * r + g.columns * (j * r))];
        }
      }
      EXPECT_EQ(differing, 0);
    }
    ExpectBrowserUsable();
    EXPECT_EQ(loader_->fileList, series.Files());  // a successful run keeps its list
  }
}

// The browser's "Create New Tray" start: the planner runs without a volume, takes the chosen file
// as the surface "tray_source" and opens the tray wizard's first step on it.
TEST_F(LoaderRunTest, ATrayStartImportsTheSurfaceAndOpensTheTrayWizard) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString scan = dir.path() + "/upper.stl";
  {
    QFile f(scan);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\nendloop\n"
            "endfacet\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 0 10 0\nvertex 0 0 10\nendloop\n"
            "endfacet\nendsolid s\n");
  }
  loader_->volumeKind = 2;
  loader_->objectFilePath = scan;
  loader_->projectPath.clear();
  loader_->targetFolder = dir.path() + "/";
  vltest::MessageRecorder boxes(QMessageBox::No);  // the new plan is not saved on closing
  ASSERT_EQ(Run({}), 1);
  ASSERT_EQ(view_.createCalls, 1);
  EXPECT_EQ(view_.surfaces, QStringList{"tray_source"});
  EXPECT_EQ(view_.layoutType, int(_WIZARD_CREATE_UNDERCUT));
  EXPECT_TRUE(view_.trayMode);
  QStringList texts;
  for (const auto& message : boxes.Messages()) texts << message.text;
  EXPECT_EQ(texts.filter("This is a preliminary version of the Tray Module").size(), 1) << texts.join('|').toStdString();
}

TEST_F(LoaderRunTest, EscapeWhileReadingEndsTheLoadQuietly) {
  GeneratedSeries series(SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;
  QStringList diskSpace;
  QObject::connect(loader_, &TLoader::updateProgress, [this](const QString&, double) { loader_->abortRequested = 1; });
  QObject::connect(loader_, &TLoader::updateDiskSpace, [&diskSpace](const QString& path) { diskSpace << path; });
  vltest::MessageRecorder boxes;
  EXPECT_EQ(Run(series.Files()), 0);
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_EQ(view_.createCalls, 0);
  EXPECT_EQ(diskSpace, QStringList({browser_->ApplicationFolder()}));
  EXPECT_TRUE(loader_->fileList.isEmpty());
  ExpectBrowserUsable();
}

TEST_F(LoaderRunTest, DentalWizardFlag) {
  struct Case {
    int options;
    QVariant setting;  // MainSettings/StartInDentalWizard, invalid: absent
    int flags;
  };
  const Case cases[] = {
      {0, QVariant(), 0}, {1, QVariant(), 1 + 16}, {32, 1, 32 + 16}, {1, 0, 1}, {0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    browser_->SetStartOptions(c.options);
    if (c.setting.isValid()) {
      browser_->Settings()->setValue("MainSettings/StartInDentalWizard", c.setting);
    } else {
      browser_->Settings()->remove("MainSettings/StartInDentalWizard");
    }
    EXPECT_EQ(loader_->PlannerStartFlags(), c.flags);
  }
  browser_->Settings()->remove("MainSettings/StartInDentalWizard");
}

// A database beside the program (a patient CD, a portable installation) gives the planner the
// program folder's bit, and with it the dental wizard by default; the run hands both over.
TEST_F(LoaderRunTest, APortableDatabaseGivesThePlannerTheProgramFolderBit) {
  browser_->SetStartOptions(0);
  browser_->Settings()->remove("MainSettings/StartInDentalWizard");
  EXPECT_EQ(loader_->PlannerStartFlags() & kPlannerFlagProgramFolderSettings, 0);
  browser_->XmlDatabase()->flags |= 1u;
  EXPECT_EQ(loader_->PlannerStartFlags(), kPlannerFlagProgramFolderSettings + kPlannerFlagStartInDentalWizard);
  browser_->Settings()->setValue("MainSettings/StartInDentalWizard", 0);
  EXPECT_EQ(loader_->PlannerStartFlags(), kPlannerFlagProgramFolderSettings);

  GeneratedSeries series(SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;
  vltest::MessageRecorder boxes;
  ASSERT_EQ(Run(series.Files()), 1);
  ASSERT_EQ(view_.createCalls, 1);
  EXPECT_EQ(view_.flags, kPlannerFlagProgramFolderSettings);
  browser_->XmlDatabase()->flags &= ~1u;
  browser_->Settings()->remove("MainSettings/StartInDentalWizard");
}

TEST(LoaderSeriesInfo, ExposureTextAndDates) {
  auto data = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*data);
  data->kvp = 90;
  std::strcpy(data->tubeCurrentText, "8");
  std::strcpy(data->exposureTimeText, "5400");
  data->doseAreaProduct = 523.7;
  EXPECT_EQ(TLoader::ExposureText(*data), QString::fromUtf8("90kV 8mA 5.40s\nDAP =524mGy.cm\u00b2"));
  data->kvp = -1;  // absent
  data->tubeCurrentText[0] = 0;
  std::strcpy(data->exposureTimeText, "n/a");
  data->doseAreaProduct = -1;
  EXPECT_EQ(TLoader::ExposureText(*data), "");

  vltest::App();
  TKelmoViewImpl browser(nullptr, 0);
  TLoader& loader = *browser.Loader();
  data->seriesDate = {2019, 8, 22};
  data->studyDate = {2018, 1, 2};
  data->pixelSpacing[0] = 0.4;  // between rows
  data->pixelSpacing[1] = 0.3;  // between columns
  std::strcpy(data->modality, "CT");
  loader.ReadSeriesInfo(*data, 1, 2);
  EXPECT_EQ(loader.studyDate, "2019/8/22");
  EXPECT_EQ(loader.modality, "Image Modality:CT");
  EXPECT_DOUBLE_EQ(loader.spacing[0], 0.6);
  EXPECT_DOUBLE_EQ(loader.spacing[1], 0.8);
  data->seriesDate = {0, 0, 0};
  loader.ReadSeriesInfo(*data, 1, 1);
  EXPECT_EQ(loader.studyDate, "2018/1/2");  // the study's date, never the last series'
  data->studyDate = {0, 0, 0};
  loader.ReadSeriesInfo(*data, 1, 1);
  EXPECT_EQ(loader.studyDate, "");

  // The names of a project opened before are emptied for the planner's report, in the browser's
  // own data folder (where its preview writes the file), not in another user data folder.
  const QString own = browser.ApplicationFolder() + "patientinfo.xml";
  QTemporaryDir dataDir;
  ASSERT_TRUE(dataDir.isValid());
  const vltest::DataFolderOverride dataFolder(dataDir.path());
  for (const QString& path : {own, dataDir.filePath("patientinfo.xml")}) {
    QSettings info(path, QSettings::IniFormat);
    info.setValue("PROJECT_NAME", "plan");
    info.setValue("LAST_MODIFIED", "2019-08-22");
    info.setValue("PATIENT", "kept");
  }
  loader.ReadSeriesInfo(*data, 1, 1);
  const QSettings info(own, QSettings::IniFormat);
  for (const char* key : {"PROJECT_NAME", "LAST_MODIFIED", "MACHINE"}) {
    EXPECT_TRUE(info.contains(key)) << key;
    EXPECT_EQ(info.value(key).toString(), "") << key;
  }
  EXPECT_EQ(info.value("PATIENT").toString(), "kept");
  EXPECT_EQ(QSettings(dataDir.filePath("patientinfo.xml"), QSettings::IniFormat).value("PROJECT_NAME").toString(),
            "plan");
  QFile::remove(own);
}

TEST(BrowserDicomHooks, AxialCheckAndInstanceNumbersReadTheFiles) {
  vl::dicomgen::CbctSeriesOptions tiltedOptions = SmallSeries();
  tiltedOptions.geometry.tiltDegrees = 20;
  vl::dicomgen::CbctSeriesOptions axialOptions = SmallSeries();
  axialOptions.shuffleFileNames = true;  // the names say nothing of the order
  GeneratedSeries axial(axialOptions);
  GeneratedSeries tilted(tiltedOptions);
  ASSERT_TRUE(axial.ok && tilted.ok);
  EXPECT_TRUE(KelmoOpen::IsAxialDicomFile(axial.Files()[3]));
  EXPECT_FALSE(KelmoOpen::IsAxialDicomFile(tilted.Files()[3]));
  EXPECT_FALSE(KelmoOpen::IsAxialDicomFile(axial.dir.path() + "/missing.dcm"));
  EXPECT_EQ(KelmoOpen::ReadInstanceNumber(axial.Files()[3]), "4");
  EXPECT_FALSE(KelmoOpen::ReadInstanceNumber(axial.dir.path() + "/missing.dcm").has_value());  // not DICOM: no answer

  // The browser sorts by them (10 after 9, not after 1), not by the names.
  vltest::App();
  TKelmoViewImpl browser(nullptr, 0);
  QStringList reversed = axial.Files();
  std::reverse(reversed.begin(), reversed.end());
  browser.SetFirstFileList(reversed);
  browser.SortFileListByDicomOrder();
  EXPECT_EQ(browser.FirstFileList(), axial.Files());
}

QString Pydicom(const QString& name) { return "/usr/lib/python3/dist-packages/pydicom/data/test_files/" + name; }

// Large series are thinned: every step-th file from the last (step = count / maxSlices + 1), and
// ceil(count / step) slices, each at the position of the file it came from.
TEST_F(LoaderRunTest, ThinnedSeriesKeepEveryStepthFile) {
  struct Case {
    int files, maxSlices, step, slices;
  };
  const Case cases[] = {{10, 800, 1, 10}, {11, 10, 2, 6}, {30, 10, 4, 8}, {1000, 800, 2, 500}};
  const int savedMax = loader_->maxSlices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    vl::dicomgen::CbctSeriesOptions o = SmallSeries();
    o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(4, 4, c.files);
    o.geometry.sliceSpacing = 0.5;
    GeneratedSeries series(o);
    ASSERT_TRUE(series.ok) << series.error;
    const QStringList files = series.Files();
    ASSERT_EQ(files.size(), c.files);
    view_ = PlannerView{};
    loader_->maxSlices = c.maxSlices;
    ASSERT_EQ(Run(files), 1);
    ASSERT_EQ(loader_->dims[2], c.slices);
    EXPECT_EQ(view_.dims[2], c.slices);
    // slicePositions stay with the loader until the next run: slice k is list index
    // count - 1 - k * step.
    const size_t n = size_t(c.slices);
    std::vector<ImagePosition> expected;
    QStringList read;
    for (int k = 0; k < c.slices; ++k) read << files[c.files - 1 - k * c.step];
    QString failedPath, error;
    ASSERT_TRUE(ReadImagePositions(read, expected, failedPath, error)) << error.toStdString();
    ASSERT_EQ(loader_->slicePositions.size(), 3 * n);
    for (size_t k = 0; k < n; ++k) {
      for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(loader_->slicePositions[a * n + k], expected[k][a], 1e-6);
    }
  }
  loader_->maxSlices = savedMax;
}

// The tube values of the series' files as the planner's report shows them.
TEST_F(LoaderRunTest, ExposureTextComesFromTheFiles) {
  if (!vltest::dialogs::HaveTool("dcmodify")) GTEST_SKIP() << "dcmtk is not installed";
  GeneratedSeries series(SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;
  QStringList arguments{"-nb", "-i", "(0018,0060)=90", "-i", "(0018,1151)=8", "-i", "(0018,1150)=5400",
                        "-i", "(0018,115E)=523.7"};
  arguments << series.Files();
  ASSERT_EQ(vltest::dialogs::RunTool("dcmodify", arguments), QString());
  ASSERT_EQ(Run(series.Files()), 1);
  EXPECT_EQ(loader_->exposure, QString::fromUtf8("90kV 8mA 5.40s\nDAP =524mGy.cm\u00b2"));
}

// Files of other sizes warn and are cropped to the smallest, each slice at its own place: the
// volume never shifts or overruns.
TEST_F(LoaderRunTest, MixedDimensionsWarnAndKeepEverySliceInPlace) {
  vl::dicomgen::CbctSeriesOptions big = SmallSeries();
  vl::dicomgen::CbctSeriesOptions small = SmallSeries();
  small.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(40, 32, 12);
  small.geometry.sliceSpacing = 7.0;
  small.geometry.columnSpacing = big.geometry.columnSpacing;
  small.geometry.rowSpacing = big.geometry.rowSpacing;
  GeneratedSeries a(big), b(small);
  ASSERT_TRUE(a.ok && b.ok);
  if (!vltest::dialogs::HaveTool("dcmodify")) GTEST_SKIP() << "dcmtk is not installed";
  QStringList files = a.Files();
  files[5] = b.Files()[5];  // read as slice 6
  // At the place of the file it replaces, so only its size differs.
  std::vector<ImagePosition> position;
  QString failedPath, error;
  ASSERT_TRUE(ReadImagePositions({a.Files()[5]}, position, failedPath, error));
  const QString ipp = QString("(0020,0032)=%1\\%2\\%3").arg(position[0][0], 0, 'g', 17).arg(position[0][1], 0, 'g', 17).arg(position[0][2], 0, 'g', 17);
  ASSERT_EQ(vltest::dialogs::RunTool("dcmodify", {"-nb", "-m", ipp, files[5]}), QString());
  vltest::MessageRecorder boxes;
  ASSERT_EQ(Run(files), 1);
  // Read from the last file: the small one (7th) and each of the 5 full-size files after it
  // differ from the volume's size so far.
  ASSERT_EQ(boxes.Messages().size(), 6u);
  for (const auto& m : boxes.Messages()) {
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.text, "Images have different dimensions! Program may become unstable.");
  }
  EXPECT_EQ(loader_->dims[0], 40);
  EXPECT_EQ(loader_->dims[1], 32);
  ASSERT_EQ(view_.dims[0], 40);
  ASSERT_EQ(view_.dims[1], 32);
  ASSERT_EQ(view_.dims[2], 12);
  ExpectBrowserUsable();
}

// A minimal 8-bit image.
bool Write8BitFile(const QString& path) {
  DcmFileFormat file;
  DcmDataset& d = *file.getDataset();
  char uid[100];
  d.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  d.putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
  d.putAndInsertString(DCM_Modality, "CT");
  d.putAndInsertUint16(DCM_SamplesPerPixel, 1);
  d.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  d.putAndInsertUint16(DCM_Rows, 4);
  d.putAndInsertUint16(DCM_Columns, 4);
  d.putAndInsertUint16(DCM_BitsAllocated, 8);
  d.putAndInsertUint16(DCM_BitsStored, 8);
  d.putAndInsertUint16(DCM_HighBit, 7);
  d.putAndInsertUint16(DCM_PixelRepresentation, 0);
  d.putAndInsertString(DCM_ImagePositionPatient, "0\\0\\0");
  const Uint8 pixels[16] = {};
  d.putAndInsertUint8Array(DCM_PixelData, pixels, 16);
  return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

TEST_F(LoaderRunTest, FailedLoadsLeaveTheBrowserUsable) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString eightBit = dir.path() + "/8bit.dcm";
  ASSERT_TRUE(Write8BitFile(eightBit));
  const QString missing = dir.path() + "/missing.dcm";
  const QString nonAscii = dir.path() + QString::fromUtf8("/R\u00f6ntgen \u6b6f.dcm");
  ASSERT_TRUE(Write8BitFile(nonAscii));
  const QString bitmap = dir.path() + "/picture.bmp";
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(bitmap, "BMP"));
  const auto OpenError = [](const QString& path) {
    return "Error opening file: " + path + "! Please restart the application!\n";
  };
  const QString badProject = dir.path() + "/broken";
  {
    QFile f(badProject + ".pr");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<P>\r\n   <V len=99>3</V>\r\n</P>\r\n");  // a length past the end
  }
  struct Case {
    const char* name;
    QStringList files;
    QString project;
    vl::MessageKind kind;
    QString title;
    QString text;  // the start of the message
  };
  const Case cases[] = {
      {"8-bit file", {eightBit, eightBit}, "", vl::MessageKind::Critical, "Warning", "Only 16bit files supported!"},
      {"missing file", {eightBit, missing}, "", vl::MessageKind::Critical, "Warning",
       "Error opening file: " + missing + "! Please restart the application!\n"},
      {"project store that cannot be loaded", {}, badProject, vl::MessageKind::Warning, "Error",
       "Error loading project file: " + badProject + ".pr"},
      {"8-bit file at a non-ASCII path", {nonAscii}, "", vl::MessageKind::Critical, "Warning",
       "Only 16bit files supported!"},
      {"bitmap", {bitmap}, "", vl::MessageKind::Critical, "Warning", OpenError(bitmap)},
      {"DICOMDIR", {Pydicom("dicomdirtests/DICOMDIR")}, "", vl::MessageKind::Critical, "Warning",
       OpenError(Pydicom("dicomdirtests/DICOMDIR"))},
      {"RT plan without an image", {Pydicom("rtplan.dcm")}, "", vl::MessageKind::Critical, "Warning",
       OpenError(Pydicom("rtplan.dcm"))},
      {"truncated image", {Pydicom("MR_truncated.dcm")}, "", vl::MessageKind::Critical, "Warning",
       OpenError(Pydicom("MR_truncated.dcm"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.files.isEmpty() && !QFile::exists(c.files.first())) {
      ADD_FAILURE() << "missing fixture (python3-pydicom): " << c.files.first().toStdString();
      continue;
    }
    vltest::MessageRecorder boxes;
    view_ = PlannerView{};
    loader_->projectPath = c.project;
    EXPECT_EQ(Run(c.files), 0);
    EXPECT_EQ(view_.createCalls, 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].kind, c.kind);
    EXPECT_EQ(boxes.Messages()[0].title, c.title);
    EXPECT_TRUE(boxes.Messages()[0].text.startsWith(c.text)) << boxes.Messages()[0].text.toStdString();
    EXPECT_TRUE(loader_->fileList.isEmpty());
    ExpectBrowserUsable();
  }
}

// The planner's warning for a project without embedded dental templates (one written before
// they were embedded, as the header-only projects below are).
bool IsOldProjectWarning(const vl::MessageRequest& m) { return m.title == "Incompatible Project File"; }

// A saved project: the header of the .pr store and the raw voxels of the .prinfo file.
class ProjectRunTest : public LoaderRunTest {
 protected:
  static constexpr int kDims[3] = {6, 5, 4};

  // `omit`: one header key left out.
  void WriteProject(bool withHeader, qint64 voxelsWritten, const QString& omit = QString()) {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.path() + "/case 1/plan";
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/case 1"));
    CXml store;
    if (withHeader) {
      for (int i = 0; i < 3; ++i) {
        if (QString("DIM_%1").arg(i) != omit) store.SetIntData(QString("DIM_%1").arg(i), kDims[i]);
        if (QString("MM_%1").arg(i) != omit) store.SetDoubleData(QString("MM_%1").arg(i), 0.25 * (i + 1));
      }
    }
    store.SetDoubleData(QString("OFFSET_0"), -10.5);
    store.SetDoubleData(QString("OFFSET_2"), 30.0);
    store.SetIntData("WW", 2500);
    store.SetIntData("WL", 700);
    ASSERT_EQ(store.SaveToFile(path_ + ".pr"), 1);
    voxels_.resize(size_t(kDims[0] * kDims[1] * kDims[2]));
    for (size_t i = 0; i < voxels_.size(); ++i) voxels_[i] = short(i * 7 - 50);
    ASSERT_TRUE(WriteVoxelFile(path_ + ".prinfo", voxels_.data(), voxelsWritten));
  }

  QTemporaryDir dir_;
  QString path_;
  std::vector<short> voxels_;
};

TEST_F(ProjectRunTest, ProjectReachesThePlanner) {
  WriteProject(true, kDims[0] * kDims[1] * kDims[2]);
  loader_->projectPath = path_;
  vltest::MessageRecorder boxes;
  ASSERT_EQ(Run({}), 1);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(IsOldProjectWarning(boxes.Messages()[0]));
  ASSERT_EQ(view_.createCalls, 1);
  EXPECT_EQ(view_.level, 700);
  EXPECT_EQ(view_.width, 2500);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(view_.dims[i], kDims[i]);
    EXPECT_DOUBLE_EQ(view_.spacing[i], 0.25 * (i + 1));
  }
  for (int k = 0; k < kDims[2]; ++k) {
    EXPECT_DOUBLE_EQ(view_.world[size_t(k)][0], -10.5);
    EXPECT_DOUBLE_EQ(view_.world[size_t(k)][1], 0.0);
    EXPECT_DOUBLE_EQ(view_.world[size_t(k)][2], 30.0 + 0.75 * k);
  }
  EXPECT_EQ(view_.voxels, voxels_);
  EXPECT_EQ(view_.loadMode, kPlannerLoadProject);  // taken as it was saved
  EXPECT_EQ(loader_->projectPath, path_ + ".pr");
  EXPECT_EQ(ReadSettingInt(QString(), kOpenedFromProjectKey, -1), 0);  // only for that run
  ExpectBrowserUsable();
}

// "Ignore_XY_PatientCoords" drops the patient x/y of a series, but a project keeps the offset it
// was saved with: the project's positions must not be treated as a series' again.
TEST_F(ProjectRunTest, ReopenedProjectKeepsItsOffsetWhenPatientXYIsIgnored) {
  GeneratedSeries series(SmallSeries());
  ASSERT_TRUE(series.ok) << series.error;
  const auto& g = series.options.geometry;
  ASSERT_TRUE(dir_.isValid());
  path_ = dir_.path() + "/saved";

  // Opened with patient x/y, then saved as a project the way the planner saves its volume.
  WriteSettingInt(QString(), "Ignore_XY_PatientCoords", 0);
  g_duringRun = [this](const TRawData& raw) {
    CXml store;
    raw.WriteProjectHeader(store);
    ASSERT_EQ(store.SaveToFile(path_ + ".pr"), 1);
    ASSERT_TRUE(raw.WriteVoxelFile(path_ + ".prinfo"));
  };
  ASSERT_EQ(Run(series.Files()), 1);
  g_duringRun = nullptr;
  const PlannerView saved = view_;
  EXPECT_NEAR(saved.offset[0], g.Position(0).x, 1e-6);
  EXPECT_NEAR(saved.offset[1], g.Position(0).y, 1e-6);
  ASSERT_NE(saved.offset[0], 0.0);
  ASSERT_NE(saved.offset[1], 0.0);

  WriteSettingInt(QString(), "Ignore_XY_PatientCoords", 1);
  struct Case {
    const char* name;
    bool project;
  };
  for (const Case c : {Case{"the saved project", true}, Case{"the series again", false}}) {
    SCOPED_TRACE(c.name);
    view_ = PlannerView{};
    loader_->projectPath = c.project ? path_ : QString();
    vltest::MessageRecorder boxes;
    ASSERT_EQ(Run(c.project ? QStringList() : series.Files()), 1);
    ASSERT_EQ(boxes.Messages().size(), c.project ? 1u : 0u);
    if (c.project) {
      EXPECT_TRUE(IsOldProjectWarning(boxes.Messages()[0]));
    }
    if (c.project) {
      for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(view_.offset[i], saved.offset[i]) << i;
      EXPECT_EQ(view_.voxels, saved.voxels);
      ASSERT_EQ(view_.world.size(), saved.world.size());
      for (size_t k = 0; k < view_.world.size(); ++k) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(view_.world[k][size_t(i)], saved.world[k][size_t(i)], 1e-6);
      }
    } else {
      // A series still loses its patient x/y.
      EXPECT_EQ(view_.offset[0], 0.0);
      EXPECT_EQ(view_.offset[1], 0.0);
      EXPECT_NEAR(view_.offset[2], saved.offset[2], 1e-6);
    }
  }
  WriteSettingInt(QString(), "Ignore_XY_PatientCoords", 0);
}

// A voxel file shorter than the header's volume is damaged: refused after its message, never a
// volume half of zeros in the planner.
TEST_F(ProjectRunTest, ShortVoxelFileIsRefusedAfterItsMessage) {
  for (const qint64 stored : {qint64(0), qint64(kDims[0] * kDims[1] * kDims[2] / 2), qint64(kDims[0] * kDims[1] * kDims[2] - 1)}) {
    SCOPED_TRACE(stored);
    WriteProject(true, stored);
    loader_->projectPath = path_;
    vltest::MessageRecorder boxes;
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Error reading data from file " + path_ + ".prinfo!");
    EXPECT_EQ(view_.createCalls, 0);
    EXPECT_EQ(loader_->projectPath, path_);  // ".pr" is appended only to a loaded project
    ExpectBrowserUsable();
  }
}

TEST_F(ProjectRunTest, ProjectWithoutVolumeHeaderOrVoxelFileIsRefused) {
  struct Case {
    const char* name;
    bool header;
    bool voxelFile;
    QString text;
    QString omit = QString();
  };
  // A key left out must not let the previous load's dimensions or voxel size stand in for it.
  const Case cases[] = {
      {"no header", false, true, "Error loading project file: "},
      {"no DIM_2", true, true, "Error loading project file: ", "DIM_2"},
      {"no MM_1", true, true, "Error loading project file: ", "MM_1"},
      {"no voxel file", true, false, "Can not open file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_ = PlannerView{};
    WriteProject(c.header, kDims[0] * kDims[1] * kDims[2], c.omit);
    if (!c.voxelFile) {
      ASSERT_TRUE(QFile::remove(path_ + ".prinfo"));
    }
    loader_->projectPath = path_;
    vltest::MessageRecorder boxes;
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(view_.createCalls, 0);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].text.startsWith(c.text)) << boxes.Messages()[0].text.toStdString();
    ExpectBrowserUsable();
  }
}

}  // namespace
