#pragma once
// TEggShellWaxupWizard: the CAD workflow wizard "Egg Shell Waxup" (page code 51), the way into
// the egg shell waxup workflow (kind 18).  It drives the document's active egg shell waxup
// through TCADWizard's page steps (refusals under "Crown & bridge error"); its steps' titles and
// panels are those of BuildEggShellStep, the waxup shell delegate's once "Blockout" is left.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xEggShellWaxupReconstruction;

class TEggShellWaxupWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TEggShellWaxupWizard(QWidget* parent);

  // The document's active reconstruction of kind 18; null otherwise.
  static xEggShellWaxupReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
