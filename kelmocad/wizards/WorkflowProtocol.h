#pragma once
// The wizard bar's Next and Back on a page that drives a reconstruction's workflow: finish at a
// final step, else go on when the step allows it (a refusal with a reason shows it in a warning
// titled with the page's error text), and go back when the step allows it.

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad {

enum class WorkflowMove {
  Finished,  // the workflow was at its final step and is done
  Stayed,    // refused: the record is unchanged
  Moved,     // the record went on to its next step
};

WorkflowMove WorkflowNext(xReconstruction& reconstruction, int option, QWidget* parent, const QString& errorTitle);

// True when the record went back a step.
bool WorkflowBack(xReconstruction& reconstruction);

}  // namespace vl::cad
