#pragma once
// xReconstructionObjectsGroup: the objects a reconstruction names under its own headings, copied
// when the group is made; it remembers the reconstruction (not owned).

#include "xObjectsGroup.h"
#include "xReconstruction.h"

class xReconstructionObjectsGroup : public xObjectsGroup {
 public:
  explicit xReconstructionObjectsGroup(xReconstruction* reconstruction)
      : xObjectsGroup(reconstruction->GetObjectGroups()), reconstruction(reconstruction) {}
  xReconstruction* GetReconstruction() const { return reconstruction; }

 private:
  xReconstruction* reconstruction;
};
