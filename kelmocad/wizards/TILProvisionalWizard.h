#pragma once
// TILProvisionalWizard: the CAD workflow wizard "IL Provisional" (page code 39), the way into the
// implant-borne provisional workflow.  It drives the document's active provisional
// reconstruction through the workflow protocol: Next with an option (at the first step the
// workflow: the wizard bar's Next and "Pillars And Bar" give 0, "Spacers" 1, "Spacers And Slots"
// 2, "Spacers And Waxup Bridge" 3), Back, and at a final step the finish, which leaves the
// workflow for the reconstruction set-up page.  A refused step shows its reason under
// "Immediate load provisional error".  The page's title follows the reconstruction's step.
//
// Each step starts its tool (StartStepTool: the blockout step the blockout tool 68, the
// waxup-volume step the waxup volume tool 69, whose panels make, edit and delete the blockout
// surface and the waxup volume).  Its own panel stands in for the other step panels: the workflow
// choice at the first step, "Apply To All
// Pillars" at the pillar step and "Apply To All Spacer" at the spacer steps (the running pillar
// tool's values to every tooth).
//
// At the waxup-bridge step (9) the page walks the follow-up's own steps (kind 10,
// BuildWaxupBridgeILWithoutBarStep): their titles and step panels, which start their tools;
// going back from the follow-up's first step returns to the spacer step.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class QLabel;
class QPushButton;
class xILProvisionalReconstruction;

class TILProvisionalWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TILProvisionalWizard(QWidget* parent);

  static QString StepTitle(int step);
  // The document's active reconstruction when it is a provisional one; null otherwise.
  static xILProvisionalReconstruction* GetReconstruction();

  bool Start(int& page) override;
  bool Next(int& page, int option) override;
  bool Back(int& page) override;
  // The step title the page shows: the follow-up's own step title while it exists.
  static QString CurrentStepTitle(xILProvisionalReconstruction& reconstruction);

  QLabel* GetStepTitleLabel() const { return stepTitle; }
  QPushButton* GetWorkflowButton(int workflow) const { return workflows[workflow]; }
  QPushButton* GetApplyToAllButton() const { return applyToAll; }

 protected:
  void showEvent(QShowEvent* event) override;
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;

 private:
  void ShowStep(xILProvisionalReconstruction& reconstruction);
  void UpdatePanel(xILProvisionalReconstruction* reconstruction);
  void OnWorkflow(int workflow);

  QLabel* stepTitle = nullptr;
  QPushButton* workflows[4] = {};
  QPushButton* applyToAll = nullptr;
};
