// TLayoutManager: the modelling tools of the guide and tray steps.
#include "TLayoutManager.h"

#include "TFreeModellation.h"

void TLayoutManager::SetModellingToolsEnabled(bool on) {
  // The free-modelling panel's tools work only on a finished undercut or guide.
  if (freeModellation) freeModellation->setEnabled(on);
}
