#pragma once
// TCrownBridgeWizard: the CAD workflow wizard "Crown & Bridge" (page code 38).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TCrownBridgeWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeWizard(QWidget* parent)
      : TCADWizard(parent, 38, "TCrownBridgeWizard",
                   QT_TRANSLATE_NOOP("TCrownBridgeWizard", "Crown & Bridge")) {}
};
