#pragma once
// TBarScanAbutmentWizard: the CAD workflow wizard "Bar Scan Abutment" (page code 50).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TBarScanAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TBarScanAbutmentWizard(QWidget* parent)
      : TCADWizard(parent, 50, "TBarScanAbutmentWizard",
                   QT_TRANSLATE_NOOP("TBarScanAbutmentWizard", "Bar Scan Abutment")) {}
};
