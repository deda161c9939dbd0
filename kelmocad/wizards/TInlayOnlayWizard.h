#pragma once
// TInlayOnlayWizard: the CAD workflow wizard "Inlay / Onlay" (page code 52).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TInlayOnlayWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TInlayOnlayWizard(QWidget* parent)
      : TCADWizard(parent, 52, "TInlayOnlayWizard",
                   QT_TRANSLATE_NOOP("TInlayOnlayWizard", "Inlay / Onlay")) {}
};
