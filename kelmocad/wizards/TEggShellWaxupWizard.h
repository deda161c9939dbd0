#pragma once
// TEggShellWaxupWizard: the CAD workflow wizard "Egg Shell Waxup" (page code 51).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TEggShellWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TEggShellWaxupWizard(QWidget* parent)
      : TCADWizard(parent, 51, "TEggShellWaxupWizard",
                   QT_TRANSLATE_NOOP("TEggShellWaxupWizard", "Egg Shell Waxup")) {}
};
