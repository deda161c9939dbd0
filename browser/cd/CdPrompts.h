#pragma once
// The boxes and dialogs of the patient CD runs.  The command-line runs show them without a
// browser window; under the program's test seam (VARNOLITH_TEST_AUTOCLOSE_MS) nobody answers,
// so each modal box or dialog is closed (cancelled) after that time and the run goes on.

#include "MessageSink.h"

namespace vl::cd {

// Closes the modal widget shown then after the seam's time, when the seam is set.
void ArmAutoClose();

// A message box through the message sink, closed by the seam when nobody answers.
int ShowCdMessage(const vl::MessageRequest& request);

}  // namespace vl::cd
