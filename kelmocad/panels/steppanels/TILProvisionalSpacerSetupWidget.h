#pragma once
// TILProvisionalSpacerSetupWidget: the provisional's "Spacer Construction" step panel: showing it
// starts the pillar set-up tool as the spacer tool (64) on the reconstruction's pillar part.
// Every tooth is listed, pontics too; the selected one is the tool's tooth, and "Apply To All
// Spacer" hands the tool's values to every listed tooth (TPillarSpacerStepWidget).
//
// @warning GUI thread only; the reconstruction and its teeth must outlive the panel.

#include "TPillarSpacerStepWidget.h"

class TILProvisionalSpacerSetupWidget : public TPillarSpacerStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 64;

  explicit TILProvisionalSpacerSetupWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TPillarSpacerStepWidget("ILProvisionalSpacerSetupWidget", kToolId, reconstruction, parent) {
    AddTeethList(reconstruction, false);
    AddApplyButton(QT_TRANSLATE_NOOP("ILProvisionalSpacerSetupWidget", "Apply To All Spacer"));
  }
};
