// The tool modes of the 3D view: sculpting and the 3D distance measurement.

#include "TfrmMainForm.h"

#include "TWidget3D.h"

#include <QMouseEvent>

bool TfrmMainForm::Tool3DPress(const TWidget3DPress&) { return false; }
bool TfrmMainForm::Tool3DDrag(QMouseEvent*) { return false; }
void TfrmMainForm::Tool3DHover(QMouseEvent*) {}
bool TfrmMainForm::Tool3DRelease(QMouseEvent*) { return false; }
