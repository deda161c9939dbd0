#pragma once
// TEggShellWizard: the CAD workflow wizard "Egg Shell" (page code 46).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TEggShellWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TEggShellWizard(QWidget* parent)
      : TCADWizard(parent, 46, "TEggShellWizard",
                   QT_TRANSLATE_NOOP("TEggShellWizard", "Egg Shell")) {}
};
