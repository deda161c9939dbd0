#pragma once
// TBarCustomAbutmentWizard: the CAD workflow wizard "Bar Custom Abutment" (page code 49), the way
// into the bar on custom abutments (kind 16).  It drives the document's active reconstruction of
// that kind through TCADWizard's page steps (refusals under "Bar error"); its steps' titles and
// panels are those of BuildBarCustomAbutmentStep, each panel carrying its own tool controls.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xBarCustomAbutmentReconstruction;

class TBarCustomAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TBarCustomAbutmentWizard(QWidget* parent);

  // The document's active reconstruction of kind 16; null otherwise.
  static xBarCustomAbutmentReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
