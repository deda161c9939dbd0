// The main window's commands that the main toolbar's buttons and menus reach (the layout entries
// are with the view commands in TfrmMainFormViewLayoutCommands.cpp).  The probe runs through the
// measuring toolbar's entry; the commands whose tools are still to come note in the planner's log
// that they are not available and leave the window as it is.

#include "TfrmMainForm.h"
#include "TMainToolbar.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"

#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QAction>

// Every toolbar and kit button calls this whenever the pointer enters it.
void TfrmMainForm::InfoChangeOnButtonEnter() { ShowButtonInfo(qobject_cast<QWidget*>(sender())); }

void TfrmMainForm::WizardLoadModelSTL() { LogNotAvailable("WizardLoadModelSTL"); }
// The scans chosen are registered one after the other, face scans last.
void TfrmMainForm::LoadSTLObject() {
  if (!tLayoutManager) return;
  QStringList files = tLayoutManager->SelectObjectFiles(QString());
  if (files.isEmpty()) return;
  TLayoutManager::SortFaceScansLast(files);
  tLayoutManager->pendingScanFiles = files;
  tLayoutManager->currentScanFile = files.first();
  if (!tLayoutManager->currentScanFile.isEmpty()) {
    try {
      tLayoutManager->StartSideWizard(_WIZARD_STL_REGISTRATION);
    } catch (const std::exception& error) {
      GlobalLog(QStringLiteral("LoadSTLObject: ") + QString::fromLocal8Bit(error.what()));
      tLayoutManager->WizardBack();
    }
  }
  OnChangeItemCount(0);
}
// Reached by a button the user pressed: a note in the log alone would look like a dead button.
// The probe through the measuring toolbar's entry, so both show the same state.
void TfrmMainForm::ShowProbeTool(bool checked) {
  if (QAction* probe = GetToolEntryAction(tr("Probe Tool")))
    probe->setChecked(checked);
  else
    EnableProbeTool(checked);
}
