// The planner window's "Volume" and "Panorama" menus: the voxel filters and the crop-box edits
// change the loaded volume as one undo step each (and nothing when they fail), and the panoramic
// curve's exports write their files or say why they could not.
#include "CXml.h"
#include "DataFolder.h"
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TCPRShapeIndicator.h"
#include "TCPRToolbar.h"
#include "TMPRToolbar.h"
#include "TCurveSource.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TViewToolbarDialogs.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kSpacing[3] = {0.5, 0.5, 0.5};

// A planner window on a generated volume (voxel (i, j, k) = value(i, j, k)), shown.
class VolumeWindow {
 public:
  VolumeWindow(const std::array<int, 3>& size, const std::function<short(int, int, int)>& value) {
    vltest::App();
    std::copy(size.begin(), size.end(), dims);
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) voxels.push_back(value(i, j, k));
    positions.assign(size_t(3 * dims[2]), 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[size_t(2 * dims[2] + k)] = k * kSpacing[2];
    created = xCreate(voxels.data(), dims, kSpacing, direction, positions.data(), 700, 2400,
                      AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr);
    if (created != 1) return;
    vltest::FreePlannerSize();
    frmmainform->resize(1200, 900);
    frmmainform->show();
    shown = QTest::qWaitForWindowExposed(frmmainform);
    QApplication::processEvents();
    vltest::ArrangeAllViews();
  }
  ~VolumeWindow() { delete frmmainform; }
  VolumeWindow(const VolumeWindow&) = delete;
  VolumeWindow& operator=(const VolumeWindow&) = delete;

  bool Ready() const { return created == 1 && shown && frmmainform && frmmainform->RawData(); }
  TRawData& Volume() const { return *frmmainform->RawData(); }
  std::vector<short> Voxels() const {
    const TRawData& v = Volume();
    return std::vector<short>(v.GetVoxelBuffer(), v.GetVoxelBuffer() + v.GetVoxelCount());
  }
  void Trigger(const char* text) const {
    QAction* action = frmmainform->GetVolumeMenuAction(text);
    ASSERT_NE(action, nullptr) << text;
    action->trigger();
    QApplication::processEvents();
  }
  // The 3D view's crop box, model coordinates.
  void SetCropBox(const double min[3], const double max[3]) const {
    frmmainform->GetRenderWindow()->SetClippingBox(1, min, max);
  }

  int dims[3] = {0, 0, 0};

 private:
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;
  int created = 0;
  bool shown = false;
};

// Grey values in three levels, so a voxel's neighbourhood has a median worth computing.
short Pattern(int i, int j, int k) { return short(100 + 10 * ((i + 2 * j + k) % 3)); }

bool Mentions(const vltest::MessageRecorder& boxes, const QString& text) {
  for (const vl::MessageRequest& message : boxes.Messages())
    if (message.text.contains(text)) return true;
  return false;
}

}  // namespace

TEST(MainFormVolumeMenu, MedianGivesTheNoisyVoxelItsNeighboursMedianInOneUndoStep) {
  vltest::MessageRecorder boxes;
  const int spike[3] = {8, 9, 6};
  VolumeWindow window({20, 20, 12}, [&spike](int i, int j, int k) {
    return (i == spike[0] && j == spike[1] && k == spike[2]) ? short(3000) : Pattern(i, j, k);
  });
  ASSERT_TRUE(window.Ready());
  TRawData& volume = window.Volume();
  ASSERT_EQ(volume.GetVoxel(spike[0], spike[1], spike[2]), 3000);

  // The median of the spike's 3 x 3 x 3 neighbourhood, the spike included.
  std::vector<short> around;
  for (int dk = -1; dk <= 1; ++dk)
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di)
        around.push_back(volume.GetVoxel(spike[0] + di, spike[1] + dj, spike[2] + dk));
  std::nth_element(around.begin(), around.begin() + 13, around.end());
  const short median = around[13];
  ASSERT_NE(median, 3000);

  const int opened = frmmainform->OpenedUndoSteps();
  const int closed = frmmainform->ClosedUndoSteps();
  window.Trigger("Median Filter");

  EXPECT_EQ(volume.GetVoxel(spike[0], spike[1], spike[2]), median);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), closed + 1);
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST(MainFormVolumeMenu, TrimToTheCropBoxKeepsTheVoxelsInTheBox) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({20, 18, 12},
                      [](int i, int j, int k) { return short(i + 20 * j + 400 * k); });
  ASSERT_TRUE(window.Ready());
  TRawData& volume = window.Volume();
  const double offset[3] = {volume.GetOffset()[0], volume.GetOffset()[1], volume.GetOffset()[2]};
  // One model unit is one voxel here (all spacings 0.5 mm).
  const double min[3] = {2, 3, 4}, max[3] = {13, 12, 9};
  window.SetCropBox(min, max);

  window.Trigger("Trim to Box");

  const int* dims = volume.GetDims();
  EXPECT_EQ(dims[0], 12);
  EXPECT_EQ(dims[1], 10);
  EXPECT_EQ(dims[2], 6);
  for (int a = 0; a < 3; ++a)
    EXPECT_DOUBLE_EQ(volume.GetOffset()[a], offset[a] + min[a] * kSpacing[a]);
  // Inside the border the voxels are the box's: (1, 1, 1) was (3, 4, 5).
  EXPECT_EQ(volume.GetVoxel(1, 1, 1), 3 + 20 * 4 + 400 * 5);
  // The 3D view's crop box is around the whole, smaller volume again.
  EXPECT_FALSE(frmmainform->GetRenderWindow()->IsClippingBoxReduced());
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), frmmainform->ClosedUndoSteps());
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST(MainFormVolumeMenu, ClippingPlanesSwitchTheBoxLinesOfTheSlicesAndTheBoxClipping) {
  VolumeWindow window({20, 18, 12}, [](int i, int, int) { return short(100 * i); });
  ASSERT_TRUE(window.Ready());
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  ASSERT_NE(controls, nullptr);
  TRenderWindow* view = frmmainform->GetRenderWindow();
  ASSERT_NE(view, nullptr);
  // Without OpenGL the layout shows no 3D view, and the box it would clip stays as it is.
  const bool shows3D = frmmainform->Get3DPresenterWindow() != nullptr;
  const int before = view->IsClippingBoxEnabled();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    window.Trigger("Clipping Planes");
    for (int subType : {0, TControl3DCollection::kSecondSubType})
      EXPECT_EQ(controls->GetControl(_CLIPPING_PLANES, subType)->IsEnabled(), on ? 1 : 0);
    EXPECT_EQ(view->IsClippingBoxEnabled(), shows3D ? (on ? 1 : 0) : before);
    EXPECT_EQ(frmmainform->GetVolumeMenuAction("Clipping Planes")->isChecked(), on);
  }
}

TEST(MainFormVolumeMenu, CutOutsideTheCropBoxEmptiesTheRestInOneUndoStep) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({16, 16, 10}, Pattern);
  ASSERT_TRUE(window.Ready());
  TRawData& volume = window.Volume();
  const std::vector<short> before = window.Voxels();
  const double min[3] = {2, 3, 4}, max[3] = {11, 12, 7};
  window.SetCropBox(min, max);
  const int opened = frmmainform->OpenedUndoSteps();

  window.Trigger("Cut Outside Box");

  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), frmmainform->OpenedUndoSteps());
  const int* dims = volume.GetDims();
  int wrong = 0;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const bool inside = i >= 2 && i <= 11 && j >= 3 && j <= 12 && k >= 4 && k <= 7;
        const short original = before[size_t(i + dims[0] * (j + dims[1] * k))];
        wrong += volume.GetVoxel(i, j, k) != (inside ? original : short(volume.GetScalarLow()));
      }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(boxes.Messages().empty());
}

// Without the memory an edit needs, the volume stays as it was and the message says why.
TEST(MainFormVolumeMenu, AFailedEditLeavesTheVolumeAndSaysWhy) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({16, 16, 10}, Pattern);
  ASSERT_TRUE(window.Ready());
  TRawData& volume = window.Volume();
  const double min[3] = {2, 2, 2}, max[3] = {11, 11, 7};
  window.SetCropBox(min, max);
  volume.SetAllocationGuard([](std::size_t) { return false; });
  const std::vector<short> before = window.Voxels();

  const struct {
    const char* action;
    const char* message;
  } cases[] = {
      {"Median Filter", "Not enough memory for filtering."},
      {"Sharpen Filter", "Not enough memory for filtering."},
      {"Cut Outside Box", "Not enough memory for sculpting!"},
      {"Trim to Box",
       "Not enough memory for saving project file! Disable Trim Mode and try again!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    boxes.Clear();
    window.Trigger(c.action);
    EXPECT_TRUE(Mentions(boxes, c.message));
    EXPECT_EQ(volume.GetDims()[0], 16);
    EXPECT_EQ(volume.GetDims()[2], 10);
    EXPECT_TRUE(window.Voxels() == before);
    EXPECT_EQ(frmmainform->OpenedUndoSteps(), frmmainform->ClosedUndoSteps());
  }
}

// The current panoramic curve's exports write their files; a file that cannot be written is
// reported and the export answers false.
TEST(MainFormVolumeMenu, CurveExportsWriteTheirFilesOrSayWhyNot) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({40, 40, 24},
                      [](int i, int j, int k) { return short(-500 + 40 * i + 20 * j + 5 * k); });
  ASSERT_TRUE(window.Ready());
  // Without a curve there is nothing to export.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  EXPECT_FALSE(frmmainform->ExportPanoramicCurveCoordinates(folder.filePath("none.txt")));
  EXPECT_FALSE(QFile::exists(folder.filePath("none.txt")));

  // An arch clicked into the axial slice.
  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_EQ(axial->GetImageType(), AXIAL);
  vltest::ClickModelPoints(axial, vltest::kRampArch);
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  const int samples = curve->GetSampleCount();
  ASSERT_GT(samples, 20);
  boxes.Clear();

  const QString coordinates = folder.filePath("curve.txt");
  ASSERT_TRUE(frmmainform->ExportPanoramicCurveCoordinates(coordinates));
  QFile text(coordinates);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = text.readAll().split('\n');
  EXPECT_EQ(lines.first(), "Number of Points " + QByteArray::number(samples) + "\r");
  EXPECT_EQ(lines.size(), samples + 2);  // the header, the samples and the empty rest

  const QString report = folder.filePath("sections.xml");
  ASSERT_TRUE(frmmainform->ExportCrossSectionReport(report, 5.0));
  CXml store;
  ASSERT_EQ(store.LoadFromFile(report), 0);
  int images = 0, records = 0;
  store.GetIntData("IMAGES::IMAGE_COUNT", images);
  store.GetIntData("OBJECTS::OBJECTS_COUNT", records);
  // The panorama and one cross section every 5 mm (10 model units) along the curve.
  EXPECT_EQ(images, 1 + (samples + 9) / 10);
  EXPECT_EQ(records, 1) << "the curve's record with the panorama";
  int type = 0;
  store.GetIntData("OBJECTS::OBJECT_0::OBJECTS_TYPE", type);
  EXPECT_EQ(type, 9);
  EXPECT_TRUE(boxes.Messages().empty());

  // A folder that does not exist cannot take either file.
  const QString missing = folder.filePath("missing/");
  const struct {
    const char* name;
    std::function<bool()> run;
  } unwritable[] = {
      {"coordinates",
       [&] { return frmmainform->ExportPanoramicCurveCoordinates(missing + "curve.txt"); }},
      {"cross sections",
       [&] { return frmmainform->ExportCrossSectionReport(missing + "sections.xml"); }},
  };
  for (const auto& c : unwritable) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    EXPECT_FALSE(c.run());
    EXPECT_TRUE(Mentions(boxes, "missing"));
  }
}

// The shape indicator's button puts the indicator into the axial view, centred there, and takes
// it out again; an indicator deleted elsewhere lets the button go up.
TEST(MainFormVolumeMenu, ShapeIndicatorFollowsItsButton) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({30, 30, 12}, Pattern);
  ASSERT_TRUE(window.Ready());
  QAction* button = frmmainform->GetVolumeMenuAction("Shape Indicator");
  ASSERT_NE(button, nullptr);
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);

  button->setChecked(true);
  TCPRShapeIndicator* indicator = frmmainform->GetCPRShapeIndicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(items->FindItemOfType(_CPR_SHAPE_INDICATOR), indicator);
  EXPECT_TRUE(indicator->IsShownIn(axial));
  // Made on top of every view: the coronal view shows it too.
  EXPECT_EQ(indicator->IsStayOnTop(), 1);
  EXPECT_TRUE(indicator->IsShownIn(frmmainform->GetSliceView(CORONAL)));
  const T2DProvider* image = axial->GetProvider();
  EXPECT_DOUBLE_EQ(indicator->GetCentre()[0], image->GetWidth() / 2);
  EXPECT_DOUBLE_EQ(indicator->GetCentre()[1], image->GetHeight() / 2);

  button->setChecked(false);
  EXPECT_EQ(frmmainform->GetCPRShapeIndicator(), nullptr);
  EXPECT_EQ(items->FindItemOfType(_CPR_SHAPE_INDICATOR), nullptr);

  button->setChecked(true);
  ASSERT_NE(frmmainform->GetCPRShapeIndicator(), nullptr);
  items->DeleteItemWithForce(frmmainform->GetCPRShapeIndicator(), 1);
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(frmmainform->GetCPRShapeIndicator(), nullptr);
  EXPECT_TRUE(boxes.Messages().empty());
}

// The panoramic pane's bar exports the current curve: awk reads the three %6.1f columns of every
// sample (the curve's samples in world millimetres), file sees the CRLF line ends; a cancelled
// dialog writes nothing.
TEST(MainFormVolumeMenu, ThePanoramicBarExportsTheCurvesSamples) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({40, 40, 24},
                      [](int i, int j, int k) { return short(-500 + 40 * i + 20 * j + 5 * k); });
  ASSERT_TRUE(window.Ready());
  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  vltest::ClickModelPoints(frmmainform->GetSliceView(AXIAL), vltest::kRampArch);
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  ASSERT_NE(curve->GetResampledCurve(), nullptr);
  TPresenterWindow* pane = frmmainform->GetPanoramicPane();
  ASSERT_NE(pane, nullptr);
  auto* bar = pane->findChild<TCPRToolbar*>();
  ASSERT_NE(bar, nullptr);
  bar->SyncWithView();
  EXPECT_EQ(bar->width(), TCPRToolbar::kBaseWidth) << "one curve: no curve list";

  QTemporaryDir folder;
  QString answer = folder.filePath("bar curve.txt");
  TViewToolbarDialogs dialogs;
  dialogs.askSaveFile = [&](QWidget*, const QString& caption, const QString&, const QString& filters, QString*) {
    EXPECT_EQ(caption, "Save Curve");
    EXPECT_EQ(filters, "text file(*.txt)");
    return answer;
  };
  const TViewToolbarDialogs previous = SetViewToolbarDialogs(dialogs);
  bar->ExportCPRCoordinates();

  QProcess awk;
  awk.start("awk", {"NR > 1 { printf \"%d %.1f %.1f %.1f\\n\", NF, $1, $2, $3 }", answer});
  ASSERT_TRUE(awk.waitForFinished(20000));
  const QStringList rows = QString::fromUtf8(awk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  const TCurveSource* samples = curve->GetResampledCurve();
  ASSERT_EQ(rows.size(), samples->GetSampleCount());
  for (int i = 0; i < rows.size(); ++i) {
    double world[3];
    frmmainform->RawData()->ModelToWorld(samples->GetSamplePoints()[i].data(), world);
    const QStringList fields = rows[i].split(' ');
    ASSERT_EQ(fields.size(), 4) << i;
    EXPECT_EQ(fields[0], "3") << i;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(fields[1 + a].toDouble(), world[a], 0.051) << i << " " << a;
  }
  QProcess file;
  file.start("file", {answer});
  ASSERT_TRUE(file.waitForFinished(20000));
  EXPECT_TRUE(file.readAllStandardOutput().contains("CRLF"));

  answer.clear();  // cancelled
  QFile::remove(folder.filePath("bar curve.txt"));
  bar->ExportCPRCoordinates();
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
  SetViewToolbarDialogs(previous);
  EXPECT_TRUE(boxes.Messages().empty());
}

// The panoramic bar's "Edit Pano Curve" opens the curve-editing layout with the curve ready for
// editing in its axial view; with no curve it leaves the layout as it is.
TEST(MainFormVolumeMenu, ThePanoramicBarsEditEntryOpensTheCurveEditingLayout) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({40, 40, 24}, Pattern);
  ASSERT_TRUE(window.Ready());
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  TPresenterWindow* pane = frmmainform->GetPanoramicPane();
  ASSERT_NE(pane, nullptr);
  auto* bar = pane->findChild<TCPRToolbar*>();
  ASSERT_NE(bar, nullptr);
  const int before = manager->GetLayoutType();
  bar->EditCPRCurve();
  EXPECT_EQ(manager->GetLayoutType(), before) << "no curve to edit";

  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  vltest::ClickModelPoints(frmmainform->GetSliceView(AXIAL), vltest::kRampArch);
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  frmmainform->openCPRLayout();
  ASSERT_EQ(manager->GetLayoutType(), _LAYOUT_DENTAL_CPR);
  curve->SetEnabled(0);
  bar->EditCPRCurve();
  EXPECT_EQ(manager->GetLayoutType(), _WIZARD_DENTAL_EDIT_CPR);
  EXPECT_EQ(curve->IsEnabled(), 1);
  EXPECT_NE(manager->GetPresenterWindow(AXIAL, false), nullptr);
  EXPECT_EQ(frmmainform->GetItem3DCollection()->GetCurrentCPR(), curve);
  EXPECT_TRUE(boxes.Messages().empty());
}

// The panoramic bar's "Show/Hide CPR curve" takes the curve's line out of the axial view (by its
// pixels) while the curve stays the current one behind the panorama; editing shows it again.
TEST(MainFormVolumeMenu, HidingThePanoramicCurveLeavesItCurrentAndEditingShowsIt) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({40, 40, 24}, Pattern);
  ASSERT_TRUE(window.Ready());
  auto* bar = frmmainform->GetPanoramicPane()->findChild<TCPRToolbar*>();
  ASSERT_NE(bar, nullptr);
  bar->ShowHideCPRCurve(false);  // no curve yet: nothing happens
  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  vltest::ClickModelPoints(frmmainform->GetSliceView(AXIAL), vltest::kRampArch);
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  frmmainform->openCPRLayout();
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  ASSERT_EQ(curve->IsDrawnIn(axial), 1);
  const QImage withLine = axial->grab().toImage();

  bar->ShowHideCPRCurve(false);
  EXPECT_FALSE(curve->IsShown());
  EXPECT_EQ(curve->IsDrawnIn(axial), 0);
  EXPECT_EQ(frmmainform->GetItem3DCollection()->GetCurrentCPR(), curve);
  TViewServices::PanoramicCurveEntry entry;
  double angle = 0;
  ASSERT_TRUE(frmmainform->GetCurrentPanoramicCurve(entry, angle));
  EXPECT_FALSE(entry.shown);
  EXPECT_NE(axial->grab().toImage(), withLine) << "the line left the view";

  bar->ShowHideCPRCurve(true);
  EXPECT_EQ(axial->grab().toImage(), withLine);
  bar->ShowHideCPRCurve(false);
  bar->EditCPRCurve();
  EXPECT_TRUE(curve->IsShown());
  EXPECT_TRUE(boxes.Messages().empty());
}

// The Volume menu's "Fly Camera" in the panoramic layout stands the camera on the curve at once,
// aiming at it; unchecked, the camera goes off again.
TEST(MainFormVolumeMenu, TheFlyCameraStandsOnThePanoramicCurveAtOnce) {
  vltest::MessageRecorder boxes;
  VolumeWindow window({40, 40, 24}, Pattern);
  ASSERT_TRUE(window.Ready());
  frmmainform->GetPlanAction("Upper Jaw")->setChecked(true);
  frmmainform->GetPlanAction("Panoramic Curve")->setChecked(true);
  vltest::ClickModelPoints(frmmainform->GetSliceView(AXIAL), vltest::kRampArch);
  TCPRCurve* curve = frmmainform->GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  frmmainform->openCPRLayout();
  ASSERT_GE(curve->GetSampleCount(), 2);
  QAction* entry = frmmainform->GetVolumeMenuAction("Fly Camera");
  ASSERT_NE(entry, nullptr);
  entry->setChecked(true);
  TObject3D* camera = frmmainform->GetItem3DCollection()->FindItemOfType(_FLY_CAMERA);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->IsEnabled(), 1);
  EXPECT_EQ(camera->IsDrawing(), 0) << "no clicks wait";
  TRenderWindow* render = frmmainform->GetRenderWindow();
  ASSERT_NE(render, nullptr);
  double focal[3], sample[3];
  render->GetCameraFocalPoint(focal);
  const TCurveSource* samples = curve->GetResampledCurve();
  ASSERT_NE(samples, nullptr);
  ASSERT_TRUE(samples->GetSampleFrame(sample, nullptr, nullptr, nullptr, samples->FindNearestSample(focal)));
  EXPECT_LT(std::hypot(focal[0] - sample[0], focal[1] - sample[1], focal[2] - sample[2]), 1.0)
      << "the camera aims at the curve";
  entry->setChecked(false);
  EXPECT_EQ(camera->IsEnabled(), 0);
  EXPECT_TRUE(boxes.Messages().empty());
}

// A slice view's pane bar: the pointer entering the view shows it (a layout change hid it), and
// the view's right click opens its image tools.
TEST(MainFormVolumeMenu, EnteringASliceViewShowsItsPanesBar) {
  VolumeWindow window({40, 40, 24}, Pattern);
  ASSERT_TRUE(window.Ready());
  int shown = 0;
  for (int type : {AXIAL, CORONAL, SAGITTAL}) {
    SCOPED_TRACE(type);
    TWidget2D* view = frmmainform->GetSliceView(type);
    ASSERT_NE(view, nullptr);
    auto* bar = view->parentWidget()->findChild<TMPRToolbar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    bar->hide();
    frmmainform->OnViewEnter(view);
    if (view->isVisible()) {
      ++shown;
      EXPECT_TRUE(bar->isVisible());
    }
    EXPECT_EQ(bar->width(), TMPRToolbar::kSingleWidth);
    EXPECT_EQ(frmmainform->GetViewContextMenu(view), bar->GetImageToolsMenu());
  }
  EXPECT_GT(shown, 0) << "the layout shows slice views";

  // The 3D pane's drawing overlay: its bar has no image tools, so a right click opens nothing.
  TPresenterWindow* pane3D = frmmainform->tLayoutManager->GetPresenterWindow(IMAGE_3D, true);
  ASSERT_NE(pane3D, nullptr);
  pane3D->ShowOverlayWidget();
  auto* overlay = pane3D->findChild<TWidget2D*>("overlayWidget");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(frmmainform->GetViewContextMenu(overlay), nullptr);
  pane3D->HideOverlayWidget();
}
