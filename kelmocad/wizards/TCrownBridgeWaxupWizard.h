#pragma once
// TCrownBridgeWaxupWizard: the CAD workflow wizard "Crown & Bridge Waxup" (page code 43), the way into the crown-and-bridge waxup
// workflow (kind 6).  It drives the document's active xCrownBridgeWaxupReconstruction through
// TCADWizard's page steps (refusals under "Crown and bridge waxup error") and shows the step panel of
// BuildCrownBridgeWaxupStep, or while its overpress follow-up (kind 22) exists the follow-up's
// ("Blockout", "Modelation", "Freeform").
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xCrownBridgeWaxupReconstruction;

class TCrownBridgeWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeWaxupWizard(QWidget* parent);

  // The document's active reconstruction of kind 6; null otherwise.
  static xCrownBridgeWaxupReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
