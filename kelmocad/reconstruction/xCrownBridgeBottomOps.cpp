// Crown bottoms, library teeth and merged crowns.  Placeholders until they are built.
#include "xCrownBridgeReconstruction.h"

bool xCrownBridgeReconstruction::SetUpCrownBottoms() { return false; }
bool xCrownBridgeReconstruction::CreateCrownBottoms() { return false; }
void xCrownBridgeReconstruction::PlaceLibraryTeeth(bool) {}
void xCrownBridgeReconstruction::ResetCrownDirections() {}
void xCrownBridgeReconstruction::RefreshCrownFrames() {}
void xCrownBridgeReconstruction::RebuildTeethChain() {}
void xCrownBridgeReconstruction::PreprocessMeshes() {}
void xCrownBridgeReconstruction::ApplyBottomParameters() {}
bool xCrownBridgeReconstruction::MergeCrowns(float) { return false; }
bool xCrownBridgeReconstruction::UpdateMergedCrowns() { return false; }
void xCrownBridgeReconstruction::ProtectMergedBoundaries() {}
std::vector<xMeshLabel*> xCrownBridgeReconstruction::GetBottomMeshes() const { return {}; }
std::vector<xMeshLabel*> xCrownBridgeReconstruction::GetMarginBorderMeshes() const { return {}; }
std::vector<xMeshLabel*> xCrownBridgeReconstruction::GetBottomLabels() const { return {}; }
std::vector<vtkPolyData*> xCrownBridgeReconstruction::GetCrownMergeMeshes() const { return {}; }
void xCrownBridgeReconstruction::CleanAreaMesh(const QString&, vtkPolyData*, float) {}
void xCrownBridgeReconstruction::OffsetAreaMesh(const QString&, vtkPolyData*, float, bool, bool) {}
