#pragma once
// TCrownBridgeEditEmergencyProfileWidget: the step panel of the emergence profiles ("Edit Emergency Profile"): showing it starts
// tool 70 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeEditEmergencyProfileWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeEditEmergencyProfileWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeEditEmergencyProfileWidget", 70, 678, true, "activeTool"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
