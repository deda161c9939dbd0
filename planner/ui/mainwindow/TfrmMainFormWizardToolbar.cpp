// TfrmMainForm: the wizard bar's undo and redo buttons and the side pages of the panoramic-curve
// and nerve steps.  PrepareWizardToolbarPanels gives the form's buttons their icons, captions
// and states, puts the two slider rows into their hosts and connects everything; the slots below
// are the commands of the two pages (jaw, drawing mode, delete and size of the panoramic curve;
// side, reset, diameter and slide distance of the nerves).
#include "TfrmMainForm.h"

#include "ErrorReporting.h"
#include "MessageBoxes.h"
#include "MessageSink.h"
#include "TCPRCurve.h"
#include "TCPRShapeFile.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TNerve.h"
#include "TNerveDeleteDlg.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TWidget2D.h"
#include "Ui_TfrmMainFormClass.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace {

// The nerve diameter row shows millimetres with two decimals: its positions are hundredths.
// (The row's decimal mode, once it has one, keeps these positions: value x 10^2.)
constexpr double kDiameterScale = 100.0;
constexpr double kMinNerveDiameter = 1.0;
constexpr double kMaxNerveDiameter = 5.0;
constexpr double kDefaultNerveDiameter = 3.0;
constexpr double kStartNerveDiameter = 2.0;
constexpr int kDefaultSlideDistance = 2;
constexpr int kFirstSlideDistance = 3;
constexpr double kPanoramaHeightStep = 10.0;

struct PageButton {
  TVLButton* Ui_TfrmMainFormClass::*button;
  const char* icon;  // below the kit folder
  const char* caption;
};

// The captions the main window gives the buttons of the two pages, with their icons.
const PageButton kPageButtons[] = {
    {&Ui_TfrmMainFormClass::btnMaxilla, "18px/upperjaw18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Upper")},
    {&Ui_TfrmMainFormClass::btnMandible, "18px/lowerjaw18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Lower")},
    {&Ui_TfrmMainFormClass::btnDrawManual, "18px/manual-18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Manual")},
    {&Ui_TfrmMainFormClass::btnDrawAuto, "18px/automatic-18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Auto")},
    {&Ui_TfrmMainFormClass::btnCPRReset, "18px/clear18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Delete")},
    {&Ui_TfrmMainFormClass::btnPlus, "18px/plus18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Zoom in")},
    {&Ui_TfrmMainFormClass::btnMinus, "18px/minus18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Zoom out")},
    {&Ui_TfrmMainFormClass::btnRightNerve, "rightnerve18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Right Nerve")},
    {&Ui_TfrmMainFormClass::btnLeftNerve, "leftnerve18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Left Nerve")},
    {&Ui_TfrmMainFormClass::btnLeftReset, "18px/clear18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Delete nerve")},
    {&Ui_TfrmMainFormClass::btnRightReset, "18px/clear18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Reset Right Nerve")},
    {&Ui_TfrmMainFormClass::btnAutoMoveToNextNerve, "drawnerve18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Move to the next nerve")},
    {&Ui_TfrmMainFormClass::btnNerveStep, "drawnerve18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Move to the next slide")},
};

void SetCheckedQuietly(QAbstractButton* button, bool checked) {
  if (!button) return;
  const bool blocked = button->blockSignals(true);
  button->setChecked(checked);
  button->blockSignals(blocked);
}

bool IsChecked(const QAbstractButton* button) { return button && button->isChecked(); }

// The row is made without its caption: a row stores every value it is given under its caption,
// and the first values must not replace the one the user left.
TVLSettingsSlider* AddSliderRow(QWidget* host) {
  if (!host) return nullptr;
  auto* row = new TVLSettingsSlider(host);
  if (QLayout* layout = host->layout()) layout->addWidget(row);
  return row;
}

}  // namespace

void TfrmMainForm::PrepareWizardToolbarPanels() {
  if (!HasGeneratedForm() || !ui->btnMaxilla) return;
  // Undo and redo: the icon, the veiled look while there is nothing to undo, on top of their row.
  for (TVLButton* button : {ui->undoBtn, ui->redoBtn}) {
    button->SetIcon(button == ui->undoBtn ? QStringLiteral("undo.png") : QStringLiteral("redo.png"), false);
    button->gradientDisabledCover = true;
    button->raise();
    button->ApplyStyle();
  }
  connect(ui->undoBtn, &QAbstractButton::clicked, this, &TfrmMainForm::undoBtnClicked, Qt::UniqueConnection);
  connect(ui->redoBtn, &QAbstractButton::clicked, this, &TfrmMainForm::redoBtnClicked, Qt::UniqueConnection);

  // The two pages' buttons: icon, caption beside it, the kit look.
  for (const PageButton& entry : kPageButtons) {
    TVLButton* button = ui->*entry.button;
    if (!button) continue;
    button->SetIcon(QString::fromLatin1(entry.icon), true);
  }
  RetranslateWizardToolbarPanels();
  for (const PageButton& entry : kPageButtons)
    if (TVLButton* button = ui->*entry.button) button->ApplyStyle();
  // Appended after the kit style, which would replace them.
  ui->btnAutoMoveToNextNerve->setStyleSheet(ui->btnAutoMoveToNextNerve->styleSheet() +
                                            QStringLiteral(" padding-left: -10px; margin-left: -10px;"));
  ui->btnNerveStep->setStyleSheet(ui->btnNerveStep->styleSheet() +
                                  QStringLiteral(" padding-left: -10px;  margin-left: -10px;"));

  // States.
  ui->btnDrawAuto->setEnabled(false);
  ui->btnRightNerve->setCheckable(true);
  ui->btnRightNerve->setChecked(true);
  ui->btnLeftNerve->setCheckable(true);
  ui->btnLeftNerve->setChecked(false);
  ui->btnAutoMoveToNextNerve->setCheckable(true);
  ui->btnAutoMoveToNextNerve->setChecked(true);
  ui->btnNerveStep->setCheckable(true);
  ui->btnNerveStep->setChecked(true);

  // The curve page.
  for (TVLButton* button : {ui->btnMaxilla, ui->btnMandible, ui->btnDrawManual, ui->btnDrawAuto, ui->btnCPRReset})
    connect(button, &QAbstractButton::clicked, this, [this](bool) { WizardCPRShapeClick(); });
  connect(ui->btnDrawManual, &TButton::rightButtonSignal, this, &TfrmMainForm::WizardDrawManualButtonRightClick);
  for (TVLButton* button : {ui->btnPlus, ui->btnMinus})
    connect(button, &QAbstractButton::clicked, this, [this](bool) { WizardCPRHeightClick(); });

  // The nerve page.
  connect(ui->btnRightNerve, &QAbstractButton::clicked, this, &TfrmMainForm::WizardRightNerveClick);
  connect(ui->btnLeftNerve, &QAbstractButton::clicked, this, &TfrmMainForm::WizardLeftNerveClick);
  connect(ui->btnLeftReset, &QAbstractButton::clicked, this, &TfrmMainForm::ResetNerve);
  connect(ui->btnRightReset, &QAbstractButton::clicked, this, &TfrmMainForm::ResetNerve);
  connect(ui->btnAutoMoveToNextNerve, &QAbstractButton::clicked, this, &TfrmMainForm::WizardAutoMoveToNextNerveClick);

  // "Nerves diameter": 1 to 5 mm, single steps of 0.5.  The value set before the connection
  // exists reaches no slot; the row starts at 2 mm below.  In decimal mode the positions (and so
  // valueChanged) are hundredths of a millimetre.
  nerveDiameterSlider = AddSliderRow(ui->nerveDiameterPnl);
  if (nerveDiameterSlider) {
    nerveDiameterSlider->setDoubleMode(true);
    nerveDiameterSlider->setDecimals(2);
    nerveDiameterSlider->setMinimum(kMinNerveDiameter);
    nerveDiameterSlider->setMaximum(kMaxNerveDiameter);
    nerveDiameterSlider->setValue(kDefaultNerveDiameter);
    nerveDiameterSlider->setPageStep(1);
    nerveDiameterSlider->setSingleStep(0.5);
    nerveDiameterSlider->setLabel(tr("mm"));
    connect(nerveDiameterSlider, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::defineNerveDiameterChanged);
  }
  // "Slide distance": -10 to 10 mm, page steps of 2.
  nextStepDistanceSlider = AddSliderRow(ui->nextStepDstPnl);
  if (nextStepDistanceSlider) {
    nextStepDistanceSlider->setMinimum(-10);
    nextStepDistanceSlider->setMaximum(10);
    nextStepDistanceSlider->setPageStep(1);
    nextStepDistanceSlider->setValue(kDefaultSlideDistance);
    nextStepDistanceSlider->setPageStep(2);
    nextStepDistanceSlider->setSingleStep(1);
    nextStepDistanceSlider->setLabel(tr("mm"));
    connect(nextStepDistanceSlider, &TVLSettingsSlider::valueChanged, this, &TfrmMainForm::defineNextStepDstChanged);
  }
  // The start values, without calling the slots: the user's last slide distance (3 the first
  // time); the nerve diameter always starts at 2 mm.
  RetranslateWizardToolbarPanels();
  if (nextStepDistanceSlider) nextStepDistanceSlider->loadStoredValue(kFirstSlideDistance);
  if (nerveDiameterSlider) {
    nerveDiameterSlider->loadStoredValue(kStartNerveDiameter);
    nerveDiameterSlider->setValueSilently(kStartNerveDiameter);
  }
  UpdateUndoInformation(nullptr);
}

void TfrmMainForm::RetranslateWizardToolbarPanels() {
  if (!HasGeneratedForm() || !ui->btnMaxilla) return;
  for (const PageButton& entry : kPageButtons)
    if (TVLButton* button = ui->*entry.button) button->SetText(tr(entry.caption), Qt::ToolButtonTextBesideIcon);
  if (nerveDiameterSlider) nerveDiameterSlider->SetLabelText(tr("Nerves diameter"));
  if (nextStepDistanceSlider) nextStepDistanceSlider->SetLabelText(tr("Slide distance"));
}

// ---- the panoramic-curve page ------------------------------------------------------------------

void TfrmMainForm::WizardCPRShapeClick() { CPRShapeButtonClicked(sender()); }

void TfrmMainForm::WizardCPRHeightClick() { CPRHeightButtonClicked(sender()); }

namespace {

// The cursor cross gives way to the dental panoramic frame while a curve is made.
void SwitchToDentalFrame(TControl3DCollection* controls) {
  if (!controls) return;
  if (TControl3D* cross = controls->GetControl(_CURSOR_CROSS)) cross->SetEnabled(0);
  if (TControl3D* frame = controls->GetControl(_DENTAL_CONTROL)) frame->SetEnabled(1);
}

// The current curve goes, and no other becomes current.
void DeleteCurrentCurve(TItem3DCollection* items) {
  if (items && items->GetCurrentCPR()) items->DeleteCurrentCPR(false);
}

}  // namespace

void TfrmMainForm::CPRShapeButtonClicked(QObject* button) {
  if (!HasGeneratedForm() || !tItem3DCollection) return;
  TItem3DCollection* items = tItem3DCollection.get();
  TCPRCurve* curve = items->GetCurrentCPR();
  if (!curve) {
    GlobalLog("CRP curve not found!");
    ShowInformationMessage(tr("CRP curve not found!"));
    return;
  }
  const bool jawButton = button == ui->btnMaxilla || button == ui->btnMandible;
  if (jawButton) {
    const bool mandible = button == ui->btnMandible;
    if (tLayoutManager) tLayoutManager->wizardJaw = mandible ? 1 : 0;
    curve->SetName(mandible ? QStringLiteral("Mandible_CPR") : QStringLiteral("Maxilla_CPR"));
    curve->SetJaw(mandible ? 1 : -1);
    // The jaw buttons are in no group: the chosen one stays down, the other comes up.
    SetCheckedQuietly(mandible ? ui->btnMandible : ui->btnMaxilla, true);
    SetCheckedQuietly(mandible ? ui->btnMaxilla : ui->btnMandible, false);
    MirrorJawOnPlanToolbar(mandible);
    if (!IsChecked(ui->btnDrawManual)) {
      LoadJawShapeTemplate(mandible ? QStringLiteral("mandible") : QStringLiteral("maxilla"));
      SetCheckedQuietly(ui->btnDrawAuto, true);
    }
    RedrawAllViews();
    return;
  }
  if (button == ui->btnDrawAuto) {
    if (IsChecked(ui->btnMaxilla)) LoadJawShapeTemplate(QStringLiteral("maxilla"));
    if (IsChecked(ui->btnMandible)) LoadJawShapeTemplate(QStringLiteral("mandible"));
    return;
  }
  if (button != ui->btnDrawManual && button != ui->btnCPRReset) return;
  if (button == ui->btnDrawManual && !IsChecked(ui->btnMaxilla) && !IsChecked(ui->btnMandible)) {
    vl::MessageRequest request;
    request.kind = vl::MessageKind::Information;
    request.parent = this;
    request.title = tr("Selection error");
    request.text = tr("Please select mandible or maxilla before drawing the curve!");
    vl::ShowMessage(request);
    return;
  }
  // A new empty curve of the chosen jaw, drawn by clicks.
  DeleteCurrentCurve(items);
  SwitchToDentalFrame(GetControl3DCollection());
  const bool mandible = IsChecked(ui->btnMandible);
  if (TCPRCurve* fresh = items->CreateCPRCurve(mandible ? QStringLiteral("Mandible_CPR") : QStringLiteral("Maxilla_CPR")))
    fresh->SetJaw(mandible ? 1 : -1);
  items->SetMode(TItem3DCollection::kModeCPRCurve);
  // The planning toolbar's curve tool shows as pressed: releasing it ends the drawing.
  if (curveAction_) {
    const QSignalBlocker quiet(curveAction_);
    curveAction_->setChecked(true);
  }
  if (tLayoutManager)
    if (TPresenterWindow* panorama = tLayoutManager->GetPresenterWindow(CPR, false)) panorama->RefreshViews();
  EnableCPShapeIndicator(0);
  RedrawAllViews();
}

void TfrmMainForm::LoadJawShapeTemplate(const QString& jaw) {
  const bool maxilla = jaw == QLatin1String("maxilla");
  if (!maxilla && jaw != QLatin1String("mandible")) return;
  if (!tItem3DCollection) return;
  const QString path = PlannerDataFolder() + QStringLiteral("3D_Templates") +
                       (maxilla ? QStringLiteral("/Maxilla.xml") : QStringLiteral("/Mandible.xml"));
  // The template is looked at before the current curve goes: a missing or unreadable one is
  // reported and the curve the user has stays.
  if (!QFileInfo(path).isFile()) {
    LoadCPRShapeData(path);
    return;
  }
  TCPRShapeFile shape;
  QString error;
  if (!shape.Read(path, &error)) {
    CatchException(error);
    return;
  }
  DeleteCurrentCurve(tItem3DCollection.get());
  SwitchToDentalFrame(GetControl3DCollection());
  LoadCPRShapeData(path);
  if (TCPRCurve* curve = tItem3DCollection->GetCurrentCPR()) {
    curve->SetName(maxilla ? QStringLiteral("Maxilla_CPR") : QStringLiteral("Mandible_CPR"));
    curve->SetJaw(maxilla ? -1 : 1);
  }
  RedrawAllViews();
}

void TfrmMainForm::CPRHeightButtonClicked(QObject* button) {
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!curve || !HasGeneratedForm()) return;
  // "Zoom in" makes the panorama lower, so the anatomy fills more of the view.
  const double step = button == ui->btnPlus ? -kPanoramaHeightStep : kPanoramaHeightStep;
  curve->SetCPRHeight(curve->GetCPRHeight() + step);
  curve->RebuildCurve(0);
  RedrawAllViews();
}

void TfrmMainForm::WizardDrawManualButtonRightClick() {
  QMenu menu(this);
  menu.addAction(tr("Save Pano as Maxilla Template"), this, &TfrmMainForm::saveCPRasMaxillaTemplateSlot);
  menu.addAction(tr("Save Pano as Mandible Template"), this, &TfrmMainForm::saveCPRasMandibleTemplateSlot);
  menu.exec(QCursor::pos());
}

// ---- the nerve page ------------------------------------------------------------------------------

void TfrmMainForm::WizardRightNerveClick(bool /*checked*/) { ChooseNerveSide(true); }

void TfrmMainForm::WizardLeftNerveClick(bool /*checked*/) { ChooseNerveSide(false); }

void TfrmMainForm::ChooseNerveSide(bool right) {
  if (!HasGeneratedForm() || !tItem3DCollection) return;
  TItem3DCollection* items = tItem3DCollection.get();
  SetCheckedQuietly(right ? ui->btnRightNerve : ui->btnLeftNerve, true);
  SetCheckedQuietly(right ? ui->btnLeftNerve : ui->btnRightNerve, false);
  MirrorNerveSideOnPlanToolbar(right);
  const int side = right ? _RIGHT_NERVE : _LEFT_NERVE;
  const int other = right ? _LEFT_NERVE : _RIGHT_NERVE;
  if (TObject3D* finished = items->FindItemOfKind(_NERVE, other)) {
    finished->FinishDrawing();
    if (finished->GetPointCount() < 2) items->DeleteItemByPointer(finished);
  }
  TObject3D* nerve = items->FindItemOfKind(_NERVE, side);
  if (nerve) {
    nerve->SetEnabled(1);
    nerve->StartDrawing();  // drawing state: add points
    items->SetActiveItem(nerve);
  } else {
    nerve = items->AddObject(_NERVE, side);
    if (nerve) items->SetActiveItem(nerve);
  }
  if (auto* tube = dynamic_cast<TNerve*>(nerve)) tube->SetDiameterMm(GetNerveDiameter());
  RedrawAllViews();
}

void TfrmMainForm::ResetNerve(bool /*checked*/) {
  if (!HasGeneratedForm() || !tItem3DCollection) return;
  TItem3DCollection* items = tItem3DCollection.get();
  const bool left = IsChecked(ui->btnLeftNerve);
  const bool right = IsChecked(ui->btnRightNerve);
  if (!left && !right) {
    // Nothing says which canal to throw away: say so, and keep both.
    ShowInformationMessage(tr("Choose the left or the right nerve first, then reset it."), this);
    return;
  }
  TObject3D* candidate = nullptr;
  if (left) {
    if (!TNerveDeleteDlg().ShowNerveDeleteDialog(false)) return;
    candidate = items->FindItemOfKind(_NERVE, _LEFT_NERVE);
  }
  if (right) {
    if (!TNerveDeleteDlg().ShowNerveDeleteDialog(true)) return;
    candidate = items->FindItemOfKind(_NERVE, _RIGHT_NERVE);
  }
  if (!candidate) return;
  items->DeleteItemByPointer(candidate);
  const int side = left ? _LEFT_NERVE : _RIGHT_NERVE;
  if (TObject3D* fresh = items->AddObject(_NERVE, side)) {
    items->SetActiveItem(fresh);
    if (auto* tube = dynamic_cast<TNerve*>(fresh)) tube->SetDiameterMm(GetNerveDiameter());
  }
  RedrawAllViews();
}

void TfrmMainForm::WizardAutoMoveToNextNerveClick(bool /*checked*/) { RedrawAllViews(); }

void TfrmMainForm::SetNerveDiameter(double diameter) {
  if (!nerveDiameterSlider || !std::isfinite(diameter)) return;
  const double clamped = std::clamp(diameter, kMinNerveDiameter, kMaxNerveDiameter);
  nerveDiameterSlider->setValue(clamped);
}

double TfrmMainForm::GetNerveDiameter() const {
  return nerveDiameterSlider ? nerveDiameterSlider->value() : kDefaultNerveDiameter;
}

int TfrmMainForm::GetNextNerveStepDst() const {
  return nextStepDistanceSlider ? nextStepDistanceSlider->value() : kDefaultSlideDistance;
}

// The nerve advances the cross-section by the slide distance after each point only while the
// page's slide-by-slide button is down.
int TfrmMainForm::GetNerveStepDistance() { return GetNextNerveStepDst(); }

bool TfrmMainForm::IsAutoAdvanceOn() { return HasGeneratedForm() && IsChecked(ui->btnNerveStep); }

void TfrmMainForm::defineNerveDiameterChanged(int value) {
  if (tItem3DCollection) tItem3DCollection->SetNerveDiameter(value / kDiameterScale);
  RedrawAllViews();
}

void TfrmMainForm::defineNextStepDstChanged(int value) {
  if (tItem3DCollection) tItem3DCollection->SetNerveStepDistance(value);
}
