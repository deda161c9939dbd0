#pragma once
// TILProvisionalBlockoutWidget: the step panel of the blockout ("Blockout" of the overpress
// follow-up and of the provisional, mock-up, waxup and egg shell workflows): showing it starts
// the blockout tool (68) on the reconstruction's blockout part.  Without a blockout part the bag
// names no reconstruction, so the tool is not built on nothing: no tool runs, the panel stays
// empty, and the step's check reports the missing blockout on Next.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class xBlockoutReconstruction;

class TILProvisionalBlockoutWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TILProvisionalBlockoutWidget(xBlockoutReconstruction* blockout, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"ILProvisionalBlockoutWidget", 68, 464, false, "activeToolWidget"},
                              blockout ? ReconstructionBag(blockout) : Properties{}, nullptr, parent) {}
};
