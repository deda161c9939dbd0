// The measurement toolbox's points in the planner window's 3D view under a real X server: a click
// puts the toolbox's active point on the volume ("Volume") or on a model (its name), nothing
// happens without the toolbox or without an active point, and a point sphere pressed and dragged
// moves that point.  In the implant-distance mode a press selects an implant and shows its lines,
// and a press on a line's handle drags that end onto another object.

#include "Planner3DViewTest.h"
#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "T2DMeasurementToolbar.h"
#include "TButton.h"
#include "TItem2DCollection.h"
#include "TMeasurementToolbox.h"
#include "TObjectType.h"
#include "TPresenterWindow3D.h"
#include "TWidget2D.h"
#include "TVLButton.h"
#include "TImplant.h"
#include "TNaviButtons.h"
#include "TNaviButtonsControl.h"
#include "TViewServices.h"
#include "TfrmMainForm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QAction>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkProp.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSize = 40;
// The model: a strip above the left part of the volume, facing the camera.
constexpr double kPlaneZ = 50.0;

// Bone in x, y 8..31, z 10..29 (voxel = model unit), air elsewhere.
vltest::PlannerHost BoneBlockHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) {
    return i >= 8 && i < 32 && j >= 8 && j < 32 && k >= 10 && k < 30 ? 1800 : -1000;
  });
}

double Distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Where an implant distance shows its end: the centre of that handle's sphere.
bool HandleCentre(const TViewServices::ViewDistance* line, int handle, double centre[3]) {
  vtkProp* sphere = line ? line->GetHandle(handle) : nullptr;
  const double* bounds = sphere ? sphere->GetBounds() : nullptr;
  if (!bounds) return false;
  for (int i = 0; i < 3; ++i) centre[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
  return true;
}

class MeasureTool3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 900, 700);
    if (HasFatalFailure()) return;
    form = frmmainform;
    // The camera looks straight down the z axis at the middle of the volume.
    LookDownZ(20, 20, 20, 30);
  }
  void TearDown() override { delete frmmainform; }

  // What the view itself picks under a widget position.
  bool PickAt(const QPoint& at, double point[3]) {
    int x = 0, y = 0;
    view->WidgetToDisplay(at, x, y);
    vtkProp* prop = nullptr;
    return presenter->Pick(x, y, point, &prop, 0) > 0;
  }
  // The model "scan" over x 5..15, y 5..35; false when this build places no meshes.
  bool MakeModel() {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(5, 5, kPlaneZ);
    plane->SetPoint1(15, 5, kPlaneZ);
    plane->SetPoint2(5, 35, kPlaneZ);
    plane->Update();
    if (!form->AddPolyDataObject(plane->GetOutput(), "scan", QColor(Qt::white), nullptr, QString(),
                                 true)) {
      return false;
    }
    form->RefreshPickList();
    presenter->Render();
    return true;
  }

  // The ruler panel open in a mode (1 distance, 0 angle, 2 implant distance) with that point
  // button checked (-1 none), or closed.
  void SetRuler(bool open, int mode, int activePoint) {
    if (open != (form->GetMeasurementToolbox() != nullptr)) form->showMeasurementWidget();
    TMeasurementToolbox* ruler = form->GetMeasurementToolbox();
    if (!ruler) return;
    TVLButton* modeButton = mode == 0   ? ruler->AngleButton()
                            : mode == 2 ? ruler->ImplantDistanceButton()
                                        : ruler->DistanceButton();
    if (!modeButton->isChecked()) modeButton->click();
    TVLButton* points[] = {ruler->StartPointButton(), ruler->EndPointButton(), ruler->AnglePointButton()};
    for (int i = 0; i < 3; ++i) points[i]->setChecked(i == activePoint);
  }

  vltest::PlannerHost host = BoneBlockHost();
  TfrmMainForm* form = nullptr;
};

TEST_F(MeasureTool3D, AClickPutsTheActivePointOnTheVolumeOrTheModel) {
  ASSERT_FALSE(HasFatalFailure());
  if (!MakeModel()) GTEST_SKIP() << "no placed-mesh objects in this build";
  const double onVolume[3] = {25, 20, 29};
  const double onModel[3] = {10, 20, kPlaneZ};
  struct Case {
    const char* name;
    bool open;
    int mode;
    int activePoint;
    const double* spot;
    const char* label;  // null: no point is set
  };
  const Case cases[] = {
      {"volume, start point", true, 1, 0, onVolume, "Volume"},
      {"model, end point", true, 1, 1, onModel, "scan"},
      {"angle point on the model", true, 0, 2, onModel, "scan"},
      {"toolbox closed", false, 1, 0, onVolume, nullptr},
      {"no active point", true, 1, -1, onVolume, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRuler(c.open, c.mode, c.activePoint);
    form->SetMeasurementPoint(nullptr, 1, 0, QString());
    ASSERT_EQ(form->Get3DMeasurement(), nullptr);
    const QPoint at = At(c.spot);
    double expected[3];
    ASSERT_TRUE(PickAt(at, expected));
    Click(at);
    QApplication::processEvents();
    T3DMeasurement* measurement = form->Get3DMeasurement();
    if (!c.label) {
      EXPECT_EQ(measurement, nullptr);
      continue;
    }
    ASSERT_NE(measurement, nullptr);
    T3DMeasurementActors* actors = measurement->GetActors();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(actors->IsPointSet(i), i == c.activePoint) << i;
    EXPECT_LT(Distance(actors->GetPoint(c.activePoint), expected), 1e-6);
    EXPECT_NEAR(actors->GetPoint(c.activePoint)[2], c.spot[2], 1.5);
    EXPECT_EQ(form->GetMeasurementPointLabel(c.activePoint), QString(c.label));
  }
}

TEST_F(MeasureTool3D, APressedPointSphereIsDraggedAndHoverShowsTheMarker) {
  ASSERT_FALSE(HasFatalFailure());
  if (!MakeModel()) GTEST_SKIP() << "no placed-mesh objects in this build";
  SetRuler(true, 1, 0);
  Click(At(10, 20, kPlaneZ));
  SetRuler(true, 1, 1);
  Click(At(25, 12, 29));
  T3DMeasurement* measurement = form->Get3DMeasurement();
  ASSERT_NE(measurement, nullptr);
  T3DMeasurementActors* actors = measurement->GetActors();
  ASSERT_TRUE(actors->IsPointSet(0) && actors->IsPointSet(1));
  const double start[3] = {actors->GetPoint(0)[0], actors->GetPoint(0)[1], actors->GetPoint(0)[2]};
  // The ruler shows the millimetres between the points (0.5 mm a model unit) and both labels.
  TMeasurementToolbox* ruler = form->GetMeasurementToolbox();
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->DistanceLabel()->text(),
            QString::asprintf("%.1fmm", 0.5 * Distance(actors->GetPoint(0), actors->GetPoint(1))));
  EXPECT_EQ(ruler->StartLabel()->text(), QString("scan"));
  EXPECT_EQ(ruler->EndLabel()->text(), QString("Volume"));
  EXPECT_EQ(ruler->GetActivePoint(), -1) << "a complete distance leaves no point button checked";

  // The toolbox's active point stays 1: the press on sphere 0 drags it instead of placing 1.
  const QPoint grab = At(actors->GetPoint(0));
  const QPoint drop = At(25, 28, 29);
  double dropped[3];
  ASSERT_TRUE(PickAt(drop, dropped));
  Send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(form->GetMeasurementPoint3D(), 0);
  for (const QPoint& at : {(grab + drop) / 2, drop}) {
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  }
  Send(QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
  ASSERT_EQ(form->Get3DMeasurement(), measurement);
  EXPECT_EQ(form->GetMeasurementPoint3D(), -1);
  EXPECT_LT(Distance(actors->GetPoint(0), dropped), 1e-6);
  EXPECT_GT(Distance(actors->GetPoint(0), start), 5.0);
  EXPECT_EQ(form->GetMeasurementPointLabel(0), QString("Volume")) << "the label follows the drop";
  EXPECT_NEAR(actors->GetPoint(1)[1], 12.0, 1.5) << "the other point stays";

  // Hovering with an active point: a green marker at the hit point, the label of what is hit.
  SetRuler(true, 1, 1);
  Send(QEvent::MouseMove, At(10, 30, kPlaneZ), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(presenter->IsMarkerVisible());
  EXPECT_EQ(form->GetMeasurementPointLabel3D(), QString("scan"));
  // Over a point sphere the arrow shows.
  Send(QEvent::MouseMove, At(actors->GetPoint(1)), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MeasureTool3D, ImplantDistanceModeSelectsThePressedImplantAndItsLinesFollowIt) {
  ASSERT_FALSE(HasFatalFailure());
  const double up[3] = {0, 0, 1};
  const double placeA[3] = {16, 20, 20};
  const double placeB[3] = {24, 20, 20};
  TImplant* a = items->AddImplantAtPoint(placeA, up);
  TImplant* b = items->AddImplantAtPoint(placeB, up);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  form->RefreshPickList();
  presenter->Render();
  SetRuler(true, 2, 0);

  double centre[3];
  a->GetOrigin(centre);
  const QPoint grab = At(centre);
  double hit[3];
  ASSERT_TRUE(PickAt(grab, hit));
  Send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(form->GetMeasurementPoint3D(), -1);
  double first[3], second[3];
  ASSERT_TRUE(view->GetImplantDistance(0, first, second));
  EXPECT_LT(Distance(first, centre), 1e-6);
  EXPECT_EQ(form->Get3DMeasurement(), nullptr) << "no toolbox point is placed in this mode";

  // The implant dragged toward -y: the centre line starts at its new centre.
  const QPoint drop = At(centre[0], centre[1] - 6, centre[2]);
  for (const QPoint& at : {(grab + drop) / 2, drop}) {
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  }
  Send(QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
  double moved[3];
  a->GetOrigin(moved);
  EXPECT_LT(moved[1], centre[1] - 3.0);
  ASSERT_TRUE(view->GetImplantDistance(0, first, second));
  EXPECT_LT(Distance(first, moved), 1e-6);
}

TEST_F(MeasureTool3D, TheImplantDistanceFollowsAnImplantSteppedByItsButtons) {
  ASSERT_FALSE(HasFatalFailure());
  const double up[3] = {0, 0, 1};
  const double placeA[3] = {16, 20, 20};
  const double placeB[3] = {24, 20, 20};
  TImplant* a = items->AddImplantAtPoint(placeA, up);
  TImplant* b = items->AddImplantAtPoint(placeB, up);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  form->RefreshPickList();
  presenter->Render();
  SetRuler(true, 2, 0);
  view->ShowImplantDistances(a);
  double first[3], second[3];
  ASSERT_TRUE(view->GetImplantDistance(0, first, second));

  // The buttons step the implant in the axial view; each step moves the line's start with it.
  TWidget2D* axial = form->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  // The buttons are the selected implant's: the user selects the first one again (placing the
  // second selected that one).
  items->SelectItem(a, 0);
  ASSERT_NE(a->GetNaviButtons(), nullptr);
  a->GetNaviButtons()->SetView(axial);
  for (int role : {TNaviButtons::kRight, TNaviButtons::kDown}) {
    SCOPED_TRACE(role);
    double before[3], after[3];
    a->GetOrigin(before);
    a->naviButtonPressed(role);
    a->GetOrigin(after);
    ASSERT_GT(Distance(before, after), 1e-6) << "the step moved the implant";
    ASSERT_TRUE(view->GetImplantDistance(0, first, second));
    EXPECT_LT(Distance(first, after), 1e-6);
  }
}

TEST_F(MeasureTool3D, ADistanceHandleIsDraggedOntoAnotherImplantAndNotIntoAir) {
  ASSERT_FALSE(HasFatalFailure());
  // Seen from the front the implants stand side by side, their platforms on top.
  vtkCamera* camera = presenter->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(20, 20, 20);
  camera->SetPosition(20, -400, 20);
  camera->SetViewUp(0, 0, 1);
  presenter->GetRenderer()->ResetCameraClippingRange();
  const double up[3] = {0, 0, 1};
  const double places[3][3] = {{12, 20, 20}, {20, 20, 20}, {30, 20, 20}};
  TImplant* implants[3] = {};
  for (int i = 0; i < 3; ++i) {
    implants[i] = items->AddImplantAtPoint(places[i], up);
    ASSERT_NE(implants[i], nullptr) << i;
    // The prosthetic axis tube rises over the platform and would take a press on its handle.
    implants[i]->SetCenterlineVisible(0);
  }
  TImplant* a = implants[0];
  TImplant* b = implants[1];
  form->RefreshPickList();
  presenter->Render();
  SetRuler(true, 2, -1);

  // Selecting A draws its lines: 1 and 2 to the centres of B and C, 3 and 4 between platforms.
  Click(At(places[0]));
  ASSERT_TRUE(a->IsSelected());
  double platformA[3], platformB[3], platformC[3], unused[3];
  ASSERT_TRUE(view->GetImplantDistance(2, platformA, platformB));
  ASSERT_TRUE(view->GetImplantDistance(3, unused, platformC));
  EXPECT_GT(platformB[2], places[1][2] + 1.0) << "the platform lies above the centre";

  // The drop spot on C's front, the bone between B and C, and an empty spot beside the volume,
  // as the view picks them now.
  const QPoint onC = At(places[2][0], places[2][1], places[2][2] + 4);
  const QPoint onBone = At(25, 20, 12);
  const QPoint air = At(45, 20, 20);
  double dropped[3], bone[3];
  ASSERT_TRUE(PickAt(onC, dropped));
  ASSERT_NEAR(dropped[0], places[2][0], 1.0);
  ASSERT_LT(dropped[1], places[2][1]) << "on the side facing the viewer";
  ASSERT_TRUE(PickAt(onBone, bone));
  ASSERT_NEAR(bone[1], 8.0, 1.5) << "the bone's front face";
  ASSERT_FALSE(PickAt(air, unused));

  // B's platform handle (handle 1 of line 3), pressed on its top half above B's body: nothing
  // is picked there, so the press grabs the handle instead of selecting B.
  const QPoint grab = At(platformB) + QPoint(0, -2);
  ASSERT_FALSE(PickAt(grab, unused));
  Send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(form->GetMeasurementPoint3D(), 1);
  EXPECT_EQ(form->GetActiveMeasurement3D(), 2);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());

  // Dragged onto C: that end sits on C's surface; a second step on the same spot finds C again,
  // not the handle's own sphere now drawn there.  Over the bare volume or the air (no object)
  // the end stays put.
  TViewServices::ViewDistance* line = view->GetImplantDistanceObject(2);
  ASSERT_NE(line, nullptr);
  for (const QPoint& at : {(grab + onC) / 2, onC, onC}) {
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  }
  double end[3];
  ASSERT_TRUE(HandleCentre(line, 1, end));
  EXPECT_LT(Distance(end, dropped), 1e-3);
  ASSERT_TRUE(HandleCentre(line, 0, end));
  EXPECT_LT(Distance(end, platformA), 1e-3) << "the other end stays";
  double first[3], second[3];
  ASSERT_TRUE(view->GetImplantDistance(2, first, second));
  EXPECT_LT(Distance(second, dropped), 1e-3) << "the view reports the dragged end";
  EXPECT_LT(Distance(first, platformA), 1e-3);
  for (const QPoint& at : {onBone, air}) {
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(view->GetImplantDistanceObject(2), line);
    ASSERT_TRUE(HandleCentre(line, 1, end));
    EXPECT_LT(Distance(end, dropped), 1e-3) << (at == air ? "air" : "bone");
  }
  Send(QEvent::MouseButtonRelease, air, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(form->GetMeasurementPoint3D(), -1);
  EXPECT_EQ(form->GetActiveMeasurement3D(), -1);
  ASSERT_TRUE(HandleCentre(view->GetImplantDistanceObject(3), 1, end));
  EXPECT_LT(Distance(end, platformC), 1e-3) << "line 4 keeps its ends";

  // Hovering: the arrow over a handle of any line, none over the air.
  Send(QEvent::MouseMove, At(platformC) + QPoint(0, -2), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(view->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  Send(QEvent::MouseMove, air, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
}

}  // namespace

namespace {

QString RulerOutputFolder() { return vltest::TestOutputFolder("ruler"); }

// Pixels of the picture close to the colour (each channel within 40).
int CountNear(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
          std::abs(c.blue() - colour.blue()) < 40)
        ++count;
    }
  return count;
}

}  // namespace

// The ruler panel on screen with a 3D distance measured: its picture is kept for a person to look
// at (test-output/ruler/), and shows the orange headings, the texts of the measurement, and in
// angle mode the third point button.
TEST_F(MeasureTool3D, TheRulerPanelShowsItsModesPointsAndResults) {
  ASSERT_FALSE(HasFatalFailure());
  if (!MakeModel()) GTEST_SKIP() << "no placed-mesh objects in this build";
  SetRuler(true, 1, 0);
  Click(At(10, 20, kPlaneZ));
  Click(At(25, 12, 29));
  TMeasurementToolbox* ruler = form->GetMeasurementToolbox();
  ASSERT_NE(ruler, nullptr);
  QWidget* frame = ruler->GetFrame() ? static_cast<QWidget*>(ruler->GetFrame()) : ruler;
  QApplication::processEvents();
  ASSERT_TRUE(frame->isVisible());
  EXPECT_TRUE(form->geometry().contains(frame->mapToGlobal(QPoint(0, 0)))) << "placed over the window";
  const QString distance = ruler->DistanceLabel()->text();
  EXPECT_TRUE(distance.endsWith("mm")) << qPrintable(distance);
  EXPECT_TRUE(ruler->AnglePointButton()->isHidden());
  const QImage distanceShot = frame->grab().toImage();
  EXPECT_TRUE(distanceShot.save(QDir(RulerOutputFolder()).filePath("ruler_distance.png")));
  EXPECT_GT(CountNear(distanceShot, QColor(0xff, 0x8c, 0x3c)), 50) << "the orange headings and rules";
  EXPECT_GT(CountNear(distanceShot, QColor(Qt::green)), 5) << "the start text in green";

  ruler->AngleButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(ruler->AnglePointButton()->isHidden());
  EXPECT_EQ(ruler->GetActivePoint(), 2) << "the 3D angle misses its centre";
  const QImage angleShot = frame->grab().toImage();
  EXPECT_TRUE(angleShot.save(QDir(RulerOutputFolder()).filePath("ruler_angle.png")));
  EXPECT_NE(angleShot, distanceShot);
}

// A measuring tool puts the 3D pane into its drawing page with the page's bar; "Delete
// Measurements" removes the items drawn there, keeps the others, and brings the 3D view back.
TEST_F(MeasureTool3D, DeleteMeasurementsRemovesOnlyThePagesItemsAndLeavesThePage) {
  ASSERT_FALSE(HasFatalFailure());
  auto* pane = qobject_cast<TPresenterWindow3D*>(form->Get3DPresenterWindow());
  ASSERT_NE(pane, nullptr);
  TItem2DCollection* items = form->GetItem2DCollection();
  TObject3D* elsewhere = items->AddObject(_DISTANCE, 0);  // drawn in no view of the 3D pane
  ASSERT_NE(elsewhere, nullptr);
  const QString keptName = elsewhere->GetName();

  form->GetMeasureAction("Distance")->trigger();
  QApplication::processEvents();
  TWidget2D* page = pane->GetOverlayWidget();
  ASSERT_NE(page, nullptr);
  T2DMeasurementToolbar* bar = pane->GetMeasurementToolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  const QPoint from(page->width() / 3, page->height() / 2), to(2 * page->width() / 3, page->height() / 2);
  QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(page, &move);
  QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, to);
  QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_EQ(items->GetCount(), 2);
  EXPECT_TRUE(items->GetItem(1)->HasView(pane)) << "the new distance belongs to the 3D pane";

  bar->GetDeleteButton()->click();
  QApplication::processEvents();
  ASSERT_EQ(items->GetCount(), 1);
  EXPECT_EQ(items->GetItem(0)->GetName(), keptName);
  EXPECT_EQ(pane->GetOverlayWidget(), nullptr);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(view->isHidden());
}
