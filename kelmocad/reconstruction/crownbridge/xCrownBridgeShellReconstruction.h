#pragma once
// xCrownBridgeShellReconstruction (kind 13, "C & B - Shell"): the child of an egg-shell
// reconstruction that turns its merged crowns into shells of one wall thickness seated on the
// abutments (one xShellBottom per tooth with an abutment, kept by the shell mixin).  Steps:
// 0 "Modelation" (the merged crowns, the shell values), 1 "Freeform" (the crowns shelled and the
// touching ones merged into bridges), and with EnableConnectors 2 "Connectors" and 3 "Freeform"
// (the unit bridges).  From 0 the plain Next goes to the connectors while they are enabled;
// "Finish Work" (option 2), or any option without connectors, goes to 1; option 1 does nothing.
//
// A shell that cannot be built leaves every crown as it was (the message is shown) and the step
// where it is.  Going back restores the crowns from the shell bottoms' copies and lets a later
// build take a fresh copy, so that edits made in between are what the next way back restores.
//
// Its working model is the blockout model (kind 57): the areas are painted on it (the pontic
// area on the gingiva when there is one, the occlusal on the antagonist) and its undercut
// direction is the crowns' insertion direction.
//
// Record: element "CrownBridgeShellReconstruction" holding the crown-and-bridge keys, then the
// shell keys ("ShellThickness", "ShellMargin", "ShellBottoms") and "EnableConnectors" (one byte).
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"
#include "xShellReconstruction.h"

class xCrownBridgeShellReconstruction : public xCrownBridgeReconstruction, public xShellReconstruction {
 public:
  static constexpr int kKind = 13;

  xCrownBridgeShellReconstruction();
  xCrownBridgeShellReconstruction(QString name, QString teethLibraryGuid, int type);

  bool EnableConnectors = true;

  // By step: 0 the merged crowns, 1 the merged bridges, 3 the unit bridges.
  ObjectList GetFreeformObjects() override;
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override { return wizardStep == 1 || wizardStep == 3; }
  bool CanGoBack() override { return wizardStep != 0; }
  void NextStep(int option) override;
  void PreviousStep() override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  // Contacts of the crowns against the antagonist, computed at the modelation only.
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  bool HasResult() override { return !UnitBridgeIds.empty() || !BridgeMergedIds.empty(); }

  // The panels' questions: the modelation offers "Finish Work" beside the connectors and shows
  // the shell values; nothing else of the crown-and-bridge panels applies here.
  bool CanFinishWork() override { return wizardStep == 0 && EnableConnectors; }
  bool HasShellSettings() override { return wizardStep == 0; }
  bool CanProceedWithConnectors() override { return false; }
  bool CanProceedWithTelescopicAbutment() override { return false; }
  bool CanProceedWithOverpress() override { return false; }
  bool IsInsertDirectionStep() override { return false; }
  bool ShowsPreservationIndex() override { return false; }
  bool ShowsMergePanel() override { return false; }
  bool IsEmergencyProfileStep() override { return false; }
  bool CanSkipStep() override { return false; }
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects() override { return {}; }
  bool ShowUndercutPreview() override { return false; }

  xMeshLabel* GetAreaObject(const QString& area) const override;
  int GetActiveAreaType() const override { return 57; }
  // The blockout model's undercut direction; without it the crown-and-bridge answer.
  void GetCrownsInsertDirection(float out[3]) override;

  // The shell bottoms: the crown operations (merging, protecting, restoring) walk them.
  std::map<int, xReconstructionBottom*> GetCrownBottoms() const override;

  // Every shell bottom built into its merged crown, in tooth order.  When one cannot be built
  // the crowns shelled before it get their copies back; false then.
  bool BuildShellBottoms();
  // Every merged crown gets its shell bottom's copy back; the copies are dropped.
  void RestoreShellCrowns();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // The crown-and-bridge link-up, then the shell values pushed into the bottoms.
  void AfterRead(xLoadProject* project) override;

 private:
  // The merged bridges keep the fit surfaces the shells protected.
  void ProtectBridgeFitSurfaces() const;
};
