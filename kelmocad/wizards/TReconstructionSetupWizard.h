#pragma once
// TReconstructionSetupWizard: the CAD workflow wizard "Reconstruction Setup" (page code 37).
// A tool widget; its pages come with the workflow.

#include "TToolWidget.h"

class TReconstructionSetupWizard : public TToolWidget {
  Q_OBJECT

 public:
  explicit TReconstructionSetupWizard(QWidget* parent)
      : TToolWidget(parent, 0, "TReconstructionSetupWizard",
                    QT_TRANSLATE_NOOP("TReconstructionSetupWizard", "Reconstruction Setup")) {}

  int GetPageCode() const { return 37; }
};
