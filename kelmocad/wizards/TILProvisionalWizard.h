#pragma once
// TILProvisionalWizard: the CAD workflow wizard "IL Provisional" (page code 39), the way into the
// implant-borne provisional workflow.  It drives the document's active provisional
// reconstruction through the workflow protocol: Next with a branch (the wizard bar's Next 0; at
// the first step the margin panel's buttons choose the spacer workflows 1 to 3), Back, and at a
// final step the finish, which leaves the workflow for the reconstruction set-up page.  A refused
// step shows its reason under "Immediate load provisional error".  The page's title follows the
// reconstruction's step.
//
// Each step shows its step panel, which starts the step's tool: the margins (tool 62, the teeth
// listed), the pillars (63), the bar construction (66), the blockout (68), the waxup volume (69),
// the spacers (64) and the spacers with slots (65); the freeform steps ("Bar Freeform",
// "Freeform") show the sculpting panel.  "Bar Attachments", without a panel of its own, shows the
// page's own tool controls, and the page starts its tool (StartStepTool).
//
// At the waxup-bridge step (9) the page walks the follow-up's own steps (kind 10,
// BuildWaxupBridgeILWithoutBarStep): their titles and step panels, which start their tools;
// going back from the follow-up's first step returns to the spacer step.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class QLabel;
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
  // The step panel of the provisional's own step; null for a step without one.
  static QWidget* BuildProvisionalStepPanel(xILProvisionalReconstruction& reconstruction);

 protected:
  void showEvent(QShowEvent* event) override;
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;

 private:
  void ShowStep(xILProvisionalReconstruction& reconstruction);
  void UpdatePanel(xILProvisionalReconstruction* reconstruction);
  // The tool of the step without a step panel ("Bar Attachments").
  void StartPageTool(xILProvisionalReconstruction& reconstruction);

  QLabel* stepTitle = nullptr;
};
