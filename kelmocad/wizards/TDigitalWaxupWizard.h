#pragma once
// TDigitalWaxupWizard: the CAD workflow wizard "Digital Waxup" (page code 48), the way into the digital waxup
// workflow (kind 15).  It drives the document's active xDigitalWaxupReconstruction through
// TCADWizard's page steps (refusals under "Digital waxup error") and shows the step panel of
// BuildDigitalWaxupStep.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xDigitalWaxupReconstruction;

class TDigitalWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TDigitalWaxupWizard(QWidget* parent);

  // The document's active reconstruction of kind 15; null otherwise.
  static xDigitalWaxupReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
