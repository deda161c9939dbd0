#pragma once
// TCustomAbutmentWizard: the CAD workflow wizard "Custom Abutment" (page code 40).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TCustomAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCustomAbutmentWizard(QWidget* parent)
      : TCADWizard(parent, 40, "TCustomAbutmentWizard",
                   QT_TRANSLATE_NOOP("TCustomAbutmentWizard", "Custom Abutment")) {}
};
