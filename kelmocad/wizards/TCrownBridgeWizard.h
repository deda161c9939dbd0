#pragma once
// TCrownBridgeWizard: the CAD workflow wizard "Crown & Bridge" (page code 38), the way into the
// crown-and-bridge workflow (kind 0).  It drives the document's active crown-and-bridge
// reconstruction through TCADWizard's page steps (refusals under "Crown & bridge error") and
// shows the step panel its step list builds: the overpress list on the overpress follow-up while
// the record holds one, else the crown-and-bridge list.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xCrownBridgeReconstruction;

class TCrownBridgeWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeWizard(QWidget* parent);

  // The document's active reconstruction when it is a crown and bridge one; null otherwise.
  static xCrownBridgeReconstruction* GetReconstruction();

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
};
