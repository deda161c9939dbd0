// The 3D collection reports the thin slab coming and going; the layout shows it.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"

void TfrmMainForm::SetThinSlabDisplay(bool on) {
  if (tLayoutManager) tLayoutManager->SetThinSlabDisplay(on);
}
