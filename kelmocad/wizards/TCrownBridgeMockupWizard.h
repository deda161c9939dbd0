#pragma once
// TCrownBridgeMockupWizard: the CAD workflow wizard "Crown & Bridge Mockup" (page code 45).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TCrownBridgeMockupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeMockupWizard(QWidget* parent)
      : TCADWizard(parent, 45, "TCrownBridgeMockupWizard",
                   QT_TRANSLATE_NOOP("TCrownBridgeMockupWizard", "Crown & Bridge Mockup")) {}
};
