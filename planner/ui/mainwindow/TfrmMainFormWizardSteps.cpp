// TfrmMainForm: the ways into and out of the guided workflows.  The side wizards remember the
// layout they were started from (TLayoutManager::StartSideWizard) and return there; the wizard
// bar's Exit and tutorial forward to the layout manager; a reconstruction wizard starts on the
// first reconstruction the CAD document holds; the custom and dental panoramic curves are drawn
// outside the wizard in their own layouts.
#include "TfrmMainForm.h"

#include "BusyCursor.h"
#include "MessageBoxes.h"
#include "MessageSink.h"
#include "TCADWizard.h"
#include "TCPRCurve.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TTutorialArchive.h"
#include "TVLViewerToolbar.h"
#include "Ui_TfrmMainFormClass.h"
#include "xKelmoCAD.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QToolButton>

namespace {

// The kinds of planned objects whose place trimming would not keep.
constexpr int kKindsDistortedByTrim[] = {_TOOTH, _MESH_OBJECT, _NERVE, _IMPLANT, 29, 30, 31};

// The order in which the reconstruction kinds are looked for when a wizard is started (their
// page codes).
constexpr int kReconstructionStartOrder[] = {
    _CAD_CROWN_BRIDGE, 40, 43, 41, 39, 42, 44, 45, 46, 47, 48, 49, 50, 51, _CAD_INLAY_ONLAY,
};

bool HoldsKindDistortedByTrim(TItem3DCollection* items) {
  for (int i = 0; items && i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item || item->IsDeleted()) continue;
    for (int kind : kKindsDistortedByTrim)
      if (item->GetType() == kind) return true;
  }
  return false;
}

}  // namespace

// ---- the wizard bar ----------------------------------------------------------------------------

void TfrmMainForm::WizardExit() {
  if (tLayoutManager) tLayoutManager->WizardExit(true);
}

void TfrmMainForm::WizardTutorial() {
  if (tLayoutManager) tLayoutManager->WizardTutorial();
}

// ---- the mode toolbar ----------------------------------------------------------------------------

// The mode toolbar's entries are connected with the view pane links; here only the tutorial
// buttons of the dental steps.
void TfrmMainForm::ConnectModeToolbar() {
  // The orange "i" beside each dental step's title plays the step's tutorial video.
  if (!ui) return;
  for (QToolButton* info : {ui->wizardExplanationInfoBtn, ui->toolButton, ui->toolButton_3, ui->toolButton_4})
    if (info) connect(info, &QToolButton::clicked, this, &TfrmMainForm::WizardTutorial, Qt::UniqueConnection);
}

// ---- side wizards ------------------------------------------------------------------------------

void TfrmMainForm::ShowWizard(bool /*checked*/) {
  if (!tLayoutManager) return;
  tLayoutManager->sideTripActive = false;
  tLayoutManager->SetLayoutType(_WIZARD_DENTAL_VOLUME);
}

void TfrmMainForm::startDentalWizardCPR() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_DENTAL_PANORAMIC);
}

void TfrmMainForm::startTeethWizard() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_TEETH);
}

void TfrmMainForm::startSurfaceWizard() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
}

void TfrmMainForm::startTeethNameWizard() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_TOOTH_NUMBERS);
}

void TfrmMainForm::startCutScanWizard() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_CUT_SCAN);
}

void TfrmMainForm::startTeethLibraryWizard() {
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_TEETH_LIBRARY);
}

void TfrmMainForm::startTrim() {
  if (!tLayoutManager) return;
  if (HoldsKindDistortedByTrim(tItem3DCollection.get())) {
    vl::MessageRequest question;
    question.kind = vl::MessageKind::Warning;
    question.title = tr("Warning");
    question.text = tr("Trimming will distort the position of all implants/objects. Continue anyway?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    if (vl::ShowMessage(question) != QMessageBox::Yes) return;
  }
  tLayoutManager->StartSideWizard(_WIZARD_TRIM_VOLUME);
}

// ---- reconstruction wizards ------------------------------------------------------------------------

void TfrmMainForm::StartReconstructionWizard() {
  if (!tLayoutManager) return;
  // Entering the project set-up starts the CAD module.
  if (xKelmoCAD::Instance().GetMode() != 3) tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP, false, true);
  int page = -1;
  for (int code : kReconstructionStartOrder) {
    auto* wizard = dynamic_cast<TCADWizard*>(GetCADWizardWidget(code));
    int started = code;
    if (wizard && wizard->Start(started)) {
      page = started;
      break;
    }
  }
  if (page < 0) {
    page = _CAD_RECONSTRUCTION_SETUP;
    vl::MessageRequest warning;
    warning.kind = vl::MessageKind::Warning;
    warning.parent = this;
    warning.title = tr("Reconstruction wizard error");
    warning.text = tr("Please select a reconstruction first.");
    vl::ShowMessage(warning);
  }
  if (page != tLayoutManager->currentLayoutType) tLayoutManager->SetLayoutType(page, false, true);
}

// ---- the surface-export run -------------------------------------------------------------------------

void TfrmMainForm::CloseAfterSurfaceExport() {
  MarkProjectSaved();
  close();
}

// ---- tutorials ----------------------------------------------------------------------------------------

bool TfrmMainForm::ImportTutorials(QWidget* parent) {
  const QString archive = TTutorialArchive::ChooseArchive(parent);
  if (archive.isEmpty()) return false;
  const BusyCursor wait;
  QString why;
  if (!TTutorialArchive::Install(archive, PlannerDataFolder(), &why)) {
    GlobalLog(QStringLiteral("ImportTutorials: ") + why);
    ShowInformationMessage(tr("The tutorial archive could not be unpacked.") + QStringLiteral("\n\n") + why, parent);
    return false;
  }
  return true;
}

// ---- panoramic curves outside the wizard ------------------------------------------------------------

namespace {

void StartFreeCurve(TfrmMainForm& window, int layoutType, const QString& name) {
  TItem3DCollection* items = window.GetItem3DCollection();
  TLayoutManager* manager = window.tLayoutManager;
  if (!items || !manager) return;
  if (TControl3DCollection* controls = window.GetControl3DCollection()) {
    if (TControl3D* cross = controls->GetControl(_CURSOR_CROSS)) cross->SetEnabled(0);
    if (TControl3D* frame = controls->GetControl(_DENTAL_CONTROL)) frame->SetEnabled(1);
  }
  // The curves drawn so far step aside for the new one.
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && item->GetType() == _CPR_CURVE) item->SetVisible(0);
  }
  manager->SetLayoutType(layoutType);
  if (TCPRCurve* curve = items->CreateCPRCurve(name)) items->SetCurrentCPR(curve);
  items->SetMode(TItem3DCollection::kModeCPRCurve);
  if (TPresenterWindow* panorama = manager->GetPresenterWindow(CPR, false)) panorama->RefreshViews();
  window.RedrawAllViews();
}

}  // namespace

void TfrmMainForm::startCustomCPR() { StartFreeCurve(*this, _LAYOUT_CUSTOM_CPR, QStringLiteral("Custom")); }

void TfrmMainForm::startDentalCPR() { StartFreeCurve(*this, _LAYOUT_DENTAL_CPR, QStringLiteral("Custom Dental")); }
