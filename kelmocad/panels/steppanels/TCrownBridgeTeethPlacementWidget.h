#pragma once
// TCrownBridgeTeethPlacementWidget: the step panel of the teeth placement ("Teeth Placement").
// So far the single-tool frame: showing it starts "Modify Teeth Placement" (tool 5) on the
// library teeth (object kind 2, "Crown"); where the step allows the telescopic abutment,
// "Proceed With Telescopic Abutment" leaves the step on branch 1.
//
// @warning GUI thread only.

#include "TTelescopicStepWidget.h"

class TCrownBridgeTeethPlacementWidget : public TTelescopicStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeTeethPlacementWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TTelescopicStepWidget({"CrownBridgeTeethPlacementWidget", 5, 827, false, "activeTool"}, {{"ObjectType", 2}},
                              reconstruction, parent) {}
};
