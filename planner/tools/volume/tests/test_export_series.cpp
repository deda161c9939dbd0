// The series export: its range and image count, the written series read back by independent
// readers (dcmdump, dcm2niix with nibabel, pydicom against vtkImageReslice in slab mode), a
// failing write, and the panel (defaults, bad entries, inert without an axial view, previews in
// the other views, the export and its close).

#include "TExportSeries.h"
#include "TExportSeriesHost.h"
#include "TImageType.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TSeriesExport.h"
#include "TWidget2D.h"
#include "SeriesTestVolume.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkDataArray.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using vltest::SeriesVolume;

QString OutputFolder() { return vltest::TestOutputFolder("export_series"); }

QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  p.waitForFinished(120000);
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

// Debian's interpreter, where the packaged nibabel and pydicom are, before any other on the PATH.
QString Python() {
  return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

bool Have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// The value of one tag as dcmdump prints it: "(0020,0032) DS [1\2\3] ..." gives "1\2\3".
QString TagValue(const QString& dump, const QString& tag) {
  for (const QString& line : dump.split('\n')) {
    const QString t = line.trimmed();
    if (!t.startsWith(tag)) continue;
    const QString rest = t.mid(tag.size()).trimmed().mid(3);
    if (rest.startsWith('[')) return rest.mid(1, rest.indexOf(']') - 1);
    return rest.section(' ', 0, 0);
  }
  return QString();
}

QStringList SeriesFiles(const QString& folder) {
  QStringList files;
  for (const QFileInfo& f : QDir(folder).entryInfoList({"*.dcm"}, QDir::Files, QDir::Name))
    files << f.absoluteFilePath();
  return files;
}

// An axial job over `lengthMm` from the volume's first slice plane.
TSeriesExportJob AxialJob(TRawData* volume, double spacingMm, double thicknessMm, double lengthMm,
                          const QString& folder) {
  TSeriesExportJob job;
  job.volume = volume;
  const double m = volume->GetMinSpacing();
  job.start[0] = 7;
  job.start[1] = 5;
  job.start[2] = 0;
  job.spacing = spacingMm / m;
  job.thickness = thicknessMm / m;
  job.count = SeriesImageCount(lengthMm / m, job.spacing);
  job.folder = folder;
  job.texts.patientName = "Doe^Jane";
  job.texts.patientId = "ID-7";
  job.texts.seriesDescription = "Doe^JaneID-7Fusion";
  job.texts.windowWidth = "2000";
  job.texts.windowCenter = "500";
  return job;
}

TEST(SeriesRange, CountsImagesByCeilingWithoutRoundingNoise) {
  const struct {
    double length, spacing;
    int count;
  } cases[] = {{10, 3, 4}, {400, 1, 400}, {400 + 1e-10, 1, 400}, {400.5, 1, 401}, {0.5, 1, 1},
               {0, 1, 0},  {5, 0, 0},     {5, -1, 0},           {-5, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(SeriesImageCount(c.length, c.spacing), c.count) << c.length << " / " << c.spacing;
}

TEST(SeriesRange, IsCentredOnThePlaneAndAPercentageOfTheExtentAlongTheNormal) {
  const double extent[3] = {40, 32, 40};
  const double centre[3] = {20, 16, 20};
  const double axial[3] = {0, 0, 1};
  TSeriesRange whole = ComputeSeriesRange(centre, axial, extent, 1.0);
  EXPECT_DOUBLE_EQ(whole.length, 40);
  EXPECT_DOUBLE_EQ(whole.start[2], 0);
  EXPECT_DOUBLE_EQ(whole.end[2], 40);
  EXPECT_DOUBLE_EQ(whole.start[0], 20);
  // Off the middle the range keeps its length and part of it leaves the volume.
  const double high[3] = {20, 16, 35};
  TSeriesRange tenth = ComputeSeriesRange(high, axial, extent, 0.1);
  EXPECT_DOUBLE_EQ(tenth.length, 4);
  EXPECT_DOUBLE_EQ(tenth.start[2], 33);
  EXPECT_DOUBLE_EQ(tenth.end[2], 37);
  // An oblique normal spans the box's projection: |n . E| for a normal with positive parts.
  const double n[3] = {0.6, 0, 0.8};
  TSeriesRange oblique = ComputeSeriesRange(centre, n, extent, 1.0);
  EXPECT_NEAR(oblique.length, 0.6 * 40 + 0.8 * 40, 1e-9);
}

TEST(SeriesRange, SlabOnlyWhenThickerThanOneStepAlongTheNormal) {
  SeriesVolume volume;
  const double axial[3] = {0, 0, 1};  // one step = 5/3 model units
  const double coronal[3] = {0, 1, 0};  // one step = 1 model unit
  EXPECT_EQ(TSeriesReslicer::SlabSlicesFor(volume.Get(), axial, 5.0 / 3), 1);
  EXPECT_EQ(TSeriesReslicer::SlabSlicesFor(volume.Get(), axial, 1.0), 1);
  EXPECT_EQ(TSeriesReslicer::SlabSlicesFor(volume.Get(), axial, 1.0 / 0.3), 3);  // 1 mm
  EXPECT_EQ(TSeriesReslicer::SlabSlicesFor(volume.Get(), coronal, 1.2), 2);
  EXPECT_EQ(TSeriesReslicer::SlabSlicesFor(nullptr, axial, 9), 1);
}

// dcmdump: one study and one series over all files, positions at start + i s n, the geometry tags.
TEST(SeriesExportFiles, FormOneSeriesWithPositionsAlongTheNormal) {
  if (!Have("dcmdump")) GTEST_SKIP() << "dcmdump is not installed";
  vltest::App();
  SeriesVolume volume;
  QTemporaryDir dir;
  // 10 mm at 3 mm: four images at 0, 3, 6 and 9 mm from the start.
  TSeriesExportJob job = AxialJob(volume.Get(), 3, 0.5, 10, dir.path());
  ASSERT_EQ(job.count, 4);
  std::vector<int> progress;
  const TSeriesExportResult result = RunSeriesExport(job, [&](int done) {
    progress.push_back(done);
    return true;
  });
  EXPECT_EQ(result.written, 4);
  EXPECT_EQ(result.failedIndex, -1);
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4}));
  const QStringList files = SeriesFiles(dir.path());
  ASSERT_EQ(files.size(), 4);
  QSet<QString> studies, series, instances, stamps;
  for (int i = 0; i < 4; ++i) {
    const QString file = result.files[i];
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Fusion")) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QString("_%1.dcm").arg(i))) << file.toStdString();
    const QString dump = RunTool("dcmdump", {"+L", file});
    studies << TagValue(dump, "(0020,000d)");
    series << TagValue(dump, "(0020,000e)");
    // One study date and time for the series, also when writing crosses a second.
    stamps << TagValue(dump, "(0008,0020)") + TagValue(dump, "(0008,0030)");
    instances << TagValue(dump, "(0008,0018)");
    const QStringList position = TagValue(dump, "(0020,0032)").split('\\');
    ASSERT_EQ(position.size(), 3) << dump.toStdString();
    // Model start z 0 is the first slice at 10 mm; the image's corner lies in its plane.
    EXPECT_NEAR(position[2].toDouble(), 10 + 3 * i, 1e-6);
    EXPECT_EQ(TagValue(dump, "(0020,0037)"), "1\\0\\0\\0\\1\\0");
    EXPECT_EQ(TagValue(dump, "(0028,0030)"), "0.3\\0.3");
    EXPECT_EQ(TagValue(dump, "(0020,0013)"), QString::number(i + 1));
    EXPECT_EQ(TagValue(dump, "(0010,0010)"), "Doe^Jane");
    EXPECT_EQ(TagValue(dump, "(0008,103e)"), "Doe^JaneID-7Fusion");
    EXPECT_EQ(TagValue(dump, "(0028,1051)"), "2000");
  }
  EXPECT_EQ(studies.size(), 1);
  EXPECT_EQ(stamps.size(), 1);
  EXPECT_EQ(series.size(), 1);
  EXPECT_EQ(instances.size(), 4);
  EXPECT_FALSE(studies.contains(QString()));
}

// dcm2niix makes one volume of N slices with the export's spacing and orientation, and its
// voxels (nibabel) are the source slices at the same patient positions.
TEST(SeriesExportFiles, PlainAxialSeriesConvertsToOneVolumeOfTheSourceSlices) {
  if (!Have("dcm2niix") || !Have("python3")) GTEST_SKIP() << "dcm2niix or python3 is not installed";
  if (RunTool(Python(), {"-c", "import nibabel"}).contains("Error")) GTEST_SKIP() << "python3-nibabel is missing";
  vltest::App();
  SeriesVolume volume;
  QTemporaryDir dir, out;
  TSeriesExportJob job = AxialJob(volume.Get(), 0.5, 0.5, 12, dir.path());
  job.start[0] = job.start[1] = 0;
  ASSERT_EQ(job.count, 24);
  ASSERT_EQ(RunSeriesExport(job).written, 24);
  int code = -1;
  const QString log = RunTool("dcm2niix", {"-o", out.path(), "-f", "series", "-z", "n", dir.path()}, &code);
  ASSERT_EQ(code, 0) << log.toStdString();
  const QStringList volumes = QDir(out.path()).entryList({"*.nii"}, QDir::Files);
  ASSERT_EQ(volumes.size(), 1) << log.toStdString();

  // The source voxels for python, x fastest.
  const QString raw = QDir(out.path()).filePath("source.raw");
  QFile f(raw);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(volume.Voxels().data()),
          static_cast<qint64>(volume.Voxels().size() * sizeof(short)));
  f.close();
  const QString script = R"(
import sys, numpy as np, nibabel as nib
img = nib.load(sys.argv[1]); raw = sys.argv[2]
dims = (40, 32, 24); sp = np.array([0.3, 0.3, 0.5]); off = np.array([-6, 4.5, 10])
src = np.fromfile(raw, dtype='<i2').reshape(dims[2], dims[1], dims[0])
data = np.asarray(img.dataobj)
print('shape', data.shape[0], data.shape[1], data.shape[2])
print('zooms', *['%.4f' % z for z in img.header.get_zooms()[:3]])
a = img.affine
print('normal', *['%.4f' % v for v in a[:3, 2] / np.linalg.norm(a[:3, 2])])
bad = 0
for i in range(data.shape[0]):
  for j in range(data.shape[1]):
    for k in range(data.shape[2]):
      ras = a @ np.array([i, j, k, 1.0])
      lps = np.array([-ras[0], -ras[1], ras[2]])
      v = np.rint((lps - off) / sp).astype(int)
      if (v < 0).any() or (v >= np.array(dims)).any() or src[v[2], v[1], v[0]] != data[i, j, k]: bad += 1
print('mismatches', bad)
)";
  const QString report = RunTool(Python(), {"-c", script, QDir(out.path()).filePath(volumes[0]), raw});
  EXPECT_TRUE(report.contains("shape 40 32 24")) << report.toStdString();
  EXPECT_TRUE(report.contains("zooms 0.3000 0.3000 0.5000")) << report.toStdString();
  EXPECT_TRUE(report.contains("normal 0.0000 0.0000 1.0000") || report.contains("normal -0.0000 -0.0000 1.0000"))
      << report.toStdString();
  EXPECT_TRUE(report.contains("mismatches 0")) << report.toStdString();
}

// A slab image read back with pydicom equals vtkImageReslice's maximum slab on its plane.
TEST(SeriesExportFiles, SlabImageEqualsTheResliceFilterInSlabMode) {
  if (!Have("python3") || RunTool(Python(), {"-c", "import pydicom"}).contains("Error"))
    GTEST_SKIP() << "python3-pydicom is missing";
  vltest::App();
  SeriesVolume volume;
  QTemporaryDir dir;
  // Coronal planes (normal y), 1.2 mm thick on 0.3 mm steps: four samples one model unit apart.
  TSeriesExportJob job = AxialJob(volume.Get(), 1.5, 1.2, 6, dir.path());
  const double x[3] = {1, 0, 0}, y[3] = {0, 0, -1}, n[3] = {0, 1, 0};
  std::copy(x, x + 3, job.xAxis);
  std::copy(y, y + 3, job.yAxis);
  std::copy(n, n + 3, job.normal);
  job.start[0] = 20;
  job.start[1] = 9.5;  // between voxel centres
  job.start[2] = 20;
  ASSERT_EQ(job.count, 4);
  const TSeriesExportResult result = RunSeriesExport(job);
  ASSERT_EQ(result.written, 4);
  const int index = 2;
  const QString pixels = QDir(dir.path()).filePath("pixels.raw");
  const QString script = R"(
import sys, pydicom, numpy as np
d = pydicom.dcmread(sys.argv[1]); a = d.pixel_array.astype('<i2'); a.tofile(sys.argv[2])
print(d.Columns, d.Rows, *d.ImagePositionPatient, d.SliceThickness)
)";
  const QStringList info = RunTool(Python(), {"-c", script, result.files[index], pixels}).trimmed().split(' ');
  ASSERT_EQ(info.size(), 6) << info.join(' ').toStdString();
  const int w = info[0].toInt(), h = info[1].toInt();
  EXPECT_NEAR(info[5].toDouble(), 1.2, 1e-9);
  QFile f(pixels);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_EQ(bytes.size(), w * h * 2);

  // The same plane through the filter itself, in model coordinates.
  const double m = volume.Get()->GetMinSpacing();
  double corner[3];
  for (int k = 0; k < 3; ++k) corner[k] = (info[2 + k].toDouble() - SeriesVolume::kOffset[k]) / m;
  double position[3];
  for (int k = 0; k < 3; ++k) position[k] = job.start[k] + n[k] * job.spacing * index;
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = corner[k] - position[k];
  auto reslice = vtkSmartPointer<vtkImageReslice>::New();
  reslice->SetInputData(volume.Get()->GetImageData());
  reslice->SetResliceAxesDirectionCosines(x, y, n);
  reslice->SetResliceAxesOrigin(position);
  reslice->SetInterpolationModeToLinear();
  reslice->SetOutputDimensionality(2);
  reslice->SetOutputSpacing(1, 1, 1);
  reslice->SetOutputOrigin(d[0] * x[0] + d[1] * x[1] + d[2] * x[2], d[0] * y[0] + d[1] * y[1] + d[2] * y[2], 0);
  reslice->SetOutputExtent(0, w - 1, 0, h - 1, 0, 0);
  reslice->SetSlabModeToMax();
  reslice->SetSlabNumberOfSlices(4);
  reslice->SetBackgroundLevel(volume.Get()->GetScalarLow());
  reslice->Update();
  const auto* expected = static_cast<const short*>(reslice->GetOutput()->GetScalarPointer());
  const auto* written = reinterpret_cast<const short*>(bytes.constData());
  int mismatches = 0;
  for (int p = 0; p < w * h; ++p) mismatches += expected[p] != written[p];
  EXPECT_EQ(mismatches, 0);
  // It is a slab: brighter than the plain slice somewhere.
  TSeriesReslicer plain(volume.Get(), x, y, n);
  TSeriesSlice slice;
  ASSERT_TRUE(plain.Slice(position, slice));
  ASSERT_EQ(slice.width * slice.height, w * h);
  int brighter = 0;
  for (int p = 0; p < w * h; ++p) brighter += written[p] > slice.pixels[p];
  EXPECT_GT(brighter, w * h / 2);
}

TEST(SeriesExportFiles, AnUnwritableFolderFailsAtTheFirstImageAndWritesNothing) {
  vltest::App();
  SeriesVolume volume;
  QTemporaryDir dir;
  QFile plain(QDir(dir.path()).filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  TSeriesExportJob job = AxialJob(volume.Get(), 1, 1, 6, QDir(dir.path()).filePath("plain/sub"));
  const TSeriesExportResult result = RunSeriesExport(job);
  EXPECT_EQ(result.written, 0);
  EXPECT_EQ(result.failedIndex, 0);
  EXPECT_FALSE(result.error.isEmpty());
  const QString message = SeriesFailureMessage(result, job.count, job.folder);
  EXPECT_TRUE(message.contains("Image 1 of 6")) << message.toStdString();
  EXPECT_TRUE(message.contains("0 of 6 images were written")) << message.toStdString();
}

// ---- the panel --------------------------------------------------------------------------------

struct FakeHost : TExportSeriesHost {
  TRawData* volume = nullptr;
  TWidget2D* views[3] = {nullptr, nullptr, nullptr};
  // A view a later layout adds beside the three.
  TWidget2D* laterView = nullptr;
  bool axialVisible = true;
  QString folder;
  int folderQuestions = 0;
  int draws = 0;
  int closed = 0;
  PlannerSeriesExportCallback callback = nullptr;

  TRawData* Volume() override { return volume; }
  TWidget2D* VisibleView(int type) override {
    if (type == AXIAL && !axialVisible) return nullptr;
    return type >= 0 && type < 3 ? views[type] : nullptr;
  }
  std::vector<TWidget2D*> Views2D() override {
    std::vector<TWidget2D*> all = {views[0], views[1], views[2]};
    if (laterView) all.push_back(laterView);
    return all;
  }
  void DrawViews() override {
    ++draws;
    for (TWidget2D* v : views)
      if (v) v->Draw(0);
  }
  QString ChooseOutputFolder() override {
    ++folderQuestions;
    return folder;
  }
  PlannerSeriesExportCallback SeriesExportCallback() override { return callback; }
  QString PatientName() override { return "Doe^Jane"; }
  QString PatientId() override { return "ID-7"; }
  QString CaseText() override { return "Case1"; }
  void PanelClosed(TExportSeries*) override { ++closed; }
};

int refusedAfter = 0;
int handed = 0;
int RefusingReceiver(const char* path) {
  ++handed;
  return QFileInfo::exists(QString::fromUtf8(path)) && handed <= refusedAfter ? 1 : 0;
}

class ExportSeriesPanel : public ::testing::Test {
 protected:
  ExportSeriesPanel() {
    const int types[3] = {AXIAL, CORONAL, SAGITTAL};
    const QColor colours[3] = {QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 0)};
    for (int t = 0; t < 3; ++t) {
      panes[t] = std::make_unique<TPresenterWindow>();
      panes[t]->resize(240, 240);
      host.views[t] = panes[t]->AddWidget2D(
          std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume.Get(), types[t])));
      host.views[t]->GetPresenter()->SetImageType(types[t]);
      host.views[t]->GetPresenter()->SetColour(colours[t]);
      panes[t]->show();
    }
    vltest::Settle();
    host.volume = volume.Get();
    host.folder = dir.path();
  }

  // Whether a pixel shows this pure colour: the lines blend into the grey slice, so the channels
  // that are full in the colour stand well above those that are empty.
  static bool Near(const QColor& pixel, const QColor& colour) {
    const int p[3] = {pixel.red(), pixel.green(), pixel.blue()};
    const int c[3] = {colour.red(), colour.green(), colour.blue()};
    int lowestOn = 255, highestOff = 0;
    for (int i = 0; i < 3; ++i) {
      if (c[i] > 127) lowestOn = std::min(lowestOn, p[i]);
      else highestOff = std::max(highestOff, p[i]);
    }
    return lowestOn - highestOff > 80;
  }
  // Pixels of this colour in the view as it shows now.
  static int CountColour(TWidget2D* view, const QColor& colour) {
    view->Draw(0);
    const QImage image = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += Near(image.pixelColor(x, y), colour);
    return count;
  }

  struct WithApp {
    WithApp() { vltest::App(); }
  } app;
  SeriesVolume volume;
  QTemporaryDir dir;
  std::unique_ptr<TPresenterWindow> panes[3];
  FakeHost host;
  vltest::MessageRecorder messages;
};

TEST_F(ExportSeriesPanel, StartsOnTheAxialViewWithOneVoxelStepEntries) {
  TExportSeries panel(&host);
  EXPECT_EQ(panel.windowTitle(), "Export Series");
  EXPECT_EQ(panel.ChosenView(), host.views[0]);
  EXPECT_EQ(panel.Form().edtThickness->text(), "0.5");
  EXPECT_EQ(panel.Form().edtSpacing->text(), "0.5");
  EXPECT_EQ(panel.Form().tbRange->value(), 100);
  // The whole depth of 24 slices at their own distance.
  EXPECT_EQ(panel.ImageCount(), 24);
  EXPECT_DOUBLE_EQ(panel.Range().length, 40);
  panel.Form().tbRange->setValue(1);
  panel.ComputeRange();
  EXPECT_EQ(panel.ImageCount(), 1);  // ceil(0.4 / (5/3))
  EXPECT_EQ(panel.SeriesName(), "Doe^JaneID-7Case1Fusion");
}

TEST_F(ExportSeriesPanel, EntriesThatAreNotAboveZeroMakeCreateDoNothing) {
  TExportSeries panel(&host);
  for (const char* text : {"", "0", "-1", "abc"}) {
    for (QLineEdit* edit : {panel.Form().edtThickness, panel.Form().edtSpacing}) {
      const QString kept = edit->text();
      edit->setValidator(nullptr);  // the validator would refuse most of these as typed
      edit->setText(QString::fromLatin1(text));
      panel.Form().createButton->click();
      EXPECT_EQ(host.folderQuestions, 0) << text;
      EXPECT_FALSE(panel.ReadEntries()) << text;
      edit->setText(kept);
    }
  }
  EXPECT_TRUE(SeriesFiles(dir.path()).isEmpty());
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(panel.ImageCount(), 24);  // the last valid range stays
}

TEST_F(ExportSeriesPanel, WithoutAVisibleAxialViewThePanelIsInert) {
  host.axialVisible = false;
  TExportSeries panel(&host);
  EXPECT_FALSE(panel.IsViewChosen());
  EXPECT_EQ(panel.ChosenView(), nullptr);
  panel.Form().createButton->click();
  panel.Form().rbCoronal->click();
  panel.Form().tbRange->setValue(50);
  EXPECT_EQ(host.folderQuestions, 0);
  EXPECT_EQ(host.draws, 0);
  EXPECT_EQ(CountColour(host.views[1], QColor(255, 0, 255)), 0);
}

// The previews: the chosen view's colour in the two other views, none in the chosen one; the
// frames are kept for a look.
TEST_F(ExportSeriesPanel, OtherViewsShowTheRangeAndItsTicksInTheChosenViewsColour) {
  const QColor axialColour(255, 0, 255), coronalColour(0, 255, 255);
  EXPECT_EQ(CountColour(host.views[1], axialColour), 0);
  auto panel = std::make_unique<TExportSeries>(&host);
  panel->Form().edtSpacing->setText("3");
  panel->ComputeRange();
  ASSERT_EQ(panel->ImageCount(), 4);  // 12 mm at 3 mm
  const int coronalTicks = CountColour(host.views[1], axialColour);
  const int sagittalTicks = CountColour(host.views[2], axialColour);
  EXPECT_GT(coronalTicks, 4 * 20);  // four ticks of a third of the view's height, and the line
  EXPECT_GT(sagittalTicks, 4 * 20);
  EXPECT_EQ(CountColour(host.views[0], axialColour), 0);
  host.views[1]->grab().save(QDir(OutputFolder()).filePath("coronal_ticks.png"));
  panel->GetContent()->grab().save(QDir(OutputFolder()).filePath("panel.png"));
  // The ticks are horizontal lines in the coronal view: four rows hold many coloured pixels.
  const QImage coronal = host.views[1]->grab().toImage();
  int tickRows = 0;
  for (int y = 0; y < coronal.height(); ++y) {
    int run = 0;
    for (int x = 0; x < coronal.width(); ++x) run += Near(coronal.pixelColor(x, y), axialColour);
    tickRows += run >= coronal.height() / 3 - 2;
  }
  EXPECT_EQ(tickRows, 4);

  // Choosing the coronal view moves the previews into the axial and sagittal views.
  panel->Form().rbCoronal->click();
  EXPECT_EQ(panel->ChosenView(), host.views[1]);
  EXPECT_EQ(CountColour(host.views[1], coronalColour), 0);
  EXPECT_GT(CountColour(host.views[0], coronalColour), 0);
  // Closed, the previews are gone.
  panel.reset();
  EXPECT_EQ(CountColour(host.views[0], coronalColour), 0);
}

// A layout switch after the panel opened makes new views: once the panel is connected to them
// they show the ticks as well, and connecting again draws them only once.
TEST_F(ExportSeriesPanel, AViewMadeAfterOpeningShowsTheTicksOnceConnected) {
  const QColor axialColour(255, 0, 255);
  TExportSeries panel(&host);
  panel.Form().edtSpacing->setText("3");
  panel.ComputeRange();
  TPresenterWindow pane;
  pane.resize(240, 240);
  TWidget2D* later =
      pane.AddWidget2D(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume.Get(), CORONAL)));
  later->GetPresenter()->SetImageType(CORONAL);
  pane.show();
  vltest::Settle();
  host.laterView = later;
  EXPECT_EQ(CountColour(later, axialColour), 0);
  panel.ConnectToViews();
  const int ticks = CountColour(later, axialColour);
  EXPECT_GT(ticks, 4 * 20);
  EXPECT_EQ(ticks, CountColour(host.views[1], axialColour));
  panel.ConnectToViews();
  EXPECT_EQ(CountColour(later, axialColour), ticks);
  host.laterView = nullptr;
}

// Return takes an entry with as many decimals as a voxel step has (0.9375 mm, 0.078125 mm), not
// only two; a value below the smallest voxel step is still refused.
TEST_F(ExportSeriesPanel, ReturnTakesAnEntryWithTheDecimalsOfAVoxelStep) {
  TExportSeries panel(&host);
  const struct {
    const char* text;
    bool taken;
  } cases[] = {{"0.9375", true}, {"0.078125", false}, {"1.5", true}, {"2.171875", true}, {"0.25", false}};
  for (const auto& c : cases) {
    for (QLineEdit* edit : {panel.Form().edtThickness, panel.Form().edtSpacing}) {
      const int before = host.draws;
      edit->setText(QLocale().toString(QString::fromLatin1(c.text).toDouble(), 'g', 6));
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(edit, &press);
      EXPECT_EQ(host.draws > before, c.taken) << c.text;
      edit->setText(QStringLiteral("0.5"));
    }
  }
}

TEST_F(ExportSeriesPanel, CreateWritesTheSeriesAndClosesThePanel) {
  QPointer<TExportSeries> panel = new TExportSeries(&host);
  panel->Form().edtSpacing->setText("1");
  panel->Form().edtThickness->setText("1");  // thicker than a 0.5 mm step: slabs
  panel->Form().createButton->click();
  EXPECT_EQ(host.folderQuestions, 1);
  EXPECT_EQ(SeriesFiles(dir.path()).size(), 12);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(host.closed, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.isNull());
  EXPECT_EQ(host.closed, 1);
}

TEST_F(ExportSeriesPanel, AFailingImageStopsTheExportWithOneMessageAndKeepsThePanel) {
  refusedAfter = 2;
  handed = 0;
  host.callback = &RefusingReceiver;
  TExportSeries panel(&host);
  panel.Form().createButton->click();
  EXPECT_EQ(handed, 3);  // nothing after the refused image
  EXPECT_EQ(SeriesFiles(dir.path()).size(), 2);
  ASSERT_EQ(messages.Messages().size(), 1u);
  const QString text = messages.Messages()[0].text;
  EXPECT_TRUE(text.contains("Image 3 of 24")) << text.toStdString();
  EXPECT_TRUE(text.contains("2 of 24 images were written")) << text.toStdString();
  EXPECT_LT(panel.Form().progressBar->value(), 100);
  EXPECT_EQ(host.closed, 0);
  // Cancelling the folder question writes nothing and keeps the panel.
  host.callback = nullptr;
  host.folder.clear();
  panel.Form().createButton->click();
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(host.closed, 0);
}

}  // namespace
