// TfrmMainForm: the value-window highlight of the volume tools in the axial, coronal and
// sagittal views.
#include "TfrmMainForm.h"

void TfrmMainForm::SetThresholdHighlight(int low, int high) { ShowThresholdOverlay(low, high); }

void TfrmMainForm::ClearThresholdHighlight() { ClearThresholdOverlay(); }
