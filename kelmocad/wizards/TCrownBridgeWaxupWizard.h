#pragma once
// TCrownBridgeWaxupWizard: the CAD workflow wizard "Crown & Bridge Waxup" (page code 43).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TCrownBridgeWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeWaxupWizard(QWidget* parent)
      : TCADWizard(parent, 43, "TCrownBridgeWaxupWizard",
                   QT_TRANSLATE_NOOP("TCrownBridgeWaxupWizard", "Crown & Bridge Waxup")) {}
};
