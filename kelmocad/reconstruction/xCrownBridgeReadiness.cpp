// Readiness checks and the clear and delete operations the step machine runs on the way back.
// Placeholders until they are built.
#include "xCrownBridgeReconstruction.h"

bool xCrownBridgeReconstruction::AreCrownBottomsDone() { return false; }
bool xCrownBridgeReconstruction::AreShrinksDone() { return false; }
bool xCrownBridgeReconstruction::AreConnectorsDefined() { return false; }
void xCrownBridgeReconstruction::ClearEmergencyProfiles() {}
void xCrownBridgeReconstruction::DeleteEmergencyProfileObjects() {}
void xCrownBridgeReconstruction::ClearAreaScalars() {}
void xCrownBridgeReconstruction::DeleteUnitBridges() {}
void xCrownBridgeReconstruction::DeleteMergedBridges() {}
void xCrownBridgeReconstruction::ClearConnectors() {}
void xCrownBridgeReconstruction::DeleteCrownBottomObjects() {}
void xCrownBridgeReconstruction::DeleteShrunkCrownObjects() {}
void xCrownBridgeReconstruction::ClearBottomMergeMeshes() {}
void xCrownBridgeReconstruction::DeleteMergedCrowns() {}
void xCrownBridgeReconstruction::DeleteShrinks() {}
void xCrownBridgeReconstruction::ClearCrownBottoms() {}
void xCrownBridgeReconstruction::ClearCurvature() {}
void xCrownBridgeReconstruction::DeleteOverpress() {}
void xCrownBridgeReconstruction::DeleteCrowns() {}
void xCrownBridgeReconstruction::TakeCrownBottoms(std::map<int, std::shared_ptr<xCrownBottom>>&) {}
void xCrownBridgeReconstruction::CloseMergedCrowns(bool, bool, bool) {}
void xCrownBridgeReconstruction::RestoreMergedCrowns() {}
void xCrownBridgeReconstruction::SaveResultCopies() {}
void xCrownBridgeReconstruction::RestoreResultCopies() {}
void xCrownBridgeReconstruction::CopyCreatedDirections() {}
