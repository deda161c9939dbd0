#pragma once
// TScanAbutmentWizard: the CAD workflow wizard "Scan Abutment" (page code 42), the way into the workflow of
// the scan abutments (kind 4).  It drives the document's active reconstruction of that kind through
// TCADWizard's page steps (refusals under "Scan abutment error"); its steps' titles and panels are those
// of BuildScanAbutmentStep (ScanAbutmentStepList.h).  While the crowns-on-abutments child runs the
// steps, the page's heading names the child instead of "Scan Abutment".
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xScanAbutmentReconstruction;

class TScanAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TScanAbutmentWizard(QWidget* parent);

  // The document's active reconstruction of kind 4; null otherwise.
  static xScanAbutmentReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
  // The crowns child's kind name while the child runs the steps, else the wizard's title.
  QString PageHeading(xReconstruction& reconstruction) const override;
};
