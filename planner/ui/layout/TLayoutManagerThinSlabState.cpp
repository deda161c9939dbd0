// The layout's thin-slab display: while the 3D view's thin slab is on, the visible 3D pane's
// navigation column is in its thin-slab state.
#include "TLayoutManager.h"

#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TZapperToolbar.h"

void TLayoutManager::SetThinSlabDisplay(bool on) { SetThinSlabToolbarState(on); }

void TLayoutManager::SetThinSlabToolbarState(bool on) {
  TPresenterWindow* pane = GetPresenterWindow(IMAGE_3D, false);
  if (!pane) return;
  if (auto* column = qobject_cast<TZapperToolbar*>(pane->GetZapperWidget())) column->SetThinSlab(on);
}
