#pragma once
// TDentureWizard: the CAD workflow wizard "Denture" (page code 47).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TDentureWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TDentureWizard(QWidget* parent)
      : TCADWizard(parent, 47, "TDentureWizard",
                   QT_TRANSLATE_NOOP("TDentureWizard", "Denture")) {}
};
