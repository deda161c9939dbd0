#pragma once
// TCrownBridgeParametricAbutmentsWidget: the step panel of the abutments ("Abutments").  So far
// the single-tool frame: showing it starts the abutments tool (75) on the reconstruction, handed
// the reconstruction's first tooth.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeParametricAbutmentsWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeParametricAbutmentsWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeParametricAbutmentsWidget", 75, 827, false, "activeTool"},
                              ReconstructionBag(reconstruction), reconstruction, parent) {}
};
