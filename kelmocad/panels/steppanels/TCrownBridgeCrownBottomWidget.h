#pragma once
// TCrownBridgeCrownBottomWidget: the step panel of the crowns' inside parts ("Inside Parts",
// "Crown Bottoms"): showing it starts the crown bottoms tool (45) on the reconstruction.  Where
// the reconstruction's step allows the telescopic abutment, "Proceed With Telescopic Abutment"
// leaves the step on branch 1 (the crown-and-bridge waxup's crown bottoms; never the plain
// crown-and-bridge inside parts).
//
// @warning GUI thread only.

#include "TTelescopicStepWidget.h"

class TCrownBridgeCrownBottomWidget : public TTelescopicStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeCrownBottomWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TTelescopicStepWidget({"CrownBridgeCrownBottomWidget", 45, 464, false, "activeToolWidget"},
                              ReconstructionBag(reconstruction), reconstruction, parent) {}
};
