// The planning objects in the 3D view: picking, grabbing, moving, rotating and scaling them.

#include "TfrmMainForm.h"

#include "TWidget3D.h"

#include <QMouseEvent>

bool TfrmMainForm::Object3DPress(const TWidget3DPress&) { return false; }
bool TfrmMainForm::Object3DMiddleCommand(const TWidget3DPress&) { return false; }
bool TfrmMainForm::Object3DDrag(QMouseEvent*) { return false; }
void TfrmMainForm::Object3DHover(QMouseEvent*) {}
bool TfrmMainForm::Object3DRelease(QMouseEvent*) { return false; }
void TfrmMainForm::Object3DDoubleClick(const TWidget3DPress&) {}
