// TfrmMainForm: Undo, Redo and the undo buttons handed over to the CAD module while it exists.

#include "TfrmMainForm.h"

// The CAD module is not part of this planner yet: the window's own list always undoes.
bool TfrmMainForm::CadUndoActive() const { return false; }
void TfrmMainForm::CadUndo() {}
void TfrmMainForm::CadRedo() {}
void TfrmMainForm::ShowCadUndoState() {}
