// The dental wizard walked with Next and Back on the real main window: each step shows its own
// side page in the wizard bar's settings host and none of the others, the panoramic-curve step
// refuses a curve of fewer than two points and leads to the nerve step only for a lower-jaw
// curve; and the commands of the curve and nerve pages (jaw, drawing mode, size, nerve side,
// reset, diameter and slide distance), the undo button's text after an edit.
#include "LayoutSwitchHost.h"

#include "GlobalSettings.h"
#include "TCPRCurve.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TWidget2D.h"
#include "TUndoObject.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>

#include <algorithm>
#include <array>

namespace {

using WizardSteps = vltest::LayoutSwitchTest;

// A lower-jaw (or upper-jaw) curve across the ramp volume's middle slice.
TCPRCurve* MakeArch(bool mandible) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TCPRCurve* curve = items->CreateCPRCurve(mandible ? "Mandible_CPR" : "Maxilla_CPR");
  if (!curve) return nullptr;
  const std::array<int, 3> x{6, 20, 34}, y{30, 8, 30}, z{12, 12, 12};
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), 3);
  items->SetCurrentCPR(curve);
  return curve;
}

// Which of the step pages the settings host shows.
struct Shown {
  bool pano;
  bool curve;
  bool nerves;
};

Shown PagesShown(const Ui_TfrmMainFormClass& ui) {
  const auto inHost = [&ui](QWidget* page) { return page->parentWidget() == ui.pnlSettings && page->isVisible(); };
  return {inHost(ui.selectPanoLbl), inHost(ui.pnlWizardDrawCPR), inHost(ui.pnlWizardDrawNervesOuter)};
}

TEST_F(WizardSteps, NextAndBackWalkTheDentalWizardShowingEachStepsPage) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  manager->SetLayoutType(_WIZARD_DENTAL_VOLUME);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_VOLUME);
  vltest::MessageRecorder boxes;

  struct Step {
    int type;
    const char* stepText;
    Shown pages;
  };
  const Step forward[] = {
      {_WIZARD_DENTAL_PANORAMIC, "Mode: Pano Layer", {true, false, false}},
      {_WIZARD_DENTAL_EDIT_CPR, "Mode: Panoramic curve", {false, true, false}},
      {_WIZARD_DENTAL_NERVE, "Mode: Mark nerves", {false, false, true}},
  };
  for (const Step& step : forward) {
    SCOPED_TRACE(step.type);
    if (step.type == _WIZARD_DENTAL_NERVE) {
      // The curve step needs a curve of two points or more; a lower-jaw one leads to the nerves.
      frmmainform->GetItem3DCollection()->DeleteCurrentCPR(false);
      ASSERT_NE(MakeArch(true), nullptr);
      manager->wizardJaw = 1;
    }
    ui.nextVLBtn->click();
    QApplication::processEvents();
    ASSERT_EQ(manager->currentLayoutType, step.type);
    EXPECT_EQ(ui.wizardExplanationLbl->text(), step.stepText);
    const Shown pages = PagesShown(ui);
    EXPECT_EQ(pages.pano, step.pages.pano);
    EXPECT_EQ(pages.curve, step.pages.curve);
    EXPECT_EQ(pages.nerves, step.pages.nerves);
    EXPECT_TRUE(ui.pnlVLWizardToolbar->isVisible());
  }
  // The nerve step hides its reset button of the right side.
  EXPECT_FALSE(ui.btnRightReset->isVisible());

  // Into the implant layout, its sleeve stage, the finish page.
  ui.nextVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, manager->implantLayoutType);
  EXPECT_FALSE(manager->sleeveStage);
  EXPECT_EQ(PagesShown(ui).nerves, false);
  ui.nextVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, manager->implantLayoutType);
  EXPECT_TRUE(manager->sleeveStage);
  ui.nextVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_FINISH);

  // Back: the finish page to the implant layout, the lower-jaw curve to the nerves, the nerves to
  // the curve.
  struct BackStep {
    int type;
    Shown pages;
  };
  const BackStep backward[] = {
      {manager->implantLayoutType, {false, false, false}},
      {_WIZARD_DENTAL_NERVE, {false, false, true}},
      {_WIZARD_DENTAL_EDIT_CPR, {false, true, false}},
  };
  for (const BackStep& step : backward) {
    SCOPED_TRACE(step.type);
    ui.backVLBtn->click();
    QApplication::processEvents();
    ASSERT_EQ(manager->currentLayoutType, step.type);
    const Shown pages = PagesShown(ui);
    EXPECT_EQ(pages.curve, step.pages.curve);
    EXPECT_EQ(pages.nerves, step.pages.nerves);
  }
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(WizardSteps, CurveStepNeedsTwoPointsAndAnUpperJawSkipsTheNerves) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  manager->SetLayoutType(_WIZARD_DENTAL_EDIT_CPR);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_EDIT_CPR);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  // The step made an empty curve to draw: Next says so and stays.
  ASSERT_NE(items->GetCurrentCPR(), nullptr);
  ASSERT_LT(items->GetCurrentCPR()->GetPointCount(), 2);
  vltest::MessageRecorder boxes;
  ui.nextVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_EDIT_CPR);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Pano warning");
  EXPECT_EQ(boxes.Messages()[0].text, "Please draw Pano first.");

  // An upper-jaw curve goes straight to the implant layout.
  items->DeleteCurrentCPR(false);
  ASSERT_NE(MakeArch(false), nullptr);
  manager->wizardJaw = 0;
  ui.nextVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, manager->implantLayoutType);
  // Back from the implant layout with an upper-jaw curve: the curve step.
  ui.backVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_EDIT_CPR);
  // Back from the curve step drops the curve and returns to the pano layer.
  ui.backVLBtn->click();
  EXPECT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_PANORAMIC);
}

TEST_F(WizardSteps, PagesAreDressedAndWired) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  struct Caption {
    TVLButton* button;
    const char* text;
  };
  const Caption captions[] = {
      {ui.btnMaxilla, "Upper"},          {ui.btnMandible, "Lower"},
      {ui.btnDrawManual, "Manual"},      {ui.btnDrawAuto, "Auto"},
      {ui.btnCPRReset, "Delete"},        {ui.btnPlus, "Zoom in"},
      {ui.btnMinus, "Zoom out"},         {ui.btnRightNerve, "Right Nerve"},
      {ui.btnLeftNerve, "Left Nerve"},   {ui.btnLeftReset, "Delete nerve"},
      {ui.btnRightReset, "Reset Right Nerve"}, {ui.btnAutoMoveToNextNerve, "Move to the next nerve"},
      {ui.btnNerveStep, "Move to the next slide"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Caption& c : captions) {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(c.button->text(), c.text);
      EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
    // A language change puts the form's texts back first; the window's captions follow.
    frmmainform->languageChanged();
  }
  EXPECT_TRUE(ui.btnAutoMoveToNextNerve->styleSheet().endsWith(" padding-left: -10px; margin-left: -10px;"));
  EXPECT_TRUE(ui.btnNerveStep->styleSheet().endsWith(" padding-left: -10px;  margin-left: -10px;"));
  EXPECT_FALSE(ui.btnDrawAuto->isEnabled());
  EXPECT_TRUE(ui.btnRightNerve->isChecked());
  EXPECT_FALSE(ui.btnLeftNerve->isChecked());
  EXPECT_TRUE(ui.btnAutoMoveToNextNerve->isChecked());
  EXPECT_TRUE(ui.btnNerveStep->isChecked());
  EXPECT_TRUE(ui.undoBtn->gradientDisabledCover);
  EXPECT_TRUE(ui.redoBtn->gradientDisabledCover);

  // The slider rows in their hosts, with their ranges and start values.
  ASSERT_NE(frmmainform->nerveDiameterSlider, nullptr);
  ASSERT_NE(frmmainform->nextStepDistanceSlider, nullptr);
  EXPECT_EQ(frmmainform->nerveDiameterSlider->parentWidget(), ui.nerveDiameterPnl);
  EXPECT_EQ(frmmainform->nerveDiameterSlider->labelText(), "Nerves diameter");
  // The diameter always starts at 2 mm.
  EXPECT_DOUBLE_EQ(frmmainform->GetNerveDiameter(), 2.0);
  EXPECT_EQ(frmmainform->nextStepDistanceSlider->parentWidget(), ui.nextStepDstPnl);
  EXPECT_EQ(frmmainform->nextStepDistanceSlider->labelText(), "Slide distance");
  EXPECT_EQ(frmmainform->nextStepDistanceSlider->minimum(), -10);
  EXPECT_EQ(frmmainform->nextStepDistanceSlider->maximum(), 10);
  // The slide distance starts at the user's last one, 3 the first time.
  EXPECT_EQ(frmmainform->GetNextNerveStepDst(),
            ReadSettingInt(TVLSettingsSlider::SettingsGroupOf("Slide distance"), "value", 3));

  // The diameter is kept between 1 and 5 mm.
  const std::pair<double, double> diameters[] = {{0.3, 1.0}, {7.0, 5.0}, {2.5, 2.5}};
  for (const auto& [typed, kept] : diameters) {
    frmmainform->SetNerveDiameter(typed);
    EXPECT_DOUBLE_EQ(frmmainform->GetNerveDiameter(), kept) << typed;
  }
}

TEST_F(WizardSteps, JawButtonsNameTheCurveAndManualDrawingNeedsAJaw) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  vltest::MessageRecorder boxes;
  // No curve: said, nothing else.
  ui.btnMandible->click();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "CRP curve not found!");
  boxes.Clear();

  ASSERT_NE(MakeArch(false), nullptr);
  ui.btnMandible->setChecked(false);
  // Manual drawing without a jaw is refused.
  ui.btnDrawManual->click();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Selection error");
  EXPECT_EQ(boxes.Messages()[0].text, "Please select mandible or maxilla before drawing the curve!");
  boxes.Clear();

  // In manual mode a jaw only names the curve and unchecks the other jaw.
  struct Case {
    TVLButton* button;
    const char* name;
    int jaw;
    int wizardJaw;
  } const cases[] = {{ui.btnMandible, "Mandible_CPR", 1, 1}, {ui.btnMaxilla, "Maxilla_CPR", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.button->click();
    TCPRCurve* curve = items->GetCurrentCPR();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetName(), c.name);
    EXPECT_EQ(curve->GetJaw(), c.jaw);
    EXPECT_EQ(manager->wizardJaw, c.wizardJaw);
    EXPECT_TRUE(c.button->isChecked());
    EXPECT_FALSE((c.button == ui.btnMandible ? ui.btnMaxilla : ui.btnMandible)->isChecked());
  }
  // Manual with the upper jaw: a new empty upper-jaw curve, drawn by clicks.
  ui.btnDrawManual->click();
  TCPRCurve* drawn = items->GetCurrentCPR();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->GetName(), "Maxilla_CPR");
  EXPECT_EQ(drawn->GetPointCount(), 0);
  EXPECT_EQ(items->GetMode(), TItem3DCollection::kModeCPRCurve);
  EXPECT_TRUE(frmmainform->IsJawChosen());
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(WizardSteps, ZoomButtonsChangeThePanoramaHeightWithinTheVolume) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  TCPRCurve* curve = MakeArch(true);
  ASSERT_NE(curve, nullptr);
  // The height stays between a quarter of the volume's height and all of it.
  curve->SetCPRHeight(1e6);
  const double top = curve->GetCPRHeight();
  ASSERT_GT(top, 0.0);
  ui.btnPlus->click();  // "Zoom in": 10 mm lower
  const double lowered = curve->GetCPRHeight();
  EXPECT_DOUBLE_EQ(lowered, std::max(top - 10.0, top / 4.0));
  for (int i = 0; i < 5; ++i) ui.btnPlus->click();
  EXPECT_DOUBLE_EQ(curve->GetCPRHeight(), std::max(top - 60.0, top / 4.0));
  ui.btnMinus->click();  // "Zoom out": 10 mm higher
  EXPECT_DOUBLE_EQ(curve->GetCPRHeight(), std::min(std::max(top - 60.0, top / 4.0) + 10.0, top));
}

TEST_F(WizardSteps, NerveSidesDiameterSlideDistanceAndReset) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ui.btnLeftNerve->click();
  EXPECT_TRUE(ui.btnLeftNerve->isChecked());
  EXPECT_FALSE(ui.btnRightNerve->isChecked());
  TObject3D* left = items->FindItemOfKind(_NERVE, _LEFT_NERVE);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(items->GetActiveItem(), left);
  // The other side: the left nerve without points goes, the right one is made.
  ui.btnRightNerve->click();
  EXPECT_EQ(items->FindItemOfKind(_NERVE, _LEFT_NERVE), nullptr);
  TObject3D* right = items->FindItemOfKind(_NERVE, _RIGHT_NERVE);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(ui.btnRightNerve->isChecked());
  EXPECT_FALSE(ui.btnLeftNerve->isChecked());

  // The rows drive every nerve.
  auto* nerve = dynamic_cast<TNerve*>(right);
  ASSERT_NE(nerve, nullptr);
  frmmainform->nextStepDistanceSlider->setValue(5);
  EXPECT_DOUBLE_EQ(nerve->GetStepDistance(), 5.0);
  EXPECT_EQ(frmmainform->GetNerveStepDistance(), 5);
  EXPECT_TRUE(frmmainform->IsAutoAdvanceOn());
  ui.btnNerveStep->click();
  EXPECT_FALSE(frmmainform->IsAutoAdvanceOn());

  // Reset asks first; a refusal keeps the nerve, a yes makes a new one of that side.
  QStringList questions;
  bool agree = false;
  const vltest::DialogAnswer answer([&](QDialog& dialog) {
    if (auto* question = dialog.findChild<QLabel*>("label")) questions << question->text();
    auto* button = dialog.findChild<QAbstractButton*>(agree ? "okButton" : "cancelButton");
    if (button) button->click();
    return dialog.result();
  });
  ui.btnRightReset->click();
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0], "Do you want to cancel the right nerve?");
  EXPECT_EQ(items->FindItemOfKind(_NERVE, _RIGHT_NERVE), right);
  agree = true;
  ui.btnLeftReset->click();
  TObject3D* fresh = items->FindItemOfKind(_NERVE, _RIGHT_NERVE);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(items->GetActiveItem(), fresh);
}

// "Move to the next nerve": a press on the other half of the panorama than the nerve being
// traced hands the tracing to that half's nerve (the patient's left shows on the right); with the
// button up, or on the traced nerve's own half, it stays.
TEST_F(WizardSteps, PressOnTheOtherHalfOfThePanoramaSwitchesTheTracedNerve) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  ASSERT_NE(MakeArch(true), nullptr);
  manager->SetLayoutType(_WIZARD_DENTAL_NERVE);
  ASSERT_EQ(manager->currentLayoutType, _WIZARD_DENTAL_NERVE);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_TRUE(ui.btnRightNerve->isChecked());
  ASSERT_NE(items->FindItemOfKind(_NERVE, _RIGHT_NERVE), nullptr);
  TPresenterWindow* panorama = manager->GetPresenterWindow(CPR, false);
  ASSERT_NE(panorama, nullptr);
  TWidget2D* view = panorama->GetWidget2D();
  ASSERT_NE(view, nullptr);
  const double middle[2] = {view->GetProvider()->GetWidth() / 2.0, 0};
  double screen[2];
  view->GetPresenter()->ImageToScreen(middle, screen);
  const auto pressAt = [&](double x) {
    const QPointF at(x, view->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    QApplication::processEvents();
  };
  struct Case {
    bool follow;
    double x;
    bool leftChecked;
  } const cases[] = {{true, screen[0] - 20, false}, {false, screen[0] + 20, false}, {true, screen[0] + 20, true},
                     {true, screen[0] + 30, true},  {true, screen[0] - 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ui.btnAutoMoveToNextNerve->setChecked(c.follow);
    pressAt(c.x);
    EXPECT_EQ(ui.btnLeftNerve->isChecked(), c.leftChecked);
    EXPECT_EQ(ui.btnRightNerve->isChecked(), !c.leftChecked);
    TObject3D* active = items->GetActiveItem();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetSubType(), c.leftChecked ? _LEFT_NERVE : _RIGHT_NERVE);
  }
}

// An undoable edit names itself on the undo button; undone, it moves to redo.
TEST_F(WizardSteps, UndoButtonNamesTheStepItWouldUndo) {
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  frmmainform->ClearUndoStack();
  EXPECT_FALSE(ui.undoBtn->isEnabled());
  EXPECT_EQ(ui.undoBtn->toolTip(), "Nothing to Undo");
  EXPECT_EQ(ui.redoBtn->toolTip(), "Nothing to Redo");
  TCPRCurve* curve = MakeArch(true);
  ASSERT_NE(curve, nullptr);
  const int step = frmmainform->StartUndoOperation(curve, "Move CPR Point", 0);
  frmmainform->EndUndoOperation(step, 0);
  EXPECT_TRUE(ui.undoBtn->isEnabled());
  EXPECT_EQ(ui.undoBtn->toolTip(), "Undo Move CPR Point");
  ui.undoBtn->click();
  EXPECT_FALSE(ui.undoBtn->isEnabled());
  EXPECT_TRUE(ui.redoBtn->isEnabled());
  EXPECT_EQ(ui.redoBtn->toolTip(), "Redo Move CPR Point");
}

}  // namespace
