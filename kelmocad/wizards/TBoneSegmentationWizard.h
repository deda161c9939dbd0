#pragma once
// TBoneSegmentationWizard: the CAD workflow wizard "Bone Segmentation" (page code 53, CAD mode 4),
// the way through the document's bone segmentation workflow.  The wizard bar's Next and Back
// drive xBoneSegmentationReconstruction through TCADWizard's page steps (refusals under "Bone
// segmentation error"); each step starts its tool on the workflow: in "Bone Segmentation" (step
// 0) the bone segmentation tool, whose controls the page lists under its title; in "Bone Graft"
// (step 2) the bone graft tool.  "Bone Segmentation Done" (step 1) offers "Add Bone Graft",
// which goes on along branch 1 to a new graft, while Next there finishes the workflow.
// Finishing and a Back before step 0 leave for the planner's default layout.  Back from "Bone
// Segmentation Done" deletes every bone graft (the segmentation is run again), and nothing can
// undo it, so it is asked first, No by default, when there are grafts.
//
// @warning GUI thread only.

#include "TCADWizard.h"

class xBoneSegmentationReconstruction;

class TBoneSegmentationWizard : public TCADWizard {
  Q_OBJECT

 public:
  explicit TBoneSegmentationWizard(QWidget* parent);

  bool Back(int& page) override;

  // The step titles, by step (empty for a step out of range).
  static QString StepTitle(int step);

 protected:
  xReconstruction* FindReconstruction() const override;
  QString ErrorTitle() const override;
  void BuildStep(xReconstruction& reconstruction, QString& title, QWidget*& panel) override;
  int ExitPage() const override { return -1; }
};
