#pragma once
// TCrownBridgeMockupWizard: the CAD workflow wizard "Crown & Bridge Mockup" (page code 45), the way into the mock-up
// workflow (kind 11).  It drives the document's active xCrownBridgeMockupReconstruction through
// TCADWizard's page steps (refusals under "Crown & bridge mockup error") and shows the step panel of
// BuildCrownBridgeMockupStep.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xCrownBridgeMockupReconstruction;

class TCrownBridgeMockupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeMockupWizard(QWidget* parent);

  // The document's active reconstruction of kind 11; null otherwise.
  static xCrownBridgeMockupReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
