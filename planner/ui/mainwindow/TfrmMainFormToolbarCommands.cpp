// The main window's commands that the main toolbar's buttons and menus reach.  The layout entries
// switch the layout manager and the probe runs through the measuring toolbar's entry; the
// commands whose tools are still to come note in the planner's log that they are not available
// and leave the window as it is.

#include "TfrmMainForm.h"

#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "MessageSink.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TSimpleLogger.h"

#include <QAction>
#include <QPointer>

namespace {

void NotAvailable(const char* command) { GlobalLog(QString::fromLatin1(command) + ": not available"); }

}  // namespace

// Every toolbar button calls this whenever the pointer enters it: one note for the window's life
// says enough, a note per hover would flood the log.
void TfrmMainForm::InfoChangeOnButtonEnter() {
  static QPointer<TfrmMainForm> noted;
  if (noted == this) return;
  noted = this;
  NotAvailable("InfoChangeOnButtonEnter");
}
void TfrmMainForm::ShowImageInfo(bool /*checked*/) { NotAvailable("ShowImageInfo"); }
void TfrmMainForm::ShowImplantOptions(bool /*checked*/) { NotAvailable("ShowImplantOptions"); }
void TfrmMainForm::ShowVolumeOptions(bool /*checked*/) { NotAvailable("ShowVolumeOptions"); }
void TfrmMainForm::toggleThinslab() { NotAvailable("toggleThinslab"); }
void TfrmMainForm::ShowBoneRemoval(bool /*checked*/) { NotAvailable("ShowBoneRemoval"); }
void TfrmMainForm::ShowPathTracker(bool /*checked*/) { NotAvailable("ShowPathTracker"); }
void TfrmMainForm::startSTLRegistrationWizard() { NotAvailable("startSTLRegistrationWizard"); }
void TfrmMainForm::WizardLoadModelSTL() { NotAvailable("WizardLoadModelSTL"); }
void TfrmMainForm::startSorbelixRegistrationWizard() { NotAvailable("startSorbelixRegistrationWizard"); }

// The probe through the measuring toolbar's entry, so both show the same state.
void TfrmMainForm::ShowProbeTool(bool checked) {
  if (QAction* probe = GetToolEntryAction(tr("Probe Tool")))
    probe->setChecked(checked);
  else
    EnableProbeTool(checked);
}

void TfrmMainForm::setMPRLayout() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_MPR);
}

// The implant layout lies along the panoramic curve: without one the layout stays.
void TfrmMainForm::setImplantLayout() {
  if (!tItem3DCollection || !tItem3DCollection->FindItemOfType(_CPR_CURVE)) {
    vl::MessageRequest warning;
    warning.kind = vl::MessageKind::Warning;
    warning.parent = this;
    warning.title = tr("Warning");
    warning.text = tr("Implant Layout requires Panoramic curve.");
    vl::ShowMessage(warning);
    return;
  }
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES);
}

void TfrmMainForm::setAirwaysLayout() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_AIRWAYS);
}

void TfrmMainForm::setTMJLayout() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_TMJ);
}

void TfrmMainForm::setCephalometryLayout() {
  if (tLayoutManager) tLayoutManager->SetLayoutType(_LAYOUT_CEPHALOMETRY);
}

// The panoramic layouts open only on a curve of their kind.
void TfrmMainForm::openCPRLayout() {
  if (tLayoutManager && tItem3DCollection && tItem3DCollection->FindItemOfKind(_CPR_CURVE, _DENTAL_CPR_CURVE))
    tLayoutManager->SetLayoutType(_LAYOUT_DENTAL_CPR);
}

void TfrmMainForm::openCustomCPRLayout() {
  if (tLayoutManager && tItem3DCollection && tItem3DCollection->FindItemOfKind(_CPR_CURVE, _FREE_CPR_CURVE))
    tLayoutManager->SetLayoutType(_LAYOUT_CUSTOM_CPR);
}
