#pragma once
// TBarScanAbutmentWizard: the CAD workflow wizard "Bar Scan Abutment" (page code 50), the way into the workflow of
// the bar on scan abutments (kind 17).  It drives the document's active reconstruction of that kind through
// TCADWizard's page steps (refusals under "Bar error"); its steps' titles and panels are those
// of BuildBarScanAbutmentStep (ScanAbutmentStepList.h).
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xBarScanAbutmentReconstruction;

class TBarScanAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TBarScanAbutmentWizard(QWidget* parent);

  // The document's active reconstruction of kind 17; null otherwise.
  static xBarScanAbutmentReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
