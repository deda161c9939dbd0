// What the lifecycle calls of the layouts, the undo list and the project files until those are
// merged in: the layouts are the window's own panes, nothing is redone, and a project cannot be
// saved yet (so a close with changes asks and, on Yes, stays open).

#include "TfrmMainForm.h"

#include "MessageBoxes.h"
#include "TSimpleLogger.h"

int TfrmMainForm::InitLayout() {
  GlobalLog("InitLayout()->Start");
  GlobalLog("InitLayout()->End");
  return 1;
}

void TfrmMainForm::Redo() {}

int TfrmMainForm::SaveProjectFile() {
  ShowErrorMessage(tr("Projects cannot be saved yet."));
  return 0;
}
