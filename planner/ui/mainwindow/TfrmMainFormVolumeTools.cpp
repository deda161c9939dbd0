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

constexpr int kRightMargin = 260;
constexpr int kTopMargin = 160;

template <class ToolBox>
void ShowToolBox(TfrmMainForm& window) {
  if (!window.RawData()) return;
  ToolBox* box = nullptr;
  for (ToolBox* open : window.findChildren<ToolBox*>(QString(), Qt::FindDirectChildrenOnly))
    if (!open->IsClosing()) box = open;
  if (!box) {
    box = new ToolBox(std::make_unique<TMainWindowVolumeToolHost>(&window), &window);
    // Without a stored position the floating dock would open over the menu bar: it starts at the
    // window's right side, below the toolbars.
    const QRect area = window.frameGeometry();
    box->adjustSize();
    box->move(area.right() - box->width() - kRightMargin, area.top() + kTopMargin);
  }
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
