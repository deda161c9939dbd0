#pragma once
// TWaxupBridgeAbutmentNotchWidget: the step panel of the abutment notches ("Abutment Notch"), one
// notch per abutment, tooth by tooth, on the notch tool (72): the selected crown is the tool's
// tooth, whose notch the active-tool panel shows.  Whether "Proceed With Crown And Bridge" shows
// is asked once, when the panel is built for its step.  The list and the tool's start:
// TCrownToothToolStepWidget.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TCrownToothToolStepWidget.h"

class TWaxupBridgeAbutmentNotchWidget : public TCrownToothToolStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 72;

  explicit TWaxupBridgeAbutmentNotchWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TWaxupBridgeAbutmentNotchWidget() override;
};
