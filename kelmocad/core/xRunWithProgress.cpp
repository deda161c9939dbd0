/*
 * Runs a job under a modal dialog whose event loop holds the caller until the job ends, then
 * passes on how it ended. The callable variant wraps its task into a job and takes the same path.
 */
#include "xRunWithProgress.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xLambdaProgress.h"
#include "xProgressBar.h"
#include "xViewLayout.h"

bool RunWithProgressDialog(std::unique_ptr<xProgress>& job, const QString& text, bool showCancel, bool busy,
                           bool* failed) {
  if (failed) *failed = false;
  // Without a job the dialog would wait for a finish that never comes.
  if (!job) return false;
  QWidget* parent = GetDocument() ? GetDocument()->GetParentWidget() : nullptr;
  xViewLayout* layout = GetViewLayout();
  if (layout) layout->SetViewsUpdatesEnabled(false);
  bool cancelled = false;
  bool jobFailed = false;
  {
    // Failed() has to be read while the dialog still exists; the block then destroys it before the
    // views may repaint.
    xProgressBar dialog(std::move(job), &cancelled, text, showCancel, busy, parent);
    dialog.exec();
    jobFailed = dialog.Failed();
  }
  if (layout) layout->SetViewsUpdatesEnabled(true);
  if (failed) *failed = jobFailed;
  return cancelled;
}

bool RunTaskWithProgressDialog(std::function<void()> task, const QString& text, bool* failed) {
  std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>(task);
  return RunWithProgressDialog(job, text, false, true, failed);
}
