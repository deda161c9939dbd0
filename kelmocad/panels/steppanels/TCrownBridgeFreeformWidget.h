#pragma once
// TCrownBridgeFreeformWidget: the sculpting panel of the workflows' dedicated "Freeform" steps.
// So far the frame alone: it starts no tool when shown (the sculpting buttons come with it).
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeFreeformWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeFreeformWidget(xReconstruction* /*reconstruction*/, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeFreeformWidget", 0, 827, false, "activeTool"}, {}, nullptr, parent) {}
};
