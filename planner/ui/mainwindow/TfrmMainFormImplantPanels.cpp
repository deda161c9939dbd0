// The main window's side of the implant panels of its form: the add and edit buttons of implants
// and pins, the reference implant with its allowed orientation difference, the sculpting button,
// the selected-implant panel with its change-measurement line, and the ten buttons of the finish
// panel.  Icons, captions, states and connections are given once (PrepareImplantPanels, from the
// wizard preparation); the captions come from one table each, used again after a language change,
// so a button reads the same before and after one.
#include "TfrmMainForm.h"

#include "MessageBoxes.h"
#include "ScaleToScreen.h"
#include "GlobalSettings.h"
#include "TClickLabel.h"
#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "Ui_TfrmMainFormClass.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>

#include <functional>

namespace {

struct ButtonCaption {
  TVLButton* Ui_TfrmMainFormClass::*button;
  const char* icon;
  const char* caption;
};

// The implant panel's kit buttons, their icons (below the kit folder) and captions.
const ButtonCaption kImplantButtons[] = {
    {&Ui_TfrmMainFormClass::addImplantBtn, "/18px/addimplant18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Add")},
    {&Ui_TfrmMainFormClass::modifyImplantBtn, "/18px/Edit18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Edit")},
    {&Ui_TfrmMainFormClass::addPinBtn, "/18px/plus18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Add")},
    {&Ui_TfrmMainFormClass::editPinBtn, "/18px/Edit18px.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Edit")},
    {&Ui_TfrmMainFormClass::btnBoneAnalysis, "bone.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Bone Analysis")},
    {&Ui_TfrmMainFormClass::btnThinSlab, "sectional-view.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Sectional View")},
    {&Ui_TfrmMainFormClass::selectRefImplantBtn, "implant.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Select Reference Implant")},
    {&Ui_TfrmMainFormClass::btnAdditionalSculpting, "cut.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Sculpting")},
};

// The finish panel's ten kit buttons, in the order they are set up.
const ButtonCaption kFinishButtons[] = {
    {&Ui_TfrmMainFormClass::btnVintrello, "18px/surgicalguide18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Create Surgical Guide")},
    {&Ui_TfrmMainFormClass::btnVintrelloTray, "18px/create-tray18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Create Tray")},
    {&Ui_TfrmMainFormClass::btnVintrelloModel, "18px/create-model18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Create Model")},
    {&Ui_TfrmMainFormClass::sendProjectBtn, "send.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Send project to dentist")},
    {&Ui_TfrmMainFormClass::continueBtn, "continue.png", QT_TRANSLATE_NOOP("TfrmMainForm", "Continue working")},
    {&Ui_TfrmMainFormClass::createReportBtn, "18px/pdf18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Create implant report as PDF")},
    {&Ui_TfrmMainFormClass::exportToSTLBtn, "18px/exportvintrello18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Export to Vintrello")},
    {&Ui_TfrmMainFormClass::exportEachObjBtn, "18px/export18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Export STL for all visible objects")},
    {&Ui_TfrmMainFormClass::exportAsGroupBtn, "18px/export18px.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Export surgical guide for milling")},
    {&Ui_TfrmMainFormClass::exportAsSeparateBtn, "export-as-separate-objects.png",
     QT_TRANSLATE_NOOP("TfrmMainForm", "Export producing tools")},
};

void SetCheckedQuietly(QAbstractButton* button, bool checked) {
  if (!button) return;
  const bool blocked = button->blockSignals(true);
  button->setChecked(checked);
  button->blockSignals(blocked);
}

// A real implant or fixation pin (not a scan or another placed mesh).
TImplant* RealImplant(TObject3D* object) {
  auto* implant = qobject_cast<TImplant*>(object);
  if (!implant || implant->IsDeleted() || implant->GetType() != _IMPLANT) return nullptr;
  if (implant->GetSubType() == _MESH_OBJECT || implant->GetImplantType() != 0) return nullptr;
  return implant;
}

}  // namespace

void TfrmMainForm::PrepareImplantPanels() {
  if (!ui || !ui->addModifyImplantPnl || !ui->finishPnl) return;
  Ui_TfrmMainFormClass& form = *ui;

  // The implant panel.
  for (const ButtonCaption& entry : kImplantButtons) {
    TVLButton* button = form.*entry.button;
    if (button == form.selectRefImplantBtn)
      button->SetIcons(entry.icon, entry.icon, QString(), QString(), QString());
    else
      button->SetIcon(entry.icon, true);
  }
  for (const ButtonCaption& entry : kFinishButtons) (form.*entry.button)->SetIcon(entry.icon, true);
  RetranslateImplantPanelCaptions();
  form.modifyImplantBtn->setCheckable(true);
  form.modifyImplantBtn->setChecked(false);
  form.btnAdditionalSculpting->setCheckable(true);
  form.selectRefImplantBtn->setEnabled(false);
  for (TVLButton* hidden : {form.btnAdditionalSculpting, form.btnBoneAnalysis, form.btnThinSlab}) hidden->hide();
  connect(form.addImplantBtn, &QAbstractButton::clicked, this, &TfrmMainForm::addImplantBtnClicked);
  connect(form.modifyImplantBtn, &QAbstractButton::clicked, this, &TfrmMainForm::modifyImplantBtnClicked);
  connect(form.addPinBtn, &QAbstractButton::clicked, this, &TfrmMainForm::addPinBtnClicked);
  // The shared edit slot tells pins from implants by the sender.
  connect(form.editPinBtn, &QAbstractButton::clicked, this, &TfrmMainForm::modifyImplantBtnClicked);
  connect(form.btnBoneAnalysis, &QAbstractButton::clicked, this, &TfrmMainForm::btnBoneAnalysisClicked);
  connect(form.btnThinSlab, &QAbstractButton::clicked, this, [this] { toggleThinslab(); });
  connect(form.selectRefImplantBtn, &QAbstractButton::clicked, this, &TfrmMainForm::setMainImplant);
  // The sculpting tool box's slot belongs to the 3D panel's sculpting button, which shares it.
  connect(form.btnAdditionalSculpting, &QAbstractButton::clicked, this, &TfrmMainForm::showSculptingToolbox);
  // A placement that ends (or a tool released on the planning toolbar) releases the add buttons.
  if (implantAction_)
    connect(implantAction_, &QAction::toggled, this, [this](bool on) {
      if (!on && ui) SetCheckedQuietly(ui->addImplantBtn, false);
    });
  if (pinAction_)
    connect(pinAction_, &QAction::toggled, this, [this](bool on) {
      if (!on && ui) SetCheckedQuietly(ui->addPinBtn, false);
    });

  // The allowed orientation difference to the reference implant.
  degreeDifferenceSlider_ = new TVLSettingsSlider();
  degreeDifferenceSlider_->SetLabelText(tr("Define max. Degree Difference"));
  degreeDifferenceSlider_->setMinimum(0);
  degreeDifferenceSlider_->setMaximum(90);
  degreeDifferenceSlider_->setValue(10);
  if (QLayout* host = form.defineDegreeDifferencePnl->layout()) host->addWidget(degreeDifferenceSlider_);
  connect(degreeDifferenceSlider_, &TVLSettingsSlider::valueChanged, this,
          &TfrmMainForm::defineDegreeDifferenceSliderChanged);

  // The selected-implant panel.
  form.selectedImplantInfoBtn->setFixedWidth(15);
  form.selectedImplantInfoBtn->SetIcon(QStringLiteral("information.png"), false);
  form.changeMeasurementBtn->setText(tr("Click here for change measurement"));
  SetChangeMeasurementEnabled(true);

  // The finish panel.
  connect(form.btnVintrello, &QAbstractButton::clicked, this, [this] { showUndercutWizard(); });
  connect(form.btnVintrelloTray, &QAbstractButton::clicked, this, [this] { showTrayCreationWizard(); });
  connect(form.btnVintrelloModel, &QAbstractButton::clicked, this, [this] { showModelCreationWizard(); });
  // sendProjectBtn is connected with the window's project commands when the window is built.
  connect(form.continueBtn, &QAbstractButton::clicked, this, [this] { setImplantLayout(); });
  if (mainToolbar) {
    connect(form.createReportBtn, &QAbstractButton::clicked, mainToolbar, &TMainToolbar::showImplantReport);
    connect(form.exportToSTLBtn, &QAbstractButton::clicked, mainToolbar, [this] { mainToolbar->ExportToSTL(); });
    connect(form.exportEachObjBtn, &QAbstractButton::clicked, mainToolbar,
            [this] { mainToolbar->ExportToSTLFiles(); });
    connect(form.exportAsGroupBtn, &QAbstractButton::clicked, mainToolbar,
            [this] { mainToolbar->ExportGroupsToSTLFiles(); });
    connect(form.exportAsSeparateBtn, &QAbstractButton::clicked, mainToolbar,
            [this] { mainToolbar->ExportEachObjectToSTLFiles(); });
  }
  form.btnVintrelloModel->setEnabled(false);
  form.exportAsSeparateBtn->hide();
}

void TfrmMainForm::RetranslateImplantPanelCaptions() {
  if (!ui) return;
  const auto apply = [this](const ButtonCaption& entry) {
    TVLButton* button = ui->*entry.button;
    if (!button) return;
    button->SetText(tr(entry.caption), Qt::ToolButtonTextBesideIcon);
    button->ApplyStyle();
  };
  for (const ButtonCaption& entry : kImplantButtons) apply(entry);
  for (const ButtonCaption& entry : kFinishButtons) apply(entry);
  if (ui->changeMeasurementBtn) ui->changeMeasurementBtn->setText(tr("Click here for change measurement"));
}

// ---- the implant panel's slots ------------------------------------------------------------------

void TfrmMainForm::addImplantBtnClicked(bool checked) {
  if (!ui || !tItem3DCollection) return;
  ClearItem3DCollectionMode();
  if (checked) {
    WriteSettingInt("Implant", "OpenSTLLibrary", 1);
    SetCheckedQuietly(ui->modifyImplantBtn, false);
    SetCheckedQuietly(ui->addPinBtn, false);
    // The planning toolbar's implant tool arms the placement, so both show the same state.
    if (implantAction_) implantAction_->setChecked(true);
  } else {
    if (implantAction_) implantAction_->setChecked(false);
    RedrawAllViews();
  }
}

void TfrmMainForm::addPinBtnClicked(bool checked) {
  if (!ui || !tItem3DCollection) return;
  ClearItem3DCollectionMode();
  if (checked) {
    WriteSettingInt("Implant", "OpenSTLLibrary", 1);
    SetCheckedQuietly(ui->modifyImplantBtn, false);
    SetCheckedQuietly(ui->addImplantBtn, false);
    // The pin tool finishes a panoramic curve being drawn before it arms the placement.
    if (pinAction_) pinAction_->setChecked(true);
  } else {
    if (pinAction_) pinAction_->setChecked(false);
    RedrawAllViews();
  }
}

void TfrmMainForm::modifyImplantBtnClicked(bool checked) {
  if (!ui) return;
  const int which = sender() == ui->editPinBtn ? 1 : 0;
  if (checked) {
    SetCheckedQuietly(ui->addImplantBtn, false);
    SetCheckedQuietly(ui->addPinBtn, false);
    for (QAction* action : {implantAction_, pinAction_})
      if (action) action->setChecked(false);
  }
  ModifyImplants(checked, true, which);
}

void TfrmMainForm::ModifyImplants(bool on, bool redraw, int which) {
  // Moving implants makes a guide built from them outdated: ask once before the handles come on.
  if (on && !ConfirmOutdatedGuide()) on = false;
  if (ui) {
    TVLButton* button = which == 1 ? ui->editPinBtn : ui->modifyImplantBtn;
    TVLButton* other = which == 1 ? ui->modifyImplantBtn : ui->editPinBtn;
    SetCheckedQuietly(button, on);
    if (on) SetCheckedQuietly(other, false);
  }
  // Switching on makes the chosen kind editable; switching off leaves every object as it is, so
  // objects stay movable wherever the layouts allow it.
  if (on && tItem3DCollection) {
    for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
      auto* implant = RealImplant(tItem3DCollection->GetItem(i));
      if (implant && implant->IsFixationPin() == (which == 1)) implant->SetEnabled(1);
    }
  }
  if (redraw) RedrawAllViews();
}

void TfrmMainForm::btnBoneAnalysisClicked(bool checked) {
  if (!tItem3DCollection) return;
  tItem3DCollection->SetBoneAnalysis(checked);
  if (TImplant* current = RealImplant(tItem3DCollection->FindSelectedItem(_IMPLANT, 0))) CentreSlicesOn(current);
  RedrawAllViews();
}

void TfrmMainForm::setMainImplant(bool checked) {
  if (!tItem3DCollection) return;
  TImplant* implant = RealImplant(tItem3DCollection->FindSelectedItem(_IMPLANT, 0));
  // Fixation pins are no reference.
  if (implant && implant->IsFixationPin()) return;
  if (checked && implant) {
    tItem3DCollection->SetMainImplant(implant);
  } else if (!checked && tItem3DCollection->GetMainImplant() == implant) {
    tItem3DCollection->SetMainImplant(nullptr);
  }
  RedrawAllViews();
}

void TfrmMainForm::defineDegreeDifferenceSliderChanged(int value) {
  if (tItem3DCollection) tItem3DCollection->SetMaxOrientationDeviation(value);
}

// ---- the finish panel's targets -----------------------------------------------------------------

// The guide and tray wizards' entries: TfrmMainFormGuideWizards.cpp.

void TfrmMainForm::showModelCreationWizard() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_WIZARD_CREATE_MODEL);
}

// ---- the selected-implant panel -------------------------------------------------------------------

void TfrmMainForm::SetChangeMeasurementEnabled(bool enable) {
  QList<TClickLabel*> labels;
  if (ui && ui->changeMeasurementBtn) labels << ui->changeMeasurementBtn;
  if (implantPreview) labels << implantPreview->InfoArea() << implantPreview->InfoLabel();
  for (TClickLabel* label : labels) {
    disconnect(label, &TClickLabel::clicked, nullptr, nullptr);
    if (enable && implantPreview)
      connect(label, &TClickLabel::clicked, implantPreview, [preview = implantPreview] {
        preview->showChangeMeasurementDialog();
      });
  }
}

void TfrmMainForm::SelectObjectRows(TObject3D* object) {
  ShowSelectedImplant();
  if (implantToolBox) implantToolBox->SelectObject(object);
}

void TfrmMainForm::ShowSelectedImplant() {
  if (!tItem3DCollection) return;
  QAbstractButton* reference = ui ? ui->selectRefImplantBtn : nullptr;
  const bool wizard = tLayoutManager && tLayoutManager->IsWizardLayout();
  if (TImplant* implant = RealImplant(tItem3DCollection->FindSelectedItem(_IMPLANT, 0))) {
    // The panel (and with it the preview) follows the implant in every layout; the wizard
    // steps keep the preview strip hidden.
    if (tLayoutManager)
      tLayoutManager->UpdateImplantPanel(implant);
    else if (implantPreview)
      implantPreview->ShowImplant(implant);
    // The reference mark applies to implants only.
    if (reference) {
      reference->setEnabled(!implant->IsFixationPin());
      SetCheckedQuietly(reference, tItem3DCollection->GetMainImplant() == implant);
    }
    return;
  }
  // A selected scan (or another placed mesh) shows in the preview too, but it can be no
  // reference implant.
  TImplant* scan = qobject_cast<TImplant*>(tItem3DCollection->FindSelectedItem(_IMPLANT, 0));
  if (!scan) scan = qobject_cast<TImplant*>(tItem3DCollection->FindSelectedItem(_MESH_OBJECT, 0));
  if (scan) {
    // Outside the wizard steps, whose panels have no preview strip.
    if (implantPreview && !wizard) TImplant::ShowImplantPreview(scan, 0);
  } else {
    // Nothing selected: the strip empties, unless the reference implant is being picked.
    ShowEmptyImplantPreview();
  }
  if (reference) reference->setEnabled(false);
}

// ---- the panels in the implant layouts ----------------------------------------------------------

void TfrmMainForm::ArrangeImplantPanels() {
  if (!ui || !tLayoutManager || !ui->pnlSettings || !ui->addModifyImplantPnl) return;
  // The implant layouts place their side panel themselves (TLayoutManagerArrangeImplant.cpp);
  // every other layout puts the implant panels away.
  if (tLayoutManager->IsImplantLayout()) return;
  ui->addModifyImplantPnl->hide();
  ui->changeMeasurementPnl->hide();
}
