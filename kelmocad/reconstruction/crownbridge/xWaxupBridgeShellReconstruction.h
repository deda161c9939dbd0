#pragma once
// xWaxupBridgeShellReconstruction (kind 19, "C & B - Waxup Shell"): the child of an egg-shell
// waxup reconstruction that turns its merged waxup, in one piece, into a shell of one wall
// thickness seated on every abutment (one xShellBottom per tooth with an abutment, kept by the
// shell mixin).  Steps: 0 "Modelation" (the merged waxup, the shell values) and the final
// 1 "Freeform" (the shelled waxup, "Waxup Stitch" cut at the shell bottoms, its changed parts
// protected).  Going back keeps the shelled waxup; the next stitch replaces it.
//
// The stretches of arch the waxup spans between shelled teeth, and its free ends, are its
// pontic regions (xWaxupPonticRegion): built from the teeth and their bottoms after loading,
// never stored.
//
// Its working model is the blockout model (kind 57): the areas are painted on it (the pontic
// area on the gingiva when there is one, the occlusal on the antagonist) and its undercut
// direction is the insertion direction.
//
// Record: element "WaxupBridgeShellReconstruction" holding the waxup bridge's keys, then the
// shell keys ("ShellThickness", "ShellMargin", "ShellBottoms"); no key of its own.
//
// @warning GUI thread only.

#include "xShellReconstruction.h"
#include "xWaxupBridgeReconstruction.h"
#include "xWaxupPonticRegion.h"

class xWaxupBridgeShellReconstruction : public xWaxupBridgeReconstruction, public xShellReconstruction {
 public:
  static constexpr int kKind = 19;

  xWaxupBridgeShellReconstruction();
  xWaxupBridgeShellReconstruction(QString name, QString teethLibraryGuid, int type);
  ~xWaxupBridgeShellReconstruction() override;

  // By step: 0 the merged waxup, 1 the shelled one.
  ObjectList GetFreeformObjects() override;
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override { return wizardStep == 1; }
  bool CanGoBack() override { return wizardStep != 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  // Contacts of the waxup against the antagonist, computed at the modelation only.
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;

  // The panels' questions: the modelation shows the shell values; none of the waxup bridge's
  // branches (screw access, abutments, shrink) applies here.
  bool HasShellSettings() override { return wizardStep == 0; }
  bool CanFinishWork() override { return false; }
  bool CanProceedWithShrink() override { return false; }
  bool CanProceedWithAbutments() override { return false; }
  bool CanProceedWithTelescopicAbutment() override { return false; }
  bool IsEmergencyProfileStep() override { return false; }
  bool IsInsertDirectionStep() override { return false; }
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects() override { return {}; }
  bool ShowUndercutPreview() override { return false; }

  xMeshLabel* GetAreaObject(const QString& area) const override;
  int GetActiveAreaType() const override { return 57; }
  // The blockout model's undercut direction; without it the crown-and-bridge answer.
  void GetCrownsInsertDirection(float out[3]) override;

  // The shell bottoms: what the stitch cuts the waxup at and the crown operations walk.
  std::map<int, xReconstructionBottom*> GetCrownBottoms() const override;
  std::map<int, xReconstructionBottom*> GetBottoms() const override { return GetCrownBottoms(); }

  const xWaxupPonticRegion::Regions& GetPonticRegions() const { return PonticRegions; }
  // The regions from the teeth and the teeth that have shell bottoms; a list that holds regions
  // is kept.
  void BuildPonticRegions();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The waxup bridge link-up, the shell values pushed into the bottoms, then the pontic regions.
  void AfterRead(xLoadProject* project) override;

 private:
  xWaxupPonticRegion::Regions PonticRegions;
};
