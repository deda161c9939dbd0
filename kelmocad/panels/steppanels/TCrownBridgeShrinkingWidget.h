#pragma once
// TCrownBridgeShrinkingWidget: the step panel of the shrinking of the crowns ("Shrinking"): showing it starts
// tool 54 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeShrinkingWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeShrinkingWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeShrinkingWidget", 54, 678, true, "activeTool"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
