// The main window's side of the 3D planning items: the planning toolbar and the services the 3D
// item collection and its items ask of the window.

#include "TfrmMainForm.h"

#include "TCPRCurve.h"
#include "TImplant.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TSimpleLogger.h"
#include "Ui_TfrmMainFormClass.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QActionGroup>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// One of a pair of page buttons goes down and the other up, without their signals.
void CheckFirstOfPair(QAbstractButton* down, QAbstractButton* up) {
  for (QAbstractButton* button : {down, up}) {
    const QSignalBlocker quiet(button);
    button->setChecked(button == down);
  }
}

}  // namespace

void TfrmMainForm::BuildPlanToolbar() {
  planBar_ = addToolBar(tr("Plan"));
  planBar_->setObjectName("planToolbar");

  // The panoramic curve and the implants ask which jaw is planned.
  auto* jaws = new QActionGroup(planBar_);
  jaws->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  upperJawAction_ = planBar_->addAction(tr("Upper Jaw"));
  lowerJawAction_ = planBar_->addAction(tr("Lower Jaw"));
  for (QAction* action : {upperJawAction_, lowerJawAction_}) {
    action->setCheckable(true);
    jaws->addAction(action);
    connect(action, &QAction::toggled, this, [this, action](bool on) {
      if (!on) return;
      MirrorJawOnCurvePage(action == lowerJawAction_);
      JawChosenWhileDrawingCurve();
    });
  }
  planBar_->addSeparator();
  curveAction_ = planBar_->addAction(tr("Panoramic Curve"));
  curveAction_->setCheckable(true);
  connect(curveAction_, &QAction::toggled, this, [this](bool on) { StartPanoramicCurveTool(on); });

  auto* tools = new QActionGroup(planBar_);
  tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  nerveAction_ = planBar_->addAction(tr("Nerve"));
  implantAction_ = planBar_->addAction(tr("Implant"));
  pinAction_ = planBar_->addAction(tr("Fixation Pin"));
  for (QAction* action : {nerveAction_, implantAction_, pinAction_}) {
    action->setCheckable(true);
    tools->addAction(action);
    connect(action, &QAction::toggled, this, [this, action](bool on) { StartPlanTool(action, on); });
  }
  // The nerve tool draws the canal of the side chosen here, as the nerve page's side buttons do.
  auto* sides = new QMenu(planBar_);
  auto* sideGroup = new QActionGroup(sides);
  rightNerveAction_ = sides->addAction(tr("Right Nerve"));
  leftNerveAction_ = sides->addAction(tr("Left Nerve"));
  for (QAction* side : {rightNerveAction_, leftNerveAction_}) {
    side->setCheckable(true);
    sideGroup->addAction(side);
    connect(side, &QAction::triggered, this, [this, side] { NerveSideChosenOnToolbar(side == rightNerveAction_); });
  }
  rightNerveAction_->setChecked(true);
  nerveAction_->setMenu(sides);
  // The button's arrow opens the sides; the button itself stays the tool's switch.
  if (auto* button = qobject_cast<QToolButton*>(planBar_->widgetForAction(nerveAction_)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  toothAction_ = planBar_->addAction(tr("Tooth Library"));
  connect(toothAction_, &QAction::triggered, this, [this] {
    for (QAction* action : {nerveAction_, implantAction_, pinAction_}) action->setChecked(false);
    tItem3DCollection->ShowToothSelectionDialog();
  });
}

QAction* TfrmMainForm::GetPlanAction(const QString& text) const {
  for (QAction* action :
       {upperJawAction_, lowerJawAction_, curveAction_, nerveAction_, implantAction_, pinAction_, toothAction_})
    if (action && action->text() == text) return action;
  return nullptr;
}

void TfrmMainForm::StartPanoramicCurveTool(bool on) {
  if (!on) {
    if (tItem3DCollection->GetMode() == TItem3DCollection::kModeCPRCurve) {
      ClearItem3DCollectionMode();
      tItem3DCollection->SetMode(0);
    }
    return;
  }
  tItem2DCollection->ClearMode();
  for (QAction* action : {distanceAction_, angleAction_, spacerAction_, spacerAngleAction_,
                          nerveAction_, implantAction_, pinAction_})
    action->setChecked(false);
  ClearItem3DCollectionMode();
  // The curve's points go into the slices; each point re-samples the panorama.
  tItem3DCollection->CreateCPRCurve(IsLowerJawButtonOn() ? "Mandible_CPR" : "Maxilla_CPR");
  tItem3DCollection->SetMode(TItem3DCollection::kModeCPRCurve);
  // The curve page shows the same tool: drawing by hand.
  if (HasGeneratedForm() && ui->btnDrawManual && ui->btnDrawAuto) CheckFirstOfPair(ui->btnDrawManual, ui->btnDrawAuto);
  // Points are taken only once a jaw is chosen: say so before the first click is refused.
  if (!IsJawChosen() && status_)
    status_->setText(QCoreApplication::translate("TCPRCurve", "Please select Upper/Lower jaw"));
}

// The curve tool pressed before a jaw made a curve of no jaw the user chose: a curve without
// points yet starts again for the jaw chosen now (its name and implant direction follow the jaw).
void TfrmMainForm::JawChosenWhileDrawingCurve() {
  if (!curveAction_ || !curveAction_->isChecked() || !tItem3DCollection) return;
  TCPRCurve* curve = tItem3DCollection->GetCurrentCPR();
  if (curve && curve->IsDrawing() && curve->GetPointCount() == 0) StartPanoramicCurveTool(true);
}

void TfrmMainForm::StartPlanTool(QAction* action, bool on) {
  const int mode = action == nerveAction_     ? TItem3DCollection::kModeNerve
                   : action == implantAction_ ? TItem3DCollection::kModeImplant
                                              : TItem3DCollection::kModePin;
  if (!on) {
    if (planToolFinishing_) return;
    if (tItem3DCollection->GetMode() == mode) {
      ClearItem3DCollectionMode();
      tItem3DCollection->SetMode(0);
    }
    ShowPlacementHint();
    return;
  }
  // A 2D tool in progress would take the presses first.
  tItem2DCollection->ClearMode();
  for (QAction* other :
       {distanceAction_, angleAction_, spacerAction_, spacerAngleAction_, curveAction_})
    other->setChecked(false);
  ClearItem3DCollectionMode();
  tItem3DCollection->SetMode(mode);
  if (mode != TItem3DCollection::kModeNerve) {
    ArmPlacement(mode);
    return;
  }
  // The chosen side's nerve is drawn on (or started), with the nerve page's diameter.
  if (HasGeneratedForm() && ui->btnRightNerve && ui->btnLeftNerve) ChooseNerveSide(IsNerveSideRight());
}

// ---- the toolbar's jaw and nerve side follow the curve and nerve pages, and back ----------------

void TfrmMainForm::MirrorJawOnCurvePage(bool mandible) {
  if (tLayoutManager) tLayoutManager->wizardJaw = mandible ? 1 : 0;
  if (!HasGeneratedForm() || !ui->btnMandible || !ui->btnMaxilla) return;
  if (mandible)
    CheckFirstOfPair(ui->btnMandible, ui->btnMaxilla);
  else
    CheckFirstOfPair(ui->btnMaxilla, ui->btnMandible);
}

void TfrmMainForm::MirrorJawOnPlanToolbar(bool mandible) {
  for (QAction* action : {lowerJawAction_, upperJawAction_}) {
    if (!action) continue;
    const QSignalBlocker quiet(action);
    action->setChecked(mandible == (action == lowerJawAction_));
  }
}

bool TfrmMainForm::IsNerveSideRight() const {
  if (HasGeneratedForm() && ui->btnLeftNerve && ui->btnLeftNerve->isChecked()) return false;
  return !(leftNerveAction_ && leftNerveAction_->isChecked());
}

void TfrmMainForm::NerveSideChosenOnToolbar(bool right) {
  if (HasGeneratedForm() && ui->btnRightNerve && ui->btnLeftNerve) {
    if (right)
      CheckFirstOfPair(ui->btnRightNerve, ui->btnLeftNerve);
    else
      CheckFirstOfPair(ui->btnLeftNerve, ui->btnRightNerve);
  }
  if (nerveAction_ && nerveAction_->isChecked() && HasGeneratedForm()) ChooseNerveSide(right);
}

void TfrmMainForm::MirrorNerveSideOnPlanToolbar(bool right) {
  for (QAction* action : {rightNerveAction_, leftNerveAction_}) {
    if (!action) continue;
    const QSignalBlocker quiet(action);
    action->setChecked(right == (action == rightNerveAction_));
  }
}

// A placement ended: its tool's button goes up.  The collection is still inside the press that
// placed the object, so its mode is cleared once that press has been handled.
void TfrmMainForm::ResetToolState() {
  planToolFinishing_ = true;
  for (QAction* action : {implantAction_, pinAction_})
    if (action) action->setChecked(false);
  planToolFinishing_ = false;
  QTimer::singleShot(0, this, [this] {
    if (!tItem3DCollection) return;
    const int mode = tItem3DCollection->GetMode();
    if (mode == TItem3DCollection::kModeImplant || mode == TItem3DCollection::kModePin)
      tItem3DCollection->SetMode(0);
  });
}

// Leaving a creation mode: incomplete items go, items still being drawn are finished.
void TfrmMainForm::ClearItem3DCollectionMode() {
  if (tItem3DCollection) tItem3DCollection->ClearMode();
}

bool TfrmMainForm::IsJawChosen() {
  return (upperJawAction_ && upperJawAction_->isChecked()) ||
         (lowerJawAction_ && lowerJawAction_->isChecked()) ||
         (HasGeneratedForm() && ((ui->btnMaxilla && ui->btnMaxilla->isChecked()) ||
                                 (ui->btnMandible && ui->btnMandible->isChecked())));
}

// The planning toolbar's lower jaw, or the curve step's Mandible button.
bool TfrmMainForm::IsLowerJawButtonOn() {
  return (lowerJawAction_ && lowerJawAction_->isChecked()) ||
         (HasGeneratedForm() && ui->btnMandible && ui->btnMandible->isChecked());
}


void TfrmMainForm::CancelCPRCurve() {
  if (!tItem3DCollection) return;
  TCPRCurve* curve = tItem3DCollection->GetCurrentCPR();
  if (curve && curve->IsDrawing()) {
    // The panorama forgets the dropped curve's samples before the curve goes.
    curve->DetachFromProvider();
    tItem3DCollection->DeleteItemByPointer(curve);
    // Starting the curve put the previous one away: it is the current one again.
    if (auto* previous = dynamic_cast<TCPRCurve*>(tItem3DCollection->FindItemOfType(_CPR_CURVE)))
      tItem3DCollection->SetCurrentCPR(previous);
  }
  // Releasing the tool ends the creation mode; nothing is left being drawn to finish.
  if (curveAction_) curveAction_->setChecked(false);
  RefreshVisibleWindows();
}
