/*
 * Reaches the main window's 3D view and layout for the panels, checking each pointer on every
 * call.
 */
#include "MainWindowViews.h"

#include "TLayoutManager.h"
#include "TfrmMainForm.h"

namespace vl::panels {

TRenderWindow* RenderWindow() { return frmmainform ? frmmainform->GetRenderWindow() : nullptr; }

void RedrawAllViews() {
  if (frmmainform && frmmainform->tLayoutManager) frmmainform->tLayoutManager->Draw();
}

}  // namespace vl::panels
