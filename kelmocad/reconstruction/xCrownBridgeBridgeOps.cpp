// Touching crowns merged into bridges, connectors, unit bridges and the milling subtraction.
// Placeholders until they are built.
#include "xCrownBridgeReconstruction.h"

bool xCrownBridgeReconstruction::MergeTouchingCrowns(bool) { return false; }
bool xCrownBridgeReconstruction::InitializeConnectors(bool) { return false; }
bool xCrownBridgeReconstruction::CreateUnitBridges(bool) { return false; }
bool xCrownBridgeReconstruction::SubtractMillingMesh(vtkPolyData*) { return false; }
