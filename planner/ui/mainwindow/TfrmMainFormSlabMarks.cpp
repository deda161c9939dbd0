// TfrmMainForm: the slab marks follow the render modes of the layout's panes.
#include "TfrmMainForm.h"

#include "IndicatorViews.h"
#include "TControl3DCollection.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TPresenterWindow.h"

#include <vector>

void TfrmMainForm::OnSlabChanged() {
  if (!tControl3DCollection || !tLayoutManager) return;
  // Hidden panes keep their render mode; they draw no marks, and neither do marks for them.
  std::vector<TPresenterWindow*> panes;
  for (int type : {AXIAL, CORONAL, SAGITTAL, CPR})
    if (TPresenterWindow* pane = tLayoutManager->GetPresenterWindow(type, false)) panes.push_back(pane);
  indicators::SyncSlabIndicators(*tControl3DCollection, panes);
}
