#pragma once
// TDentureWizard: the CAD workflow wizard "Denture" (page code 47), the way into the denture
// workflow (kind 14).  It drives the document's active xDentureReconstruction through
// TCADWizard's page steps (refusals under "Denture error") and shows the step panel of
// BuildDentureStep.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xDentureReconstruction;

class TDentureWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TDentureWizard(QWidget* parent);

  // The document's active reconstruction of kind 14; null otherwise.
  static xDentureReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
