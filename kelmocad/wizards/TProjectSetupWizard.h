#pragma once
// TProjectSetupWizard: the CAD workflow wizard "Project Setup" (page code 35).
// A tool widget; its pages come with the workflow.

#include "TToolWidget.h"

class TProjectSetupWizard : public TToolWidget {
  Q_OBJECT

 public:
  explicit TProjectSetupWizard(QWidget* parent)
      : TToolWidget(parent, 0, "TProjectSetupWizard",
                    QT_TRANSLATE_NOOP("TProjectSetupWizard", "Project Setup")) {}

  int GetPageCode() const { return 35; }
};
