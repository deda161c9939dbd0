// The planning objects' way to the implant library the main toolbar keeps.
#include "TfrmMainForm.h"

#include "TMainToolbar.h"

void TfrmMainForm::RestoreImplantSTLCopy(const QString& path, QString* plainCopyPath, TObject3D* implant) {
  if (mainToolbar) mainToolbar->RestoreImplantSTLCopy(path, plainCopyPath, implant);
}
