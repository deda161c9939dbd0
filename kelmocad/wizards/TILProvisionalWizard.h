#pragma once
// TILProvisionalWizard: the CAD workflow wizard "IL Provisional" (page code 39), the way into the
// implant-borne provisional workflow.  It drives the document's active provisional
// reconstruction through the workflow protocol: Next with a branch (the wizard bar's Next 0; at
// the first step the margin panel's buttons choose the spacer workflows 1 to 3), Back, and at a
// final step the finish, which leaves the workflow for the project set-up page, as every CAD
// workflow does.  A refused step shows its reason under "Immediate load provisional error"; what
// a step's work tells the user shows once the step's panel is rebuilt (HeldStepMessages).  When
// the work itself refuses with the step's tool still running (the provisional bar on "Bar
// Attachments"), the step stays as it was, panel, tool and undo history.  The page's title follows the reconstruction's step.
//
// Each step shows its step panel, which starts the step's tool: the margins (tool 62, the teeth
// listed), the pillars (63), the bar construction (66), the blockout (68), the waxup volume (69),
// the spacers (64), the spacers with slots (65) and the bar attachments (67, on the bar part);
// the freeform steps ("Bar Freeform", "Freeform") show the sculpting panel.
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
  // The step panel of the provisional's own step; null for a step without one (the follow-up's).
  static QWidget* BuildProvisionalStepPanel(xILProvisionalReconstruction& reconstruction);

 protected:
  void showEvent(QShowEvent* event) override;
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;

 private:
  void ShowStep(xILProvisionalReconstruction& reconstruction);
  // The step panel's tool is the input mode's running tool.
  bool StepToolRuns() const;
  void UpdatePanel(xILProvisionalReconstruction* reconstruction);

  QLabel* stepTitle = nullptr;
};
