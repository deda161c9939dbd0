#pragma once
// TCrownBridgeWaxupShrinkingWidget: the step panel of the shrinking of a waxup ("Shrink" of the waxup kinds): showing it starts
// tool 76 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeWaxupShrinkingWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeWaxupShrinkingWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeWaxupShrinkingWidget", 76, 827, false, "activeTool"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
