#pragma once
// TScanAbutmentWizard: the CAD workflow wizard "Scan Abutment" (page code 42).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TScanAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TScanAbutmentWizard(QWidget* parent)
      : TCADWizard(parent, 42, "TScanAbutmentWizard",
                   QT_TRANSLATE_NOOP("TScanAbutmentWizard", "Scan Abutment")) {}
};
