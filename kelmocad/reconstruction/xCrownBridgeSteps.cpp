// The crown-and-bridge step machine: preconditions, forward and backward transitions.
// Placeholder until the machine is built; every transition refuses.
#include "xCrownBridgeReconstruction.h"

bool xCrownBridgeReconstruction::CanGoNext(QString&, int) { return false; }
bool xCrownBridgeReconstruction::IsFinalStep() { return false; }
void xCrownBridgeReconstruction::NextStep(int) {}
void xCrownBridgeReconstruction::PreviousStep() {}
