#pragma once
// TCrownBridgeParametricAbutmentsWidget: the step panel of the abutments ("Abutments"), one
// parametric abutment per crown tooth, on the abutments tool (75): the selected crown is the
// tool's active tooth, whose abutment values the active-tool panel shows.  Whether "Proceed With
// Crown And Bridge" shows is asked at every show.  The list and the tool's start:
// TCrownToothToolStepWidget.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TCrownToothToolStepWidget.h"

class TCrownBridgeParametricAbutmentsWidget : public TCrownToothToolStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 75;

  explicit TCrownBridgeParametricAbutmentsWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TCrownBridgeParametricAbutmentsWidget() override;
};
