#pragma once
// TEditObjectWizard: the CAD workflow wizard "Edit Object" (page code 36).
// The panel of TCADWizard; its pages come with the workflow.

#include "TCADWizard.h"

class TEditObjectWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TEditObjectWizard(QWidget* parent)
      : TCADWizard(parent, 36, "TEditObjectWizard",
                   QT_TRANSLATE_NOOP("TEditObjectWizard", "Edit Object")) {}
};
