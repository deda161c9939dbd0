#pragma once
// TScanAbutmentWaxupWizard: the CAD workflow wizard "Scan Abutment Waxup" (page code 44).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TScanAbutmentWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TScanAbutmentWaxupWizard(QWidget* parent)
      : TCADWizard(parent, 44, "TScanAbutmentWaxupWizard",
                   QT_TRANSLATE_NOOP("TScanAbutmentWaxupWizard", "Scan Abutment Waxup")) {}
};
