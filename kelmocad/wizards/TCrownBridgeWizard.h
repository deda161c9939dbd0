#pragma once
// TCrownBridgeWizard: the CAD workflow wizard "Crown & Bridge" (page code 38), the way into the
// crown-and-bridge workflow.  It drives the document's active crown-and-bridge reconstruction
// through the workflow protocol: Next with an option (0 from the wizard bar's Next, 1 and 2 from
// the proceed buttons of the step's panel), Back, and at a final step the finish, which leaves
// the workflow for the reconstruction set-up page.  A refused step shows its reason under
// "Crown & bridge error".  The page's title follows the reconstruction's step.
//
// Its own panel stands in for the step panels: the step's title and the proceed buttons the
// step offers ("Proceed With Telescopic Abutment", "Proceed With Connectors", "Proceed With
// Overpress", "Finish Work").
//
// @warning GUI thread only.

#include "TCADWizard.h"

class QLabel;
class QPushButton;
class xCrownBridgeReconstruction;

class TCrownBridgeWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TCrownBridgeWizard(QWidget* parent);

  // The page title of a step; empty for a step the workflow does not have.
  static QString StepTitle(int step);
  // The document's active reconstruction when it is a crown and bridge one; null otherwise.
  static xCrownBridgeReconstruction* GetReconstruction();

  // Nothing applies without an active crown-and-bridge reconstruction.
  bool Start(int& page) override;
  bool Next(int& page, int option) override;
  bool Back(int& page) override;

  QLabel* GetStepTitleLabel() const { return stepTitle; }
  QPushButton* GetTelescopicButton() const { return telescopic; }
  QPushButton* GetConnectorsButton() const { return connectors; }
  QPushButton* GetOverpressButton() const { return overpress; }
  QPushButton* GetFinishWorkButton() const { return finishWork; }
  QPushButton* GetNotchButton() const { return notch; }

 protected:
  // The panel follows the reconstruction it finds when the page comes up.
  void showEvent(QShowEvent* event) override;

 private:
  // Refreshes the reconstruction's step display and the panel.
  void ShowStep(xCrownBridgeReconstruction& reconstruction);
  // The step's title and buttons; without a reconstruction a hint and nothing to press.
  void UpdatePanel(xCrownBridgeReconstruction* reconstruction);
  // A proceed button: Next with its option.
  void OnProceed(int option);

  QLabel* stepTitle = nullptr;
  QPushButton* telescopic = nullptr;
  QPushButton* connectors = nullptr;
  QPushButton* overpress = nullptr;
  QPushButton* finishWork = nullptr;
  // Once the abutments have their objects: switches to the notch tool.
  QPushButton* notch = nullptr;
};
