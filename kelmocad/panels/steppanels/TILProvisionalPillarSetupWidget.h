#pragma once
// TILProvisionalPillarSetupWidget: the step panel of the pillars ("Pillar Construction" of the
// provisional, "Screw Access" of the other kinds on implants): showing it starts tool 63 on the reconstruction's pillar part (none when the
// reconstruction has no pillars), whose controls the panel shows.  Above them the proceed
// buttons leave the step along its branches, each shown when the reconstruction allows it at its
// step: "Finish Work" (2), "Proceed With Connectors" (1), "Proceed With Abutments" (1 for the
// waxup kinds 3 and 7, else 3), "Proceed With Telescopic Abutments" (2 for kinds 3 and 7, else 4)
// and "Proceed With Shrink" (3 for kinds 3 and 7, else none).
//
// Below them the crowns' list (no pontics) and, under the tool's controls, "Apply To All Pillars"
// (TPillarSpacerStepWidget).
//
// @warning GUI thread only; the reconstruction and its teeth must outlive the panel.

#include "TPillarSpacerStepWidget.h"

class TILProvisionalPillarSetupWidget : public TPillarSpacerStepWidget {
  Q_OBJECT

 public:
  static constexpr int kToolId = 63;

  explicit TILProvisionalPillarSetupWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TILProvisionalPillarSetupWidget() override;

 private:
  void AddProceedButtons(xReconstruction* reconstruction);
};
