// TLayoutManager: the modelling tools of the guide and tray steps.
#include "TLayoutManager.h"

#include "TFreeModellation.h"

void TLayoutManager::SetModellingToolsEnabled(bool on) {
  // The free-modelling panel's tools work only on a finished undercut or guide.  The brushes and
  // holes follow the panel: a tray or guide opened for editing straight from the project manager
  // (no block-out made in this run) is worked on with the same tools as one just made.
  if (!freeModellation) return;
  freeModellation->setEnabled(on);
  freeModellation->SetToolsEnabled(on);
}
