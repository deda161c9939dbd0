#pragma once
// TBarAttachmentsWidget: the "Bar Attachments" step panel of the bar-carrying workflows: showing
// it starts the attachments tool (67) on the reconstruction's bar part, whose controls (add an
// attachment from a file, remove attachments, move the placed ones) are all the panel holds.
// Shown again while tool 67 runs, it changes nothing.
//
// @warning GUI thread only; the bar part must outlive the panel.

#include "TSingleToolStepWidget.h"

class xIBarReconstruction;

class TBarAttachmentsWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 67;

  explicit TBarAttachmentsWidget(xIBarReconstruction* barPart, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"BarAttachmentsWidget", kToolId, 464, false, "activeToolWidget"},
                              ReconstructionBag(barPart), nullptr, parent),
        barPart(barPart) {}

  xIBarReconstruction* GetBarPart() const { return barPart; }

 private:
  xIBarReconstruction* barPart = nullptr;
};
