// TLayoutManager: the selected-implant panel of the implant layouts.
#include "TLayoutManager.h"

void TLayoutManager::UpdateImplantPanel(TImplant* /*implant*/) {
  // The panel of the selected implant (its sleeve and guide-tool pages) comes with the implant
  // commands; until then there is nothing to rebuild.
}
