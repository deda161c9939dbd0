#pragma once
// TDentureBlockoutWidget: the step panel of "Blockout" in the denture workflow: no controls of its own; showing it
// starts the denture tool (78) on the reconstruction, whose parameter groups for the step its active-tool panel shows.
// Showing it again while that tool runs changes nothing, and the tool outlives the panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TSingleToolStepWidget.h"

#include <QLayout>

class TDentureBlockoutWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  // `reconstruction`: the denture reconstruction.
  explicit TDentureBlockoutWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"DentureBlockoutWidget", 78, 464, false, "activeToolWidget"},
                              ReconstructionBag(reconstruction), nullptr, parent) {
    // The form lays the active-tool area straight onto the spacer.
    QWidget::layout()->setSpacing(0);
  }
};
