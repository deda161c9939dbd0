#pragma once
// TWaxupBridgeWizard: the CAD workflow wizard "Waxup Bridge" (page code 41), the way into the
// waxup bridge on pillars (kind 3).  It drives the document's active xWaxupBridgeReconstruction
// through TCADWizard's page steps (refusals under "Waxup and bridge error") and shows the step panel
// of BuildWaxupBridgeStep; while the waxup-on-abutments child exists its pages are the child's own.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xWaxupBridgeReconstruction;

class TWaxupBridgeWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TWaxupBridgeWizard(QWidget* parent);

  // The document's active reconstruction of kind 3; null otherwise.
  static xWaxupBridgeReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
  // While the waxup-on-abutments child runs the steps the heading names it.
  QString PageHeading(xReconstruction& reconstruction) const override;
};
