// The 3D view's context menu and keys, seen from the main window.

#include "TfrmMainForm.h"

#include "TWidget3D.h"

void TfrmMainForm::Show3DContextMenu(const TWidget3DPress&) {}
