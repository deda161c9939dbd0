#pragma once
// TDigitalWaxupWizard: the CAD workflow wizard "Digital Waxup" (page code 48).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TDigitalWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TDigitalWaxupWizard(QWidget* parent)
      : TCADWizard(parent, 48, "TDigitalWaxupWizard",
                   QT_TRANSLATE_NOOP("TDigitalWaxupWizard", "Digital Waxup")) {}
};
