// The planner's two ways to the CAD module's contour tool, both through xKelmoCAD's contour
// calls: the guide panel's Apply in a real planner window, and the tray panel's Apply and its
// finished-contour callback.  A contour of 6 points round the top of a ball undercut gives the
// guide (kind 27) or the tray (kind 28) in the CAD document, and the caller ends the tool.
#include "../../layout/tests/LayoutSwitchHost.h"

#include "TCreateTrayWidget.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPolyObjectVTK.h"
#include "TVLSettingsSlider.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xKelmoCAD.h"
#include "xVolumeLabel.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

constexpr double kCentre[3] = {10, 10, 6};
constexpr double kRadius = 6;

// A ball of the kind as a voxel volume (positive inside), the undercut the contour is drawn on.
std::shared_ptr<xVolumeLabel> BallUndercut(int kind) {
  xDocument* document = xKelmoCAD::Instance().GetDocument();
  auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Undercut"), kind, document->NextObjectId());
  const int n = 33;
  const int dims[3] = {n, n, n};
  const double spacing[3] = {0.5, 0.5, 0.5};
  const double origin[3] = {kCentre[0] - 8, kCentre[1] - 8, kCentre[2] - 8};
  EXPECT_TRUE(label->SetGrid(dims, spacing, origin));
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        label->GetVolumeValues()[size_t(x + n * (y + n * z))] =
            kRadius - std::hypot(origin[0] + 0.5 * x - kCentre[0], origin[1] + 0.5 * y - kCentre[1],
                                 origin[2] + 0.5 * z - kCentre[2]);
  label->UpdatePipeline();
  return label;
}

// The active contour tool gets 6 points on the ring 35 degrees from the ball's top.
void DrawRing() {
  auto* tool = dynamic_cast<xDrawSurgicalGuideWidget*>(xKelmoCAD::Instance().GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  vtkPoints* points = tool->GetContourMesh()->GetPoints();
  const double polar = 35.0 * M_PI / 180.0;
  for (int i = 0; i < 6; ++i) {
    const double a = 2 * M_PI * i / 6;
    points->InsertNextPoint(kCentre[0] + kRadius * std::sin(polar) * std::cos(a),
                            kCentre[1] + kRadius * std::sin(polar) * std::sin(a),
                            kCentre[2] + kRadius * std::cos(polar));
  }
  tool->GetContourMesh()->Modified();
}

int CountOfKind(int kind) {
  int count = 0;
  for (const auto& object : xKelmoCAD::Instance().GetDocument()->GetObjects()) count += object->GetKind() == kind;
  return count;
}

using ContourBridge = vltest::LayoutSwitchTest;

// The guide panel's Apply: under 3 points the warning and the tool stays; with the ring the
// guide is made ("Temp - Surgical Guide") and the tool ends.
TEST_F(ContourBridge, TheGuidePanelsApplyGeneratesThroughTheModule) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kRadius);
  sphere->SetCenter(kCentre[0], kCentre[1], kCentre[2]);
  sphere->Update();
  ASSERT_NE(frmmainform->AddPolyDataObject(sphere->GetOutput(), "scan", QColor(200, 200, 200), nullptr, QString(), true),
            nullptr);
  if (TObject3D* item = frmmainform->GetItem3DCollection()->FindItemByName("scan")) {
    item->SetType(_MESH_OBJECT);
    item->SetSubType(_MESH_OBJECT);
  }
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, _WIZARD_CREATE_GUIDE), nullptr);
  cad.GetDocument()->AddObject(BallUndercut(25), false);
  cad.SelectObjectsOfKind(25);
  ASSERT_TRUE(cad.SetTool(TfrmMainForm::kGuideDrawTool));
  Ui_createSurgicalGuideFrm* guide = frmmainform->surgicalGuideForm;
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->modelBitesplintApplyBtn->isEnabled());

  vltest::MessageRecorder messages;
  guide->modelBitesplintApplyBtn->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "At least 3 contour points have to be defined!");
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kGuideDrawTool);
  EXPECT_EQ(CountOfKind(27), 0);

  DrawRing();
  guide->modelBitesplintApplyBtn->click();
  EXPECT_EQ(messages.Messages().size(), 1u) << messages.Messages().back().text.toStdString();
  ASSERT_EQ(CountOfKind(27), 1);
  EXPECT_EQ(cad.GetDocument()->GetObjects().back()->GetName(), "Temp - Surgical Guide");
  EXPECT_EQ(cad.GetCurrentToolId(), 0) << "the drawing ends with the guide";
  cad.StopModule();
}

// The tray panel's Apply and the finished contour (the tool's double click) both make the tray
// ("Temp - Tray") and end the outline.
TEST(ContourBridgeTray, TheTrayPanelsApplyAndFinishedContourGenerateThroughTheModule) {
  vltest::App();
  vltest::MessageRecorder messages;
  QWidget window;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, &window, 33), nullptr);
  TCreateTrayWidget panel;
  cad.GetDocument()->AddObject(BallUndercut(26), false);

  panel.GetDrawButton(0)->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  DrawRing();
  panel.GetGenerateButton()->click();
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_EQ(CountOfKind(28), 1);
  EXPECT_EQ(cad.GetDocument()->GetObjects().back()->GetName(), "Temp - Tray");
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_FALSE(panel.GetDrawButton(0)->isChecked());

  // A new outline replaces it; finishing the contour in the view applies it as Apply does.
  panel.GetDrawButton(0)->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_EQ(CountOfKind(28), 0);
  DrawRing();
  auto* tool = dynamic_cast<xDrawSurgicalGuideWidget*>(cad.GetActiveToolWidget());
  ASSERT_TRUE(tool && tool->onDoubleClick);
  tool->onDoubleClick();
  EXPECT_EQ(CountOfKind(28), 1);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_TRUE(messages.Messages().empty());
  cad.StopModule();
}

// Delete of a generated tray takes the tray away and brings the outline it was made from back,
// drawn and ready: Draw region on, Clear Region and Apply enabled, and Apply makes the tray again
// without a new outline.  A region brush ends the drawing (its controls go off); Draw region
// brings the same outline back.
TEST(ContourBridgeTray, DeleteOfTheTrayBringsItsOutlineBack) {
  vltest::App();
  vltest::MessageRecorder messages;
  QWidget window;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, &window, 33), nullptr);
  TCreateTrayWidget panel;
  cad.GetDocument()->AddObject(BallUndercut(26), false);
  panel.GetDrawButton(0)->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  cad.ResetContour();
  DrawRing();
  panel.GetGenerateButton()->click();
  ASSERT_EQ(CountOfKind(28), 1);
  ASSERT_TRUE(panel.GetDeleteButton()->isEnabled());

  panel.GetDeleteButton()->click();
  EXPECT_EQ(CountOfKind(28), 0);
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_EQ(cad.GetContourPointCount(), 6) << "the outline is still there";
  EXPECT_TRUE(panel.GetDrawButton(0)->isChecked());
  EXPECT_TRUE(panel.GetClearRegionButton()->isEnabled());
  EXPECT_TRUE(panel.GetGenerateButton()->isEnabled());
  EXPECT_FALSE(panel.GetDeleteButton()->isEnabled());

  panel.GetStopRegionButton()->click();
  EXPECT_EQ(cad.GetCurrentToolId(), 41);
  EXPECT_FALSE(panel.GetGenerateButton()->isEnabled());
  panel.GetStopRegionButton()->click();
  panel.GetDrawButton(0)->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  EXPECT_EQ(cad.GetContourPointCount(), 6);
  panel.GetGenerateButton()->click();
  EXPECT_EQ(CountOfKind(28), 1) << "the same outline makes the tray again";
  EXPECT_TRUE(messages.Messages().empty());
  cad.StopModule();
}

// Back on the tray step with no tool running (the parameters reloaded in between), the rows show
// what the tray there was made with, not what they were set to meanwhile.
TEST(ContourBridgeTray, BackOnTheTrayStepTheRowsShowWhatTheTrayWasMadeWith) {
  vltest::App();
  vltest::MessageRecorder messages;
  QWidget window;
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, &window, 33), nullptr);
  TCreateTrayWidget panel;
  cad.GetDocument()->AddObject(BallUndercut(26), false);
  panel.GetDrawButton(0)->click();
  ASSERT_EQ(cad.GetCurrentToolId(), 36);
  cad.ResetContour();
  DrawRing();
  panel.GetTrayOffsetRow()->setValue(1.5);
  panel.GetThicknessRow()->setValue(2.5);
  panel.GetGenerateButton()->click();
  ASSERT_EQ(CountOfKind(28), 1);

  for (TVLSettingsSlider* row : {panel.GetTrayOffsetRow(), panel.GetThicknessRow()}) row->setValueSilently(4.0);
  panel.OnCADToolChanged(nullptr, 0);
  panel.ShowTrayValues();
  EXPECT_EQ(panel.GetTrayOffsetRow()->textValue(), "1.5");
  EXPECT_EQ(panel.GetThicknessRow()->textValue(), "2.5");
  EXPECT_TRUE(panel.GetDeleteButton()->isEnabled());
  EXPECT_TRUE(messages.Messages().empty());
  cad.StopModule();
}

}  // namespace
