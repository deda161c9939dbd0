#pragma once
// TBarAttachmentsWidget: the step panel "Bar Attachments" of the bar workflows: showing it starts
// the attachment tool (tool 67) on the reconstruction's bar part, whose controls the panel shows.
//
// @warning GUI thread only; the bar part must outlive the panel.

#include "TSingleToolStepWidget.h"

class xIBarReconstruction;

class TBarAttachmentsWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TBarAttachmentsWidget(xIBarReconstruction* barPart, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"BarAttachmentsWidget", 67, 464, false, "activeToolWidget"}, ReconstructionBag(barPart),
                              nullptr, parent) {}
};
