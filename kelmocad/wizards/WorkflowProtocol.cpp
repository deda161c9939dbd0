/*
 * Each move asks the reconstruction first and acts on it only after a yes; no state is kept here
 * between calls.
 */
#include "WorkflowProtocol.h"

#include "MessageSink.h"
#include "xReconstruction.h"

#include <QString>

namespace vl::cad {

WorkflowMove WorkflowNext(xReconstruction& reconstruction, int option, QWidget* parent, const QString& errorTitle) {
  // Tested before CanGoNext, so a final step finishes without that check and can't be refused
  // here.
  if (reconstruction.IsFinalStepFor(option)) {
    reconstruction.OnWizardFinish();
    return WorkflowMove::Finished;
  }
  QString message;
  if (!reconstruction.CanGoNext(message, option)) {
    // Steps that never go on by themselves give no reason; there is nothing to show then.
    if (!message.isEmpty()) {
      vl::MessageRequest request;
      request.kind = vl::MessageKind::Warning;
      request.parent = parent;
      request.title = errorTitle;
      request.text = message;
      vl::ShowMessage(request);
    }
    return WorkflowMove::Stayed;
  }
  // Takes the same option CanGoNext was asked about, so the branch checked is the branch taken.
  reconstruction.NextStep(option);
  return WorkflowMove::Moved;
}

bool WorkflowBack(xReconstruction& reconstruction) {
  // Unlike Next, a refusal shows no message; the caller learns of it only from false.
  if (!reconstruction.CanGoBack()) return false;
  reconstruction.PreviousStep();
  return true;
}

}  // namespace vl::cad
