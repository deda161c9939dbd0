/*
 * Fills the project reader's table of reconstruction makers, so that an element name found in a
 * project can be turned into an object of the matching class. One template does the work for each
 * class, and the single public function lists the classes.
 */
#include "xReconstructionProjectRecords.h"

#include "xDocumentProject.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xBarScanAbutmentReconstruction.h"
#include "xBoneSegmentationReconstruction.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xCrownBridgeShellReconstruction.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xCustomAbutmentReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xEggShellReconstruction.h"
#include "xEggShellWaxupReconstruction.h"
#include "xILProvisionalReconstruction.h"
#include "xInlayOnlayReconstruction.h"
#include "xModelReconstruction.h"
#include "xScanAbutmentReconstruction.h"
#include "xScanAbutmentWaxupReconstruction.h"
#include "xWaxupBridgeReconstruction.h"
#include "xWaxupBridgeShellReconstruction.h"

namespace {

// T needs a default constructor: a throwaway instance is built here just to ask for its element
// name, so the name is kept in the class alone.
template <typename T>
void Register() {
  // The maker captures nothing and can outlive this call; whoever calls it owns the new object.
  RegisterReconstructionMaker(T().GetElementName(), [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterReconstructionProjectRecords() {
  // A new reconstruction class needs its own line here, or this function registers no maker for
  // its element name.
  Register<xBarCustomAbutmentReconstruction>();
  Register<xBarScanAbutmentReconstruction>();
  Register<xBoneSegmentationReconstruction>();
  Register<xCrownBridgeMockupReconstruction>();
  Register<xCrownBridgeReconstruction>();
  Register<xCrownBridgeWaxupAbutmentReconstruction>();
  Register<xCrownBridgeShellReconstruction>();
  Register<xCrownBridgeWaxupReconstruction>();
  Register<xCustomAbutmentReconstruction>();
  Register<xDentureReconstruction>();
  Register<xDigitalWaxupReconstruction>();
  Register<xEggShellReconstruction>();
  Register<xEggShellWaxupReconstruction>();
  Register<xILProvisionalReconstruction>();
  Register<xInlayOnlayReconstruction>();
  Register<xModelReconstruction>();
  Register<xScanAbutmentReconstruction>();
  Register<xScanAbutmentWaxupReconstruction>();
  Register<xWaxupBridgeReconstruction>();
  Register<xWaxupBridgeShellReconstruction>();
}
