#pragma once
// TScanAbutmentBottomMarginWidget: the step panel "Bottom Margin" of the workflows on scan bodies
// (the egg shells among them): showing it starts the scan-abutment bottom-margin tool (74) on
// the reconstruction's support bottoms, whose values its active-tool panel shows.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TScanAbutmentBottomMarginWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TScanAbutmentBottomMarginWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"ScanAbutmentBottomMarginWidget", 74, 678, true, "activeTool"},
                              ReconstructionBag(reconstruction), reconstruction, parent) {}
};
