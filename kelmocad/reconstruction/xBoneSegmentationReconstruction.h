#pragma once
// xBoneSegmentationReconstruction: the bone segmentation workflow.  Step 0 segments the bones
// (tool 60 writes them as kind 45 volume labels), step 1 ends the workflow or, with option 1,
// starts a new bone graft (step 2, the graft current, on the selected bone or else the first), step 3 shows the finished graft and goes
// on to step 1 again.  Back drops what the step added: from 1 all grafts and their results, from
// 2 the current graft, from 3 its result.  Steps 0, 1 and 3 show the 3D view beside the slice
// views 1-3 (layout 6), step 2 the 3D view alone (layout 0).
//
// Stored as "BoneSegmentationReconstruction" with the shared keys and, when there are grafts,
// "BoneGrafts" holding one "BoneGraft" each, in order.
//
// @warning GUI thread only.

#include "xBoneGraft.h"
#include "xReconstructionRecord.h"

#include <memory>
#include <vector>

class xBoneSegmentationReconstruction : public xReconstructionRecord {
 public:
  static constexpr int kBoneKind = 45;
  static constexpr int kGraftKind = 87;

  xBoneSegmentationReconstruction() : xReconstructionRecord(QStringLiteral("BoneSegmentationReconstruction")) {}

  ObjectList GetFreeformObjects() override;
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override { return wizardStep == 1; }
  // Step 1 ends the workflow on the wizard bar's Next (0); option 1 goes on to a new graft.
  bool IsFinalStepFor(int option) override { return wizardStep == 1 && option == 0; }
  bool CanGoBack() override { return wizardStep != 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void ApplyStepVisibility(int step) override;

  // The last graft, which the graft steps work on; null without grafts.
  xBoneGraft* GetCurrentGraft() const { return grafts.empty() ? nullptr : grafts.back().get(); }
  const std::vector<std::unique_ptr<xBoneGraft>>& GetGrafts() const { return grafts; }
  // Builds the current graft's result with the tool's values (which the graft keeps) and adds it
  // (with undo) as the selection; when the generation makes nothing the user reads why and
  // nothing is added.  The result is named "<bone> - Bone Graft", followed by " 2", " 3" ... when
  // another object has that name already.  Without arguments the graft's own values serve.
  void ApplyGraft(const xVolumeFromMeshParams& parameters);
  void ApplyGraft();
  // Removes the current graft's result (an undo group of its own) and forgets its id.
  void ResetGraftResult();
  // The view layout of a step: 0 for step 2, else 6.
  static int LayoutOfStep(int step) { return step == 2 ? 0 : 6; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::vector<std::unique_ptr<xBoneGraft>> grafts;
};
