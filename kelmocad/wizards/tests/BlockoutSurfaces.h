#pragma once
// The "Blockout" step's work done as its tool does it, on the records of the landmark workflows:
// each blockout builds its surface on its model (no milling pass, so it stays quick), added to
// the document.  The denture's blockouts are made first, as the panel that adds the record does.

#include "xBlockoutParameters.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureReconstruction.h"

namespace blockout_steps {

inline xBlockoutParameters QuickBlockout() {
  xBlockoutParameters params;
  params.ApplyTool = false;
  return params;
}

inline void BuildBlockoutSurfaces(xDentureReconstruction& record) {
  record.InitBlockouts(true);
  for (const auto& entry : record.GetBlockouts()) entry.second->AddBlockoutSurface(QuickBlockout());
}

inline void BuildBlockoutSurfaces(xCrownBridgeMockupReconstruction& record) { record.AddBlockoutSurface(QuickBlockout()); }

// The step's refusal while a surface is missing.
inline const char* MissingSurfaceText(const xDentureReconstruction&) { return "Blockout surfaces have to be created first."; }
inline const char* MissingSurfaceText(const xCrownBridgeMockupReconstruction&) {
  return "Blockout surface has to be created first.";
}

}  // namespace blockout_steps
