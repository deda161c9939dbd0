#pragma once
// TBarCustomAbutmentWizard: the CAD workflow wizard "Bar Custom Abutment" (page code 49).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TBarCustomAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TBarCustomAbutmentWizard(QWidget* parent)
      : TCADWizard(parent, 49, "TBarCustomAbutmentWizard",
                   QT_TRANSLATE_NOOP("TBarCustomAbutmentWizard", "Bar Custom Abutment")) {}
};
