// Crown shrinks, emergency profiles, closed crowns with the overpress follow-up, abutments.
// Placeholders until they are built.
#include "xCrownBridgeReconstruction.h"

bool xCrownBridgeReconstruction::CreateCrownShrinks(bool) { return false; }
bool xCrownBridgeReconstruction::PostprocessShrinks() { return false; }
bool xCrownBridgeReconstruction::BuildEmergencyProfiles() { return false; }
bool xCrownBridgeReconstruction::CreateEmergencyProfiles() { return false; }
bool xCrownBridgeReconstruction::InitializeCrowns() { return false; }
bool xCrownBridgeReconstruction::CreateTelescopicAbutments() { return false; }
bool xCrownBridgeReconstruction::CreateAbutmentObjects(bool) { return false; }
