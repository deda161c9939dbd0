#pragma once
// xWaxupBridgeReconstruction: the waxup bridge carried by implants (kind 3), and the base of the
// reconstructions on abutments.  On each implant site it stands a pillar (the screw channel's
// body) made from the site's crown bottom; from the pillars it makes the screw-access objects
// (kind 63) and cuts the channels through the stitched waxup with mesh booleans ("Screw Access").
// A second way turns the sites into waxup or telescopic abutments and hands the crown design on
// to a waxup-on-abutments child (kind 9, xCrownBridgeWaxupAbutmentReconstruction::CreateFromParent),
// which answers the workflow until going back from its first step deletes it.  The kinds built
// on this one keep the shared least workflow of the record until their own steps come.
//
// Steps 0-18 (xWaxupBridgeSteps.cpp): margins, insert directions, bottoms, the emergence profile
// (3, 4), modelation (5), "Screw Access" (6: branch 0 stitch and cut, 1 waxup abutments, 2
// telescopic abutments, any other the waxup shrink), then the freeform, shrink, abutment,
// milling-direction and milling-subtraction pages to the final step 16, or the child at 12.
// Back takes away exactly what Next made; a job that made nothing keeps the step and says why.
//
// Record: the waxup keys under "WaxupBridgeReconstruction" (kind 3; a derived kind writes its
// own element), then "ScrewAccesses" (the pillars' "Pillar" elements, each with its tooth "Key"),
// "ScrewAccessIds" and the child's element "CrownBridgeWaxupAbutmentReconstruction".
//
// @warning GUI thread only.

#include "xCrownBridgeWaxupReconstruction.h"
#include "xILProvisionalReconstruction.h"

#include <map>
#include <memory>
#include <vector>

class xPillar;
struct xWaxupStepTable;

class xWaxupBridgeReconstruction : public xCrownBridgeWaxupReconstruction, public xIPillarReconstruction {
 public:
  static constexpr int kKind = 3;
  static constexpr int kWaxupAbutmentKind = 9;
  static constexpr int kScrewAccessKind = 63;

  xWaxupBridgeReconstruction();
  xWaxupBridgeReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xWaxupBridgeReconstruction() override;

  // ---- The workflow (xWaxupBridgeSteps.cpp), the child first while it exists ----
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override {
    return OwnWorkflow() ? Child != nullptr || wizardStep != 0 : xReconstructionRecord::CanGoBack();
  }
  void NextStep(int option) override;
  void PreviousStep() override;
  bool CanSkipStep() override { return false; }
  // No step of this workflow offers the emergence-profile controls, the emergence margins (3, 4)
  // included.
  bool IsEmergencyProfileStep() override { return false; }
  // The "Screw Access" page's ways on: abutments (branch 1), telescopic ones (2), the shrink (3).
  bool CanProceedWithShrink() override { return IsPillarStep(); }
  bool CanProceedWithAbutments() override { return IsPillarStep(); }
  bool CanProceedWithTelescopicAbutment() override { return IsPillarStep(); }
  bool CanProceedWithOverpress() override { return false; }
  // The freeform pages after the stitch (7) and after the shrink (14) may end the work before
  // milling; at the final freeform (16) Next itself ends it.
  bool CanFinishWork() override {
    return OwnWorkflow() && (Child ? Child->CanFinishWork() : wizardStep == 7 || wizardStep == 14);
  }
  // The bridge is one waxup: there are no connectors to set.
  bool CanProceedWithConnectors() override { return false; }
  bool IsInsertDirectionStep() override { return !Child && wizardStep == 1; }
  // "Modelation" (5) is left only with the merged waxup, which its merge frame makes.
  bool ShowsMergePanel() override { return OwnWorkflow() && !Child && wizardStep == 5; }
  // The "Screw Access" page: the pillar tool's step and its branches.
  bool IsPillarStep() const { return OwnWorkflow() && !Child && wizardStep == 6; }

  // ---- Display, contacts, objects (xWaxupBridgeReconstruction.cpp) ----
  bool HasResult() override;
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  ObjectList GetFreeformObjects() override;
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects() override;
  int GetActiveAreaType() const override;

  // ---- The pillar interface ----
  void SetPillarsParams(const std::vector<xToothInfo*>& teeth, const xPillarParameters& params) override;
  void SetPillarParams(xPillar* pillar, const xPillarParameters& params) override;
  std::vector<xPillar*> GetPillars() const override;
  xPillar* GetPillar(const xToothInfo* tooth) const override;
  // This kind has no spacers.
  void SetSpacersParams(const std::vector<xToothInfo*>&, const xSpacerParameters&) override {}
  void SetSpacerParams(xSpacer*, const xSpacerParameters&) override {}
  std::vector<xSpacer*> GetSpacers() const override { return {}; }
  xSpacer* GetSpacer(const xToothInfo*) const override { return nullptr; }
  std::map<int, xPillar*> GetPillarsByTooth() const override;

  // ---- Pillars and screw accesses (xWaxupBridgeScrewAccess.cpp) ----
  // A pillar on every bottom, by tooth id, replacing the earlier ones.
  void CreatePillars();
  // Empties both maps; no document object goes.
  void ClearPillarsAndScrewAccesses();
  // A kind 63 object per pillar whose bottom has its created object (a copy of that object with
  // the pillar's channel as mesh and the pillar's frame); without pillars, per crown shrink whose
  // chain ends at a pillar.  Added and selected.
  void CreateScrewAccessObjects();
  void DeleteScrewAccessObjects();
  std::vector<xMeshLabel*> GetScrewAccessObjects() const;
  // Subtracts every pillar's channel (without pillars: every screw-access object; one missing
  // stops the cut and the target keeps its mesh) from the object `id`, each boolean in the
  // "Screw Access" job, then protects the target's points on the bottoms and along the channels.
  // A failed boolean keeps what was cut so far, is shown and logged; false then.  Nothing for an
  // id that does not resolve.
  bool CutScrewAccess(int id);
  bool CutScrewAccesses(bool mergedResults);
  // Every bottom of GetBottoms (the support bottoms in the kinds on scan bodies) with a
  // screw-access entry: (WaxupMergedId, else the bottom's merged crown; its screw-access id; the
  // bottom).
  std::map<int, BottomEntry> GetBottomsByTooth() const override;

  // ---- Abutments and the child (xWaxupBridgeScrewAccess.cpp) ----
  // A waxup (or telescopic) abutment on every site of GetBottomsByTooth, replacing the tooth's
  // earlier one, holding the site's screw-access id and merged object; false for no site.
  bool CreateSiteAbutments(bool telescopic);
  void ResetAbutmentNotches();
  bool BuildAbutmentMeshes(bool merge);
  bool CutAbutmentScrewAccesses(bool merge);
  bool RebuildAbutmentMeshes(bool merge);
  void RestoreAbutmentMeshes();
  // A new child (kind 9, CreateFromParent, replacing any earlier one) given copies of the teeth,
  // the merged crowns and a crown bottom on every abutment whose screw-access object exists, open
  // at its top's rim, undercut along the access; the handed tops go to the child.  False with
  // `message` for the user, nothing changed, when no abutment is handed.
  bool CreateWaxupAbutmentChild(QString& message);
  void DeleteWaxupAbutmentChild();
  xCrownBridgeReconstruction* GetChild() const { return Child.get(); }

  // ---- Shell hand-over, inherited by the egg shell kinds (xWaxupBridgeShell.cpp) ----
  // A new shell reconstruction (kind 13, made by the registry under
  // "CrownBridgeShellReconstruction", this name and library) on copies of the teeth: a copy
  // under a new id of each merged crown that resolves, added and selected; a shell bottom on
  // every abutment with its document mesh and merged top (margin line 0 of the copy its rim
  // loops, the top handed over), each tied to the copy of the tooth's merged crown (-1 when the
  // tooth has none, which gets no entry); this record's objects, then the blockout model
  // (`blockoutModelId`, else a blockout record's own), and fresh area masks.  Null with `message`
  // for the user, nothing changed, when no such kind is registered.
  std::unique_ptr<xCrownBridgeReconstruction> CreateShellReconstruction(QString& message, int blockoutModelId = -1);
  // The same for the waxup shell (kind 19, "WaxupBridgeShellReconstruction"): only the merged
  // waxup is copied, which becomes the child's merged waxup; the bottoms keep MergedId -1.
  std::unique_ptr<xCrownBridgeReconstruction> CreateWaxupShellReconstruction(QString& message, int blockoutModelId = -1);
  // Undoes the hand-over before the shell goes: every abutment with a shell bottom in `shell`
  // gets the bottom's mesh back as its merged top, and the shell's merged crowns leave the
  // document and its map empties; a waxup shell's merged waxup copy and stitched shell go too.
  void RestoreAbutmentsFromShell(xCrownBridgeReconstruction& shell);

  void AfterRead(xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  std::map<int, std::shared_ptr<xPillar>> Pillars;
  std::map<int, int> ScrewAccessIds;
  std::unique_ptr<xCrownBridgeReconstruction> Child;

  // Where the steps from "Screw Access" to the child stand in a kind that walks them (this one,
  // and the scan abutment waxup one step number lower), and how its stitch goes.
  struct AbutmentSteps {
    int screwAccess, stitched, directions, telescopicDirections, shrink, abutments, notch, abutmentFreeform, child;
    bool protectBottoms;       // the stitch keeps the bottoms' points
    const char* stitchFailed;  // told when the stitch made nothing
  };

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xWaxupBridgeReconstruction(QString elementName, int type = 0);

  // Those transitions (from "Screw Access": option 0 the stitch and the cut channels, 1 waxup
  // abutments, 2 telescopic ones, any other the waxup shrink; the notch passed over with a
  // telescopic abutment; the child made on leaving "Abutment Freeform"), without the tool switch
  // and the refresh; false for another step.
  bool RunAbutmentStepNext(const xWaxupStepTable& table, const AbutmentSteps& steps, int option);
  bool RunAbutmentStepBack(const AbutmentSteps& steps);

 private:
  // The steps above are kind 3's; the kinds built on this one keep the shared least workflow
  // until their own arrive.
  bool OwnWorkflow() const { return type == kKind; }
  // Copies of the channel bodies the cut subtracts, in world coordinates, in ascending tooth id;
  // false when a screw-access object they are taken from is missing.
  bool ChannelBodies(std::vector<vtkSmartPointer<vtkPolyData>>& bodies) const;
};
