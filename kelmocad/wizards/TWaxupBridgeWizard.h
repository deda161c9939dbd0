#pragma once
// TWaxupBridgeWizard: the CAD workflow wizard "Waxup Bridge" (page code 41).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TWaxupBridgeWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TWaxupBridgeWizard(QWidget* parent)
      : TCADWizard(parent, 41, "TWaxupBridgeWizard",
                   QT_TRANSLATE_NOOP("TWaxupBridgeWizard", "Waxup Bridge")) {}
};
