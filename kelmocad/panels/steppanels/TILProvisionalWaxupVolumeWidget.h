#pragma once
// TILProvisionalWaxupVolumeWidget: the provisional's "Waxup Volume" step panel: showing it starts
// the waxup volume tool (69) on the reconstruction, whose controls (make and delete the closed
// waxup volume) are all the panel holds.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TSingleToolStepWidget.h"

class TILProvisionalWaxupVolumeWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 69;

  explicit TILProvisionalWaxupVolumeWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"ILProvisionalWaxupVolumeWidget", kToolId, 464, false, "activeToolWidget"},
                              ReconstructionBag(reconstruction), nullptr, parent) {}
};
