#pragma once
// TCustomAbutmentWizard: the CAD workflow wizard "Custom Abutment" (page code 40), the way into
// the custom-abutment workflow (kind 2).  It drives the document's active custom-abutment
// reconstruction through TCADWizard's page steps (refusals under "Custom abutment error").  Its
// steps' titles and panels are those of BuildCustomAbutmentStep; while the reconstruction has
// its crowns-on-abutments child, title and panel follow the child's step with the
// crowns-on-abutments step list (and the overpress list once the child holds its overpress
// follow-up), and the page's heading names the child instead of "Custom Abutment".
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xCustomAbutmentReconstruction;

class TCustomAbutmentWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCustomAbutmentWizard(QWidget* parent);

  // The document's active reconstruction of kind 2; null otherwise.
  static xCustomAbutmentReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
  // The crowns child's kind name while the child runs the steps, else the wizard's title.
  QString PageHeading(xReconstruction& reconstruction) const override;
};
