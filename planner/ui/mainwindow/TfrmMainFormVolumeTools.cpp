// The main window's voxel tool boxes: "Bone/Tissue Removal" and "Path Tracker".  Each is made on
// first use and kept while it is open (it deletes itself when closed, and the window finds it
// again among its children); a second request shows the open one.

#include "TfrmMainForm.h"

#include "TBoneRemovalToolBox.h"
#include "TMainWindowVolumeToolHost.h"
#include "TPathTrackerToolBox.h"
#include "TSimpleLogger.h"

#include <memory>

namespace {

template <class ToolBox>
void ShowToolBox(TfrmMainForm& window) {
  if (!window.RawData()) return;
  ToolBox* box = nullptr;
  for (ToolBox* open : window.findChildren<ToolBox*>(QString(), Qt::FindDirectChildrenOnly))
    if (!open->IsClosing()) box = open;
  if (!box) box = new ToolBox(std::make_unique<TMainWindowVolumeToolHost>(&window), &window);
  box->ShowAtStoredPosition();
  box->raise();
}

}  // namespace

void TfrmMainForm::ShowBoneRemoval(bool /*checked*/) {
  GlobalLog("ShowBoneRemoval");
  ShowToolBox<TBoneRemovalToolBox>(*this);
}

void TfrmMainForm::ShowPathTracker(bool /*checked*/) {
  GlobalLog("ShowPathTracker");
  ShowToolBox<TPathTrackerToolBox>(*this);
}
