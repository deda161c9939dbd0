#pragma once
// TToothSegmentationWizard: the CAD page "Tooth Segmentation" (page code 54, CAD mode 5).  The
// page has one step and no workflow record: shown while the module runs in mode 5 it starts the
// tooth segmentation (the slice views with the dental-curve view when the planner gave a curve,
// and the tooth tool), whose settings and buttons it lists under its title.  The seeds come back
// from the ".tspr"/".tsbd" pair the module read on entering the page.  The wizard bar's Next and
// Back leave for the planner's default layout (the layout manager's step graph).
//
// @warning GUI thread only.

#include "TCADWizard.h"

class TToothSegmentationWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TToothSegmentationWizard(QWidget* parent);

 protected:
  QString PageTitle() const override;
  void showEvent(QShowEvent* event) override;
};
