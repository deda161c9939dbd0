#pragma once
// TILProvisionalPillarSetupWidget: the step panel of the pillars ("Screw Access" of the kinds on
// implants): showing it starts tool 63 on the reconstruction's pillar part (none when the
// reconstruction has no pillars), whose controls the panel shows.  Above them the proceed
// buttons leave the step along its branches, each shown when the reconstruction allows it at its
// step: "Finish Work" (2), "Proceed With Connectors" (1), "Proceed With Abutments" (1 for the
// waxup kinds 3 and 7, else 3), "Proceed With Telescopic Abutments" (2 for kinds 3 and 7, else 4)
// and "Proceed With Shrink" (3 for kinds 3 and 7, else none).
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TSingleToolStepWidget.h"

class TILProvisionalPillarSetupWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TILProvisionalPillarSetupWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
};
