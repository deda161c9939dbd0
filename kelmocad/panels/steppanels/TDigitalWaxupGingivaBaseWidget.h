#pragma once
// TDigitalWaxupGingivaBaseWidget: the step panel of "Gingiva Base" in the digital waxup workflow: no controls of its
// own; showing it starts the digital waxup tool (79) on the reconstruction, whose parameter groups for the step its
// active-tool panel shows.  Showing it again while that tool runs changes nothing, and the tool outlives the panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TSingleToolStepWidget.h"

#include <QLayout>

class TDigitalWaxupGingivaBaseWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  // `reconstruction`: the digital waxup reconstruction.
  explicit TDigitalWaxupGingivaBaseWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"DigitalWaxupGingivaBaseWidget", 79, 464, false, "activeToolWidget"},
                              ReconstructionBag(reconstruction), nullptr, parent) {
    // The form lays the active-tool area straight onto the spacer.
    QWidget::layout()->setSpacing(0);
  }
};
