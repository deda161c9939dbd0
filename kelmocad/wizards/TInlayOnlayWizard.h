#pragma once
// TInlayOnlayWizard: the CAD workflow wizard "Inlay / Onlay" (page code 52), the way into the inlay/onlay
// workflow (kind 20).  It drives the document's active xInlayOnlayReconstruction through
// TCADWizard's page steps (refusals under "Crown & bridge error") and shows the step panel of
// BuildInlayOnlayStep.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xInlayOnlayReconstruction;

class TInlayOnlayWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TInlayOnlayWizard(QWidget* parent);

  // The document's active reconstruction of kind 20; null otherwise.
  static xInlayOnlayReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
