// The "CUT SCAN" panel driving real cuts under an X server: a press in the 3D view opens the
// drawing page with the outline's first point, "Delete DICOM/Scans" cuts the bone behind the
// outline as one undo step that Undo takes back voxel for voxel, an outline on a scan keeps the
// scan outside it, and a brush stroke on a scan marks it.  Screenshots of the panel in the
// default layout and of the stroke are kept under test-output/sculpting/.
#include "Planner3DViewTest.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem2DCollection.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TPresenterWindow3D.h"
#include "TRawData.h"
#include "TSculptingWidget.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_sculptingWidgetUI.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <vtkCell.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkSphereSource.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <vector>

namespace {

constexpr int kSize = 40;
constexpr short kAir = -1000;
constexpr short kBone = 1800;
constexpr double kPlaneZ = 50.0;

// Bone in the block i 4..15, j 10..29, k 4..35 (voxel = model unit), air elsewhere.
bool IsBone(int i, int j, int k) { return i >= 4 && i < 16 && j >= 10 && j < 30 && k >= 4 && k < 36; }

QString OutputFolder() { return vltest::TestOutputFolder("sculpting"); }

// The planner window as it shows, its 3D view included (other tests may share the display).
QImage ScreenShot() { return frmmainform ? frmmainform->grab().toImage() : QImage(); }

// Pixels of the accent orange of the panel's section titles inside the rectangle.
int AccentPixels(const QImage& shot, const QRect& rect) {
  int count = 0;
  const QRect inside = rect & shot.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb c = shot.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) > 100 && qGreen(c) < 180 && qBlue(c) < 110) ++count;
    }
  return count;
}

class SculptingPanelCuts : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 800);
    if (HasFatalFailure()) return;
    // The dental wizard's volume step, whose side panel holds the sculpting panel.
    vltest::SetShownLayoutType(14);
    panel = frmmainform->GetSculptingWidget();
    if (!panel) {
      frmmainform->showSculptingToolbox(true);
      panel = frmmainform->GetSculptingWidget();
    }
    ASSERT_NE(panel, nullptr);
    LookDownZ(20, 20, 20, 30);
  }
  void TearDown() override { delete frmmainform; }

  Ui_sculptingWidgetUI& ui() { return panel->Form(); }
  TWidget2D* Page() const { return frmmainform->Get3DPane()->GetOverlayWidget(); }

  // The outline through the world points: the first press in the 3D view, the others on the page.
  void DrawOutline(const std::vector<std::array<double, 3>>& corners) {
    Send(QEvent::MouseButtonPress, At(corners[0].data()), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(frmmainform->IsSculpting());
    TWidget2D* page = Page();
    ASSERT_NE(page, nullptr);
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, At(corners[0].data()));
    for (size_t i = 1; i < corners.size(); ++i)
      QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, At(corners[i].data()), 300);
  }

  // A 30 x 30 plane scan above the volume at kPlaneZ.
  TPolyObjectVTK* AddPlaneScan() {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(5, 5, kPlaneZ);
    plane->SetPoint1(35, 5, kPlaneZ);
    plane->SetPoint2(5, 35, kPlaneZ);
    plane->SetResolution(30, 30);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    triangles->Update();
    TPolyObjectVTK* scan =
        frmmainform->AddPolyDataObject(triangles->GetOutput(), "scan", QColor(Qt::white), nullptr, QString(), true);
    frmmainform->RefreshPickList();
    presenter->Render();
    return scan;
  }

  vltest::PlannerHost host = vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) {
    return IsBone(i, j, k) ? kBone : kAir;
  });
  TSculptingWidget* panel = nullptr;
};

}  // namespace

TEST_F(SculptingPanelCuts, AnOutlineCutsTheVolumeAsOneUndoStepThatUndoRestores) {
  ASSERT_FALSE(HasFatalFailure());
  vltest::MessageRecorder boxes;
  TRawData* volume = frmmainform->RawData();
  const short cut = short(volume->GetScalarLow());
  const int steps = frmmainform->OpenedUndoSteps();
  DrawOutline({{{8, 16, 20}}, {{12, 16, 20}}, {{12, 24, 20}}, {{8, 24, 20}}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(ui().btnSculpt->isEnabled());
  EXPECT_TRUE(ui().btnInvert->isEnabled()) << "points on the volume can be inverted";
  EXPECT_TRUE(ui().cuttingModeLbl->isEnabled());

  ui().btnSculpt->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->OpenedUndoSteps() - steps, 1);
  for (int k : {5, 20, 34}) EXPECT_EQ(volume->GetVoxel(10, 20, k), cut) << "k " << k;
  EXPECT_EQ(volume->GetVoxel(5, 20, 20), kBone) << "beside the outline";
  EXPECT_EQ(volume->GetVoxel(10, 12, 20), kBone);
  EXPECT_FALSE(frmmainform->IsSculpting());
  EXPECT_FALSE(ui().btnSculpt->isEnabled());
  EXPECT_EQ(frmmainform->GetItem2DCollection()->FindItemOfType(_SCULPTING_POLYGON), nullptr);

  frmmainform->Undo();
  for (int k : {5, 20, 34}) EXPECT_EQ(volume->GetVoxel(10, 20, k), kBone) << "k " << k;
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(SculptingPanelCuts, AnOutlineOnAScanKeepsTheScanOutsideIt) {
  ASSERT_FALSE(HasFatalFailure());
  TPolyObjectVTK* scan = AddPlaneScan();
  if (!scan) GTEST_SKIP() << "no placed-mesh objects in this build";
  ui().btnObjectCutting->click();
  ASSERT_TRUE(ui().btnSculptBySettingPoints->isChecked());
  const int steps = frmmainform->OpenedUndoSteps();
  DrawOutline({{{15, 15, kPlaneZ}}, {{25, 15, kPlaneZ}}, {{25, 25, kPlaneZ}}, {{15, 25, kPlaneZ}}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(ui().btnInvert->isEnabled()) << "an outline on scans has no inside to swap";
  ui().btnSculpt->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->OpenedUndoSteps() - steps, 1) << "one \"Cut Scan\"";

  // The scan now: nothing of it well inside the outline, all of it well outside.
  TPolyObjectVTK* now = frmmainform->FindObjectMesh("scan");
  ASSERT_NE(now, nullptr);
  vtkPolyData* mesh = now->GetPolyData();
  ASSERT_NE(mesh, nullptr);
  int inside = 0, outside = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    double bounds[6];
    mesh->GetCell(c)->GetBounds(bounds);
    const double x = (bounds[0] + bounds[1]) / 2, y = (bounds[2] + bounds[3]) / 2;
    if (x > 17 && x < 23 && y > 17 && y < 23) ++inside;
    if (x < 12 || x > 28 || y < 12 || y > 28) ++outside;
  }
  EXPECT_EQ(inside, 0);
  EXPECT_GT(outside, 500) << "the part outside stays";
}

TEST_F(SculptingPanelCuts, ScreenshotsOfThePanelAndOfABrushStrokeOnAScan) {
  ASSERT_FALSE(HasFatalFailure());
  // The default layout holds the panel in its side panel.
  EXPECT_EQ(panel->parentWidget(), frmmainform->ui->additionalSculptingPnl);
  ASSERT_TRUE(panel->isVisible());
  QApplication::processEvents();
  QTest::qWait(200);
  QImage shot = ScreenShot();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(QDir(OutputFolder()).filePath("panel_layout14.png")));
  const QRect panelRect(panel->mapTo(frmmainform, QPoint(0, 0)), panel->size());
  EXPECT_GT(AccentPixels(shot, panelRect), 50) << "the orange section titles show";

  TPolyObjectVTK* scan = AddPlaneScan();
  if (!scan) GTEST_SKIP() << "no placed-mesh objects in this build";
  ui().btnObjectCutting->click();
  ui().btnBrushMode->click();
  frmmainform->SetBrushSize(8);
  EXPECT_EQ(frmmainform->GetSculptingState(), 2);
  Send(QEvent::MouseButtonPress, At(12, 12, kPlaneZ), Qt::LeftButton, Qt::LeftButton);
  for (int x = 13; x <= 28; ++x) Send(QEvent::MouseMove, At(x, 12 + (x - 12) / 2.0, kPlaneZ), Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, At(28, 20, kPlaneZ), Qt::LeftButton, Qt::NoButton);
  EXPECT_GT(scan->CountSculptLabels(1), 0);
  EXPECT_TRUE(ui().btnSculpt->isEnabled());
  EXPECT_TRUE(ui().btnInvert->isEnabled());
  EXPECT_TRUE(ui().deselectLbl->isEnabled());
  presenter->Render();
  QApplication::processEvents();
  QTest::qWait(200);
  shot = ScreenShot();
  ASSERT_TRUE(shot.save(QDir(OutputFolder()).filePath("brush_on_scan.png")));

  // Deselect drops the marks, and the actions go grey.
  ui().btnReset->click();
  EXPECT_EQ(scan->CountSculptLabels(1), 0);
  EXPECT_FALSE(ui().btnSculpt->isEnabled());
}

// The scans as cutting surface: every visible scan joins the temporary cutter, and the cutter
// goes again after the one cut.  With no room left for the cutter nothing is cut: a message, and
// the selection stays.
TEST_F(SculptingPanelCuts, TheBrushCutsWithAllVisibleScansJoinedAndDropsTheCutter) {
  ASSERT_FALSE(HasFatalFailure());
  vltest::MessageRecorder boxes;
  int n = 0;
  const auto addBall = [&] {
    vtkNew<vtkSphereSource> ball;
    ball->SetCenter(2 + (n % 12) * 3, 2 + (n / 12) * 3, kPlaneZ);
    ball->SetRadius(1.0);
    ball->Update();
    return frmmainform->AddPolyDataObject(ball->GetOutput(), QString("ball %1").arg(n++), QColor(Qt::white),
                                          nullptr, QString(), true) != nullptr;
  };
  // Scans up to one place short of a full collection: the cutter takes the last one.
  while (items->GetCount() < TObject3DCollection::kMaxItems - 1) ASSERT_TRUE(addBall());
  ASSERT_GT(n, 50);
  frmmainform->RefreshPickList();
  presenter->Render();
  ui().btnBrushMode->click();
  ASSERT_TRUE(ui().btnSculptWithObject->isEnabled());
  ui().btnSculptWithObject->setChecked(true);
  frmmainform->SetBrushSize(40);

  const auto dab = [&] {
    // One dab of the brush on the drawing page, started by the press in the 3D view.
    Send(QEvent::MouseButtonPress, At(10, 20, 20), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(frmmainform->IsSculpting());
    TWidget2D* page = Page();
    ASSERT_NE(page, nullptr);
    QTest::mouseMove(page, At(11, 20, 20));
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, At(11, 20, 20));
    ASSERT_NE(frmmainform->GetItem2DCollection()->FindItemOfType(_SCULPTING_POLYGON), nullptr);
  };
  int steps = frmmainform->OpenedUndoSteps();
  dab();
  ASSERT_FALSE(HasFatalFailure());
  ui().btnSculpt->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->OpenedUndoSteps() - steps, 1);
  EXPECT_EQ(frmmainform->FindObjectMesh("sculpt_object"), nullptr) << "the cutter is gone";
  EXPECT_EQ(frmmainform->RawData()->GetSculptObject(), nullptr);
  EXPECT_FALSE(frmmainform->IsSculpting());
  EXPECT_TRUE(boxes.Messages().empty());

  // Full: no cutter, no cut, the brush stays.
  ASSERT_TRUE(addBall());
  ASSERT_TRUE(items->IsFull());
  steps = frmmainform->OpenedUndoSteps();
  dab();
  ASSERT_FALSE(HasFatalFailure());
  ui().btnSculpt->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps);
  EXPECT_EQ(boxes.Messages().size(), 1u) << "the full collection says so";
  EXPECT_NE(frmmainform->GetItem2DCollection()->FindItemOfType(_SCULPTING_POLYGON), nullptr);
}

// A brush stroke cuts the painted part off the scan as one "Cut Scan" step: the scan's mesh file
// becomes a new file holding the cut mesh, and Undo brings the whole scan back.
TEST_F(SculptingPanelCuts, ABrushCutOnAScanIsItsOwnStepWithANewMeshFile) {
  ASSERT_FALSE(HasFatalFailure());
  vltest::MessageRecorder boxes;
  TPolyObjectVTK* scan = AddPlaneScan();
  if (!scan) GTEST_SKIP() << "no placed-mesh objects in this build";
  TImplant* object = nullptr;
  for (int i = 0; i < items->GetCount() && !object; ++i)
    if (items->GetItem(i)->GetName() == "scan") object = qobject_cast<TImplant*>(items->GetItem(i));
  ASSERT_NE(object, nullptr);
  const QString fileBefore = object->GetSTLFileName();
  const vtkIdType cells = scan->GetNumberOfCells();
  ui().btnObjectCutting->click();
  ui().btnBrushMode->click();
  frmmainform->SetBrushSize(8);
  Send(QEvent::MouseButtonPress, At(20, 20, kPlaneZ), Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, At(20, 20, kPlaneZ), Qt::LeftButton, Qt::NoButton);
  ASSERT_GT(scan->CountSculptLabels(1), 0);
  const int steps = frmmainform->OpenedUndoSteps();
  ui().btnSculpt->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->OpenedUndoSteps() - steps, 1);
  const QString fileAfter = object->GetSTLFileName();
  EXPECT_NE(fileAfter, fileBefore);
  EXPECT_TRUE(QFileInfo::exists(fileAfter)) << fileAfter.toStdString();
  TPolyObjectVTK* cut = frmmainform->FindObjectMesh("scan");
  ASSERT_NE(cut, nullptr);
  EXPECT_LT(cut->GetNumberOfCells(), cells);
  EXPECT_GT(cut->GetNumberOfCells(), cells / 2) << "only the painted part goes";

  frmmainform->Undo();
  TPolyObjectVTK* back = frmmainform->FindObjectMesh("scan");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetNumberOfCells(), cells);
  EXPECT_TRUE(boxes.Messages().empty());
}
