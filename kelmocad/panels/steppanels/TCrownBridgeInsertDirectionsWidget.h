#pragma once
// TCrownBridgeInsertDirectionsWidget: the step panel of the insertion directions of the crowns ("Insert Directions", "Milling Direction"): showing it starts
// tool 44 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeInsertDirectionsWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeInsertDirectionsWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeInsertDirectionsWidget", 44, 464, false, "activeToolWidget"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
