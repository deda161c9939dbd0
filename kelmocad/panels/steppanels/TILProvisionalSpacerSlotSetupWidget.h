#pragma once
// TILProvisionalSpacerSlotSetupWidget: the provisional's "Spacer/Slot Construction" step panel:
// showing it starts the pillar set-up tool as the spacer and slot tool (65) on the
// reconstruction's pillar part.  The crowns are listed (a slot needs an implant, so no pontics);
// the selected one is the tool's tooth, and "Apply To All" hands the tool's values to every
// listed tooth (TPillarSpacerStepWidget).
//
// @warning GUI thread only; the reconstruction and its teeth must outlive the panel.

#include "TPillarSpacerStepWidget.h"

class TILProvisionalSpacerSlotSetupWidget : public TPillarSpacerStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 65;

  explicit TILProvisionalSpacerSlotSetupWidget(xReconstruction* reconstruction, QWidget* parent = nullptr)
      : TPillarSpacerStepWidget("ILProvisionalSpacerSlotSetupWidget", kToolId, reconstruction, parent) {
    AddTeethList(reconstruction, true);
    AddApplyButton(QT_TRANSLATE_NOOP("ILProvisionalSpacerSlotSetupWidget", "Apply To All"));
  }
};
