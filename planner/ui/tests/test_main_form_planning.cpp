// Planning in the planner window made by the real create entry: the planning toolbar's tools put
// 3D items of the window's 3D item collection into the slice views with the mouse, and the views
// show them.

#include "DataFolder.h"
#include "PlannerModule.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "PlannerHost.h"
#include "TestSupport.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TVLButton.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// A host volume of 40 x 40 x 30 voxels of 0.5 mm: one model unit is half a millimetre.
struct CubeHost {
  static constexpr double kSpacing[3] = {0.5, 0.5, 0.5};
  int dims[3] = {40, 40, 30};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;

  CubeHost() {
    voxels.assign(size_t(dims[0]) * dims[1] * dims[2], 0);
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = short(-500 + int(i % 97) * 10);
    positions.assign(size_t(3 * dims[2]), 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[size_t(2 * dims[2] + k)] = k * kSpacing[2];
  }
  int Create() {
    vltest::AcceptImplantLibrary();
    return xCreate(voxels.data(), dims, kSpacing, direction, positions.data(), 500, 2000,
                   AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr);
  }
};

// Pixels that differ between two grabs of one view.
int ChangedPixels(const QImage& before, const QImage& after) {
  if (before.size() != after.size()) return -1;
  int changed = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
  return changed;
}

class MainFormPlanning : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();
    vltest::ArrangeAllViews();
    views = frmmainform->SliceViews();
    ASSERT_EQ(views.size(), 3u);
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(items, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  TWidget2D* View(int index) const { return views[size_t(index)]; }
  // The widget pixel under a model point in a view.
  static QPoint At(TWidget2D* view, const double world[3]) {
    double s[2];
    view->WorldToScreen(world, s);
    return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
  }
  static void Click(TWidget2D* view, const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view, button, Qt::NoModifier, p);
    QTest::mouseRelease(view, button, Qt::NoModifier, p);
  }

  CubeHost host;
  // The axial, coronal and sagittal views.
  std::vector<TWidget2D*> views;
  TItem3DCollection* items = nullptr;
};

TEST_F(MainFormPlanning, JawButtonsAnswerTheItemsQuestions) {
  EXPECT_EQ(&PlannerServices(), static_cast<TPlannerServices*>(frmmainform));
  EXPECT_EQ(PlannerServices().GetItem3DCollection(), items);
  EXPECT_FALSE(PlannerServices().IsJawChosen());
  frmmainform->GetPlanAction("Lower Jaw")->trigger();
  EXPECT_TRUE(PlannerServices().IsJawChosen());
  EXPECT_TRUE(PlannerServices().IsLowerJawButtonOn());
  frmmainform->GetPlanAction("Upper Jaw")->trigger();  // the jaws exclude each other
  EXPECT_TRUE(PlannerServices().IsJawChosen());
  EXPECT_FALSE(PlannerServices().IsLowerJawButtonOn());
}

TEST_F(MainFormPlanning, ImplantToolPlacesAnImplantThatEveryViewCuts) {
  TWidget2D* axial = View(0);
  TWidget2D* coronal = View(1);
  const QImage axialBefore = axial->grab().toImage();
  const QImage coronalBefore = coronal->grab().toImage();

  QAction* tool = frmmainform->GetPlanAction("Implant");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeImplant);

  // One click in the axial view places the implant at the point under it.
  double centre[3];
  axial->GetOrigin(centre);
  Click(axial, At(axial, centre));
  QApplication::processEvents();

  auto* implant = dynamic_cast<TImplant*>(items->FindItemOfType(_IMPLANT));
  ASSERT_NE(implant, nullptr);
  EXPECT_EQ(implant->GetImplantType(), 0);
  double origin[3];
  implant->GetOrigin(origin);
  double underClick[3];
  const QPoint p = At(axial, centre);
  axial->ScreenToWorld(p.x(), p.y(), underClick);
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(origin[axis], underClick[axis], 1e-6) << axis;
  // No jaw chosen: the implant points up.
  double direction[3];
  implant->GetAxisDirection(direction);
  EXPECT_NEAR(std::fabs(direction[2]), 1.0, 1e-9);
  // The placement ended the tool.
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(items->GetMode(), 0);

  // Both views show the implant's cut where they showed the slice before.
  frmmainform->RefreshVisibleWindows();
  QApplication::processEvents();
  EXPECT_GT(ChangedPixels(axialBefore, axial->grab().toImage()), 20);
  EXPECT_GT(ChangedPixels(coronalBefore, coronal->grab().toImage()), 20);
}

TEST_F(MainFormPlanning, NerveToolDrawsANerveAndEndingTheToolFinishesIt) {
  TWidget2D* axial = View(0);
  QAction* tool = frmmainform->GetPlanAction("Nerve");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeNerve);

  double centre[3];
  axial->GetOrigin(centre);
  const QPoint c = At(axial, centre);
  for (int dx : {-30, 0, 30}) Click(axial, c + QPoint(dx, 10));
  auto* nerve = dynamic_cast<TNerve*>(items->FindItemOfType(_NERVE));
  ASSERT_NE(nerve, nullptr);
  EXPECT_EQ(nerve->GetPointCount(), 3);
  EXPECT_EQ(nerve->IsDrawing(), 1);

  tool->trigger();  // unchecked: the nerve is finished and kept
  EXPECT_EQ(items->GetMode(), 0);
  EXPECT_EQ(nerve->IsDrawing(), 0);
  EXPECT_EQ(items->FindItemOfType(_NERVE), nerve);
}

TEST_F(MainFormPlanning, ASingleNervePointIsDroppedWhenTheToolEnds) {
  TWidget2D* axial = View(0);
  QAction* tool = frmmainform->GetPlanAction("Nerve");
  tool->trigger();
  double centre[3];
  axial->GetOrigin(centre);
  Click(axial, At(axial, centre));
  ASSERT_NE(items->FindItemOfType(_NERVE), nullptr);
  tool->trigger();
  EXPECT_EQ(items->FindItemOfType(_NERVE), nullptr);
}

// The planning toolbar's jaw and nerve tools are the curve and nerve pages' choices: a jaw or a
// side chosen on one shows on the other, and the nerve tool draws the chosen side's canal.
TEST_F(MainFormPlanning, ToolbarJawAndNerveSideAreThoseOfTheCurveAndNervePages) {
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  ASSERT_NE(ui, nullptr);
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  frmmainform->GetPlanAction("Lower Jaw")->trigger();
  EXPECT_TRUE(ui->btnMandible->isChecked());
  EXPECT_FALSE(ui->btnMaxilla->isChecked());
  EXPECT_EQ(manager->wizardJaw, 1);
  frmmainform->GetPlanAction("Upper Jaw")->trigger();
  EXPECT_TRUE(ui->btnMaxilla->isChecked());
  EXPECT_FALSE(ui->btnMandible->isChecked());
  EXPECT_EQ(manager->wizardJaw, 0);
  // The page's jaw button on a current curve (drawn by hand: no template is loaded).
  ui->btnDrawManual->setChecked(true);
  ASSERT_NE(items->CreateCPRCurve("Maxilla_CPR"), nullptr);
  frmmainform->CPRShapeButtonClicked(ui->btnMandible);
  EXPECT_TRUE(frmmainform->GetPlanAction("Lower Jaw")->isChecked());
  EXPECT_FALSE(frmmainform->GetPlanAction("Upper Jaw")->isChecked());
  // Drawing by hand, started on either, shows on the other; the toolbar's release ends it.
  QAction* curveTool = frmmainform->GetPlanAction("Panoramic Curve");
  frmmainform->CPRShapeButtonClicked(ui->btnDrawManual);
  EXPECT_TRUE(curveTool->isChecked());
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeCPRCurve);
  curveTool->trigger();
  EXPECT_EQ(items->GetMode(), 0);
  ui->btnDrawManual->setChecked(false);
  ui->btnDrawAuto->setChecked(true);
  curveTool->trigger();
  EXPECT_TRUE(ui->btnDrawManual->isChecked());
  EXPECT_FALSE(ui->btnDrawAuto->isChecked());
  curveTool->trigger();

  QAction* tool = frmmainform->GetPlanAction("Nerve");
  ASSERT_NE(tool->menu(), nullptr);
  QAction* right = nullptr;
  QAction* left = nullptr;
  for (QAction* side : tool->menu()->actions()) {
    if (side->text() == "Right Nerve") right = side;
    if (side->text() == "Left Nerve") left = side;
  }
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(right->isChecked());
  TWidget2D* axial = View(0);
  double centre[3];
  axial->GetOrigin(centre);
  const QPoint c = At(axial, centre);
  tool->trigger();
  for (int dx : {-30, 0, 30}) Click(axial, c + QPoint(dx, 10));
  TObject3D* rightNerve = items->FindItemOfKind(_NERVE, _RIGHT_NERVE);
  ASSERT_NE(rightNerve, nullptr);
  EXPECT_EQ(rightNerve->GetPointCount(), 3);
  // The other side, chosen while drawing: the right canal is finished and kept.
  left->trigger();
  EXPECT_TRUE(ui->btnLeftNerve->isChecked());
  EXPECT_FALSE(ui->btnRightNerve->isChecked());
  EXPECT_EQ(rightNerve->IsDrawing(), 0);
  for (int dx : {-30, 30}) Click(axial, c + QPoint(dx, -10));
  TObject3D* leftNerve = items->FindItemOfKind(_NERVE, _LEFT_NERVE);
  ASSERT_NE(leftNerve, nullptr);
  EXPECT_EQ(leftNerve->GetPointCount(), 2);
  EXPECT_EQ(rightNerve->GetPointCount(), 3);
  tool->trigger();
  EXPECT_EQ(leftNerve->IsDrawing(), 0);
  // The nerve page's side button shows on the toolbar.
  frmmainform->WizardRightNerveClick(true);
  EXPECT_TRUE(right->isChecked());
  EXPECT_FALSE(left->isChecked());
}

}  // namespace
