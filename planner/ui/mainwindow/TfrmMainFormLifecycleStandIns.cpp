// What the lifecycle calls of the project files until they exist: a project cannot be saved yet
// (so a close with changes asks and, on Yes, stays open).

#include "TfrmMainForm.h"

#include "MessageBoxes.h"

int TfrmMainForm::SaveProjectFile() {
  ShowErrorMessage(tr("Projects cannot be saved yet."));
  return 0;
}
