// TfrmMainForm: the wizard-step commands the layout switch calls.
#include "TfrmMainForm.h"

void TfrmMainForm::Wizard3DVolumeTemplateClick() {
  // The wizard's four volume templates come with its template page; until then the 3D view keeps
  // the template it shows.
}
