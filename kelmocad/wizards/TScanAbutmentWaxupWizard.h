#pragma once
// TScanAbutmentWaxupWizard: the CAD workflow wizard "Scan Abutment Waxup" (page code 44), the way
// into the scan abutment waxup's workflow (kind 7).  It drives the document's active
// reconstruction of that kind through TCADWizard's page steps (refusals under "Scan abutment
// waxup error"); its steps' titles and panels are those of BuildScanAbutmentWaxupStep
// (ScanAbutmentStepList.h), the waxup-on-abutments child's pages while the child exists.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xScanAbutmentWaxupReconstruction;

class TScanAbutmentWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TScanAbutmentWaxupWizard(QWidget* parent);

  // The document's active reconstruction of kind 7; null otherwise.
  static xScanAbutmentWaxupReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
  // While the waxup-on-abutments child runs the steps the heading names it.
  QString PageHeading(xReconstruction& reconstruction) const override;
};
