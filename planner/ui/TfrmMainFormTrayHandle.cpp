// Fusing the tray handle into the tray shell.

#include "MessageSink.h"
#include "TPolyObjectVTK.h"
#include "TfrmMainForm.h"

namespace {

void ReportMissing(QWidget* parent, const QString& text) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.parent = parent;
  request.title = QStringLiteral("Create Tray Handle");
  request.text = text;
  vl::ShowMessage(request);
}

}  // namespace

// Both guards return before the undo step opens, so a missing shell or handle gives a warning and
// leaves the plan unchanged.
void TfrmMainForm::MergeTrayHandle() {
  TPolyObjectVTK* shell = GetShellVolumeObject();
  if (!shell || !shell->GetShellVolume()) {
    ReportMissing(this, QStringLiteral("There is no tray to merge the handle into."));
    return;
  }
  TPolyObjectVTK* handle = FindObjectMesh(QStringLiteral("tray_handle"));
  // A handle whose mesh has zero cells counts as missing, so an empty mesh never reaches the
  // merge.
  if (!handle || handle->GetNumberOfCells() == 0) {
    ReportMissing(this, QStringLiteral("There is no tray handle to merge."));
    return;
  }

  // Opened before the shell changes; the returned step must be handed to EndUndoOperation once
  // both shell edits are done.
  const int step = StartUndoOperation(shell, QStringLiteral("Create Tray Handle"), 0);
  shell->MergeHandleIntoShell(handle, 0);
  // Runs after the merge so that it works on the shell with the handle already in it.
  shell->ReimposeModelClearance();
  EndUndoOperation(step, 0);
  // The handle's mesh goes with its item: nothing below may touch it.
  DeleteObjectsByName(QStringLiteral("tray_handle"), -1);
  // The undercut surface is optional; without one only the redraw follows.
  if (TPolyObjectVTK* surface = GetUndercutItemMesh()) surface->UpdateShellDisplay(shell);
  RequestRenderWindowRender();
}
