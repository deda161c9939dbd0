#pragma once
// TCrownBridgeShrinkingConnectorsWidget: the step panel of the connectors of the shrunk crowns ("Shrinking Connectors"); the connectors tool as on "Connectors": showing it starts
// tool 55 on the reconstruction, whose controls the panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeShrinkingConnectorsWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeShrinkingConnectorsWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeShrinkingConnectorsWidget", 55, 678, true, "activeTool"}, ReconstructionBag(reconstruction), reconstruction,
                              parent) {}
};
