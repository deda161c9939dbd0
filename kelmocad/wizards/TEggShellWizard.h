#pragma once
// TEggShellWizard: the CAD workflow wizard "Egg Shell" (page code 46), the way into the egg shell
// workflow (kind 12).  It drives the document's active egg shell through TCADWizard's page steps
// (refusals under "Egg shell error"); its steps' titles and panels are those of
// BuildEggShellStep, the shell delegate's once "Blockout" is left.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xEggShellReconstruction;

class TEggShellWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TEggShellWizard(QWidget* parent);

  // The document's active reconstruction of kind 12; null otherwise.
  static xEggShellReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
