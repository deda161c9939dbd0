#pragma once
// TCrownBridgeMillingSubtractionWidget: the step panel of the milling subtraction of the abutments ("Milling Subtraction"): showing it starts
// tool 59 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeMillingSubtractionWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeMillingSubtractionWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeMillingSubtractionWidget", 59, 678, true, "activeTool"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
