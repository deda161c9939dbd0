// TfrmMainForm: hands the implants the guide-tool library stores the main toolbar keeps, so that
// a new or reopened implant takes its sleeve and model tool from the library.

#include "TfrmMainForm.h"

#include "TMainToolbar.h"

QSettings* TfrmMainForm::GetToolLibrary(int kind) {
  if (!mainToolbar) return nullptr;
  switch (kind) {
    case kImplantSleeves:
      return mainToolbar->ImplantSleeveLibrary();
    case kPinSleeves:
      return mainToolbar->PinSleeveLibrary();
    case kImplantModels:
      return mainToolbar->ImplantModelLibrary();
    case kPinModels:
      return mainToolbar->PinModelLibrary();
    default:
      return nullptr;
  }
}
