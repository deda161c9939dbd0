#pragma once
// TILProvisionalWizard: the CAD workflow wizard "IL Provisional" (page code 39).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TILProvisionalWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TILProvisionalWizard(QWidget* parent)
      : TCADWizard(parent, 39, "TILProvisionalWizard",
                   QT_TRANSLATE_NOOP("TILProvisionalWizard", "IL Provisional")) {}
};
