// What the lifecycle calls of the undo list and the project files until those are merged in:
// nothing is redone, and a project cannot be saved yet (so a close with changes asks and, on
// Yes, stays open).

#include "TfrmMainForm.h"

#include "MessageBoxes.h"

void TfrmMainForm::Redo() {}

int TfrmMainForm::SaveProjectFile() {
  ShowErrorMessage(tr("Projects cannot be saved yet."));
  return 0;
}
