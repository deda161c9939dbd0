#pragma once
// TCrownBridgeConnectorsWidget: the step panel of the connectors between the crowns ("Connectors"): showing it starts
// tool 55 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeConnectorsWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeConnectorsWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeConnectorsWidget", 55, 678, true, "activeTool"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
