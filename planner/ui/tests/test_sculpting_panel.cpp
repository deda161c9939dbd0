// The "CUT SCAN" sculpting panel in the planner window: its start state, the target and marking
// choices with their brush ranges, the brush size's clamping, the circle cursor, the enabled
// states over a selection, the floating panel's life, and the clear refusals (no scan for the
// scan target, an outline of fewer than three points).
#include "PlannerHost.h"
#include "PlannerModule.h"
#include "TItem2DCollection.h"
#include "TLayoutManager.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenterWindow.h"
#include "TSculptingWidget.h"
#include "TVLSettingsSlider.h"
#include "TVLStyleDialog.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_sculptingWidgetUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <string>
#include <vector>

namespace {

class SculptingPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1000, 800));
    // The default layout embeds its own panel; these tests use the floating one.
    if (frmmainform->GetLayoutType() == 14) {
      ASSERT_NE(frmmainform->GetSculptingWidget(), nullptr);
      EXPECT_EQ(frmmainform->GetSculptingWidget()->parentWidget(), frmmainform->ui->additionalSculptingPnl);
    }
    frmmainform->DeleteSculptingWidget();
    frmmainform->showSculptingToolbox(true);
    panel = frmmainform->GetSculptingWidget();
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  Ui_sculptingWidgetUI& ui() { return panel->Form(); }
  // The unit text the slider row shows.
  QString Unit() const {
    for (const QLabel* label : panel->BrushSlider()->findChildren<QLabel*>())
      if (label->text() == "%" || label->text() == "mm.") return label->text();
    return QString();
  }
  std::vector<TPresenterWindow*> Windows() const { return frmmainform->tLayoutManager->presenterWindows; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  TSculptingWidget* panel = nullptr;
};

struct PanelState {
  bool dicom, scans, points, brush, slider, withObject;
  int minimum, maximum, value;
  const char* unit;
};

void ExpectState(TSculptingWidget* panel, const PanelState& s, const QString& unit) {
  Ui_sculptingWidgetUI& ui = panel->Form();
  EXPECT_EQ(ui.btnDicomCutting->isChecked(), s.dicom);
  EXPECT_EQ(ui.btnObjectCutting->isChecked(), s.scans);
  EXPECT_EQ(ui.btnSculptBySettingPoints->isChecked(), s.points);
  EXPECT_EQ(ui.btnBrushMode->isChecked(), s.brush);
  EXPECT_EQ(panel->BrushSlider()->isEnabled(), s.slider);
  EXPECT_EQ(ui.btnSculptWithObject->isEnabled(), s.withObject);
  EXPECT_EQ(panel->BrushSlider()->minimum(), s.minimum);
  EXPECT_EQ(panel->BrushSlider()->maximum(), s.maximum);
  EXPECT_EQ(panel->GetBrushSize(), s.value);
  EXPECT_EQ(unit, QString::fromLatin1(s.unit));
}

}  // namespace

TEST_F(SculptingPanel, StartsOnTheVolumeWithPointsAndNothingToActOn) {
  EXPECT_EQ(panel->GetTitle(), "CUT SCAN");
  EXPECT_EQ(panel->windowTitle(), "Show/hide sculptings");
  ASSERT_NE(panel->GetFrame(), nullptr);
  EXPECT_TRUE(panel->GetFrame()->isVisible()) << "floating from the sculpting button";
  // 240 x 750 asked; the frame widens where the captions need it, never narrower.
  EXPECT_EQ(panel->GetFrame()->height(), 750);
  EXPECT_GE(panel->GetFrame()->width(), 240);
  EXPECT_TRUE(frmmainform->ui->sculptingBtn->isChecked());
  ExpectState(panel, {true, false, true, false, false, false, 3, 200, 100, "%"}, Unit());
  for (QWidget* w : {static_cast<QWidget*>(ui().btnReset), static_cast<QWidget*>(ui().btnInvert),
                     static_cast<QWidget*>(ui().btnSculpt), static_cast<QWidget*>(ui().cuttingModeLbl),
                     static_cast<QWidget*>(ui().cuttingModeLine), static_cast<QWidget*>(ui().deselectLbl),
                     static_cast<QWidget*>(ui().deselectLine)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(ui().scanMouseButton->isHidden());
  EXPECT_EQ(ui().btnSculpt->text(), "Delete DICOM/Scans");
}

// Each click in turn, with the state it leaves.
TEST_F(SculptingPanel, TargetAndMarkingChoicesSetTheBrushRangeAndTheCutterToggle) {
  struct Step {
    const char* click;
    PanelState state;
  };
  const Step steps[] = {
      {"btnObjectCutting", {false, true, true, false, false, false, 1, 40, 10, "mm."}},
      {"btnObjectCutting", {true, false, true, false, false, false, 3, 200, 100, "%"}},
      {"btnBrushMode", {true, false, false, true, true, true, 3, 200, 100, "%"}},
      {"btnObjectCutting", {false, true, false, true, true, false, 1, 40, 10, "mm."}},
      {"btnDicomCutting", {true, false, false, true, true, true, 3, 200, 100, "%"}},
      {"btnBrushMode", {true, false, false, false, false, false, 3, 200, 100, "%"}},
      {"btnSculptBySettingPoints", {true, false, true, false, false, false, 3, 200, 100, "%"}},
  };
  ui().btnSculptWithObject->setChecked(true);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.click);
    auto* button = panel->findChild<QAbstractButton*>(QString::fromLatin1(step.click));
    ASSERT_NE(button, nullptr);
    button->click();
    ExpectState(panel, step.state, Unit());
    EXPECT_TRUE(ui().btnSculptWithObject->isChecked()) << "disabling keeps the toggle's state";
    EXPECT_EQ(ui().deselectLbl->isEnabled(), step.state.withObject);
  }
}

// What the 3D view's mouse asks of the panel: the brush on scans applies at the release, and a
// press sculpts with points or the volume brush; without the panel, neither.
TEST_F(SculptingPanel, TheQueriesOfThe3DViewFollowTheTargetAndTheMarking) {
  const struct {
    bool scans, brush;
    bool scanBrush, byClick;
  } cases[] = {{false, false, false, true}, {false, true, false, true}, {true, true, true, false},
               {true, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scans " << c.scans << " brush " << c.brush);
    for (QAbstractButton* choice : {static_cast<QAbstractButton*>(c.scans ? ui().btnObjectCutting : ui().btnDicomCutting),
                                    static_cast<QAbstractButton*>(c.brush ? ui().btnBrushMode : ui().btnSculptBySettingPoints)})
      if (!choice->isChecked()) choice->click();
    ASSERT_EQ(panel->IsBrushMode(), c.brush);
    ASSERT_EQ(panel->IsObjectCutting(), c.scans);
    EXPECT_EQ(frmmainform->IsScanBrushMode(), c.scanBrush);
    EXPECT_EQ(frmmainform->IsSculptingByClick(), c.byClick);
  }
  frmmainform->DeleteSculptingWidget();
  EXPECT_FALSE(frmmainform->IsScanBrushMode());
  EXPECT_FALSE(frmmainform->IsSculptingByClick());
}

TEST_F(SculptingPanel, SetBrushSizeClampsIntoTheTargetsRange) {
  struct Case {
    bool scans;
    int asked, kept;
  };
  const Case cases[] = {{false, 500, 200}, {false, 0, 3}, {false, 57, 57},
                        {true, 0, 1},      {true, 41, 40}, {true, 7, 7}};
  // The main window answers with the panel's size while the panel paints with its brush.
  ui().btnBrushMode->click();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + (c.scans ? " scans" : " volume"));
    if (ui().btnObjectCutting->isChecked() != c.scans) (c.scans ? ui().btnObjectCutting : ui().btnDicomCutting)->click();
    frmmainform->SetBrushSize(c.asked);
    EXPECT_EQ(frmmainform->GetBrushSize(), c.kept);
    EXPECT_EQ(panel->GetBrushSize(), c.kept);
  }
}

// The cursor is a circle as wide as the brush, only for the volume brush; Deselect keeps it.
TEST_F(SculptingPanel, TheVolumeBrushGivesEveryWindowACircleCursorOfTheBrushSize) {
  const QImage picture = TSculptingWidget::BrushCursorPixmap(200).toImage();
  EXPECT_EQ(picture.size(), QSize(202, 202));
  EXPECT_EQ(qAlpha(picture.pixel(101, 101)), 0) << "transparent inside";
  EXPECT_EQ(qAlpha(picture.pixel(201, 201)), 0) << "transparent in the corner";
  EXPECT_GT(qAlpha(picture.pixel(99, 0)), 0) << "the circle touches the top";
  EXPECT_GT(qRed(picture.pixel(99, 0)), 200) << "orange over black at the rim";

  const auto cursorWidth = [](const QWidget* window) {
    return window->testAttribute(Qt::WA_SetCursor) ? window->cursor().pixmap().width() : 0;
  };
  ASSERT_FALSE(Windows().empty());
  EXPECT_EQ(cursorWidth(Windows().front()), 0);
  ui().btnBrushMode->click();
  frmmainform->SetBrushSize(200);
  for (const TPresenterWindow* window : Windows()) EXPECT_EQ(cursorWidth(window), 202);
  frmmainform->SetBrushSize(40);
  EXPECT_EQ(cursorWidth(Windows().front()), 42);
  frmmainform->initSculpting(nullptr, true);
  ui().btnReset->click();
  EXPECT_EQ(cursorWidth(Windows().front()), 42) << "Deselect keeps the brush cursor";
  ui().btnObjectCutting->click();
  for (const TPresenterWindow* window : Windows()) EXPECT_EQ(cursorWidth(window), 0);
}

TEST_F(SculptingPanel, ASelectionEnablesItsActionsAndFinishingOrCancellingGreysThem) {
  const auto enabled = [this] {
    return std::vector<bool>{ui().btnReset->isEnabled(),       ui().btnSculpt->isEnabled(),
                             ui().btnInvert->isEnabled(),      ui().cuttingModeLbl->isEnabled(),
                             ui().cuttingModeLine->isEnabled(), ui().deselectLbl->isEnabled(),
                             ui().deselectLine->isEnabled()};
  };
  const std::vector<bool> all(7, true), none(7, false);
  // A brush stroke on a scan starts without a press on the drawing page.
  frmmainform->initSculpting(nullptr, true);
  EXPECT_EQ(enabled(), all);
  frmmainform->cancelSculpting();
  EXPECT_EQ(enabled(), none);
  frmmainform->initSculpting(nullptr, true);
  // Nothing selected on the volume: finishing only greys the actions.
  const int steps = frmmainform->OpenedUndoSteps();
  frmmainform->finishSculpting();
  EXPECT_EQ(enabled(), none);
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps);
}

TEST_F(SculptingPanel, ClosingForgetsThePanelAndTheNextRequestBuildsAFreshOne) {
  ui().btnObjectCutting->click();
  ui().btnBrushMode->click();
  // The button going up closes the panel.
  frmmainform->ui->sculptingBtn->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmmainform->GetSculptingWidget(), nullptr);
  EXPECT_FALSE(frmmainform->ui->sculptingBtn->isChecked());
  // Another sender's false still builds it.
  frmmainform->showSculptingToolbox(false);
  panel = frmmainform->GetSculptingWidget();
  ASSERT_NE(panel, nullptr);
  ExpectState(panel, {true, false, true, false, false, false, 3, 200, 100, "%"}, Unit());
  frmmainform->showSculptingToolbox(true);
  EXPECT_EQ(frmmainform->GetSculptingWidget(), panel) << "an existing panel stays";
}

TEST_F(SculptingPanel, BadSelectionsAreRefusedWithAMessageAndKept) {
  vltest::MessageRecorder boxes;
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  // An outline of two points on the volume.
  auto* outline = qobject_cast<TPolygon*>(items->AddObject(_SCULPTING_POLYGON, 0));
  ASSERT_NE(outline, nullptr);
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  const double a[2] = {10, 10}, b[2] = {40, 40};
  ASSERT_TRUE(outline->AppendPoint(a, axial));
  ASSERT_TRUE(outline->AppendPoint(b, axial));
  const int steps = frmmainform->OpenedUndoSteps();
  frmmainform->finishSculpting();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].text.indexOf("three points"), -1);
  EXPECT_EQ(items->FindItemOfType(_SCULPTING_POLYGON), outline) << "the outline stays";
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps);

  // The scan target without any scan.
  boxes.Clear();
  ui().btnObjectCutting->click();
  ui().btnBrushMode->click();
  frmmainform->initSculpting(nullptr, true);
  frmmainform->finishSculpting();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "Please import some scan data.");
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), steps);
}
