#pragma once
// xWaxupBridgeILWithoutBarReconstruction: the waxup bridge (kind 10, "IL Without Bar - Manual
// Implant Waxup") of an implant-borne provisional without a bar.  The provisional makes it when
// it leaves its spacer step for its waxup-bridge step and hands it copies of its teeth, the crown
// bottoms built on its spacers, its screw-access and spacer object ids, its object ids and the
// pillar provider; the provisional's page then walks this record's steps.  It reaches the
// provisional's pillars only through the provider, so it must not outlive the provisional.
//
// Steps 0-8 (xWaxupBridgeILWithoutBarSteps.cpp): insert directions (0), crown bottoms (1), the
// emergence profile (2 detect, 3 edit), the waxup edited (4), modelation (5, "Waxup Merge"), then
// either the stitched waxup with its screw channels (6, a last step, branch 0) or the shrink (7)
// and the shrink stitched onto the bottoms (8, a last step).  Back takes away what Next made.
//
// Record: element "WaxupBridgeILWithoutBarReconstruction": the waxup bridge's keys, then
// "SpacersIds" (entries "SpacersId" with "Key", one int32 each; none for an empty map).
//
// @warning GUI thread only.

#include "xWaxupBridgeReconstruction.h"

#include <functional>
#include <map>

class xPillar;
class xToothInfo;

class xWaxupBridgeILWithoutBarReconstruction : public xWaxupBridgeReconstruction {
 public:
  static constexpr int kKind = 10;
  using PillarProvider = std::function<std::map<int, xPillar*>()>;

  xWaxupBridgeILWithoutBarReconstruction();
  xWaxupBridgeILWithoutBarReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xWaxupBridgeILWithoutBarReconstruction() override;

  // ---- The hand-over from the provisional ----
  void SetPillarProvider(PillarProvider provider) { pillarProvider = std::move(provider); }
  void SetScrewAccessIds(const std::map<int, int>& ids) { ScrewAccessIds = ids; }
  void SetSpacersIds(const std::map<int, int>& ids) { SpacersId = ids; }
  // The merged and the stitched waxup, flag 0, each when it resolves.
  void AppendResultObjects(xObjectsGroup::Objects& list) const;
  // The meshes of the tooth's crown bottom; nothing when the tooth has none.
  void AppendToothObjects(xObjectsGroup::Objects& list, const xToothInfo& tooth) const;

  // ---- The workflow (xWaxupBridgeILWithoutBarSteps.cpp) ----
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override { return wizardStep == 6 || wizardStep == 8; }
  bool CanGoBack() override { return wizardStep != 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  bool CanSkipStep() override { return false; }
  bool IsEmergencyProfileStep() override { return wizardStep == 2 || wizardStep == 3; }
  bool IsInsertDirectionStep() override { return wizardStep == 0; }
  bool ShowUndercutPreview() override { return wizardStep == 0; }
  // The modelation page: the merge panel and "Proceed With Shrink" (branch 1 to the shrink).
  bool ShowsMergePanel() override { return wizardStep == 5; }
  bool CanProceedWithShrink() override { return wizardStep == 5; }
  bool CanProceedWithAbutments() override { return false; }
  bool CanProceedWithTelescopicAbutment() override { return false; }
  bool CanProceedWithOverpress() override { return false; }
  bool CanFinishWork() override { return IsFinalStep(); }

  // ---- Display, contacts, objects (xWaxupBridgeILWithoutBarSteps.cpp) ----
  // The waxup reconstruction's answers.
  bool HasResult() override;
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  // Contacts are on in steps 3 and 5.
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  // "<FDI> - M I" per tooth with a crown bottom's meshes, then "Created - M I"; no "Imported".
  xObjectsGroup::Entries GetObjectGroups() const override;
  // Step 5 the merged waxup and the emergence profiles, steps 6 and 8 the stitched waxup.
  ObjectList GetFreeformObjects() override;
  using xWaxupBridgeReconstruction::GetInsertDirectionObjects;
  // Step 0 the crown bottoms' labels; else none.
  ObjectList GetInsertDirectionObjects() override;
  // 15 (gingiva) in steps 2 and 3 when one is imported, else 0 (model).
  int GetActiveAreaType() const override;

  // ---- The provisional's pillars, through the provider (empty without one) ----
  std::vector<xPillar*> GetPillars() const override;
  xPillar* GetPillar(const xToothInfo* tooth) const override;
  std::map<int, xPillar*> GetPillarsByTooth() const override;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  // Spacer object ids of the provisional, by tooth id.
  std::map<int, int> SpacersId;

 private:
  PillarProvider pillarProvider;
};
