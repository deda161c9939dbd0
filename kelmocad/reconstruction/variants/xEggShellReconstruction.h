#pragma once
// xEggShellReconstruction (kind 12, "Egg Shell"): crowns over implants that were scanned with scan
// bodies.  First the abutments are designed as on scan abutments (markers, implant parts, library
// teeth, support bottoms, emergence profiles, modelation, screw accesses, abutments); then the
// model is blocked out, and the shell delegate (kind 13, xCrownBridgeShellReconstruction) turns
// the merged crowns into thin shells seated on those abutments.  It keeps per tooth the implant
// parts it sits on (xImplantReconstruction) and the blockout record (xBlockoutReconstruction).
//
// Steps 0-13 (xEggShellSteps.cpp): 0 "Margin Lines" (some tooth on an implant, the markers
// registered), 1 "Teeth Placement", 2 "Bottom Margin", 3 "Detect Emergency Profile", 4 "Edit
// Emergency Profile", 5 "Modelation", 6 "Screw Access" (a branch other than 0: telescopic
// abutments, step 13), 7 and 13 "Insert Direction", 8 "Abutments", 9 "Abutment Notch",
// 10 "Abutment Freeform", 11 "Blockout" and 12 the delegate's steps.  "Bottom Margin" stays, naming the teeth, while a
// support bottom makes no object (a support without an open rim): nothing could be merged onto
// it.  "Detect Emergency Profile" waits for margin line 0 drawn on every implant site; the
// site's registered marker does not stand in for it.  Leaving "Blockout" makes the blockout model and
// the delegate (the abutments' merged tops move into its shell bottoms); Back from the delegate's
// first step gives the tops back, deletes the delegate and the blockout model.  While the
// delegate exists the wizard's questions are its answers; the work ends at its final step.
// xEggShellWaxupReconstruction (kind 18) walks the same machine without "Teeth Placement".
//
// A new egg shell's implant sites start their marker registrations at the tooth's scan body:
// PlaceMarkerRegistrations puts the top centre of that body, on its surface, as the point to
// register from.
//
// Record: element "EggShellReconstruction" (kind 18 writes its own): the chain's keys, the
// implant-part keys, the blockout keys, then the delegate's own element.
//
// @warning GUI thread only.

#include "xBlockoutReconstruction.h"
#include "xImplantReconstruction.h"
#include "xScanAbutmentWaxupReconstruction.h"

#include <map>
#include <memory>
#include <utility>

class xMeshLabel;
class xToothInfo;

class xEggShellReconstruction : public xScanAbutmentWaxupReconstruction,
                                public virtual xImplantReconstruction,
                                public virtual xBlockoutReconstruction {
 public:
  static constexpr int kKind = 12;
  // The steps in this kind's numbers (kind 18 has no "Teeth Placement"; see StepOf).
  enum Step {
    kMarginLines = 0,
    kTeethPlacement = 1,
    kBottomMargin = 2,
    kDetectProfile = 3,
    kEditProfile = 4,
    kModelation = 5,
    kScrewAccess = 6,
    kInsertDirection = 7,
    kAbutments = 8,
    kAbutmentNotch = 9,
    kAbutmentFreeform = 10,
    kBlockout = 11,
    kShell = 12,
    kTelescopicInsertDirection = 13,
  };

  xEggShellReconstruction() : xScanAbutmentWaxupReconstruction(QStringLiteral("EggShellReconstruction")) {}
  ~xEggShellReconstruction() override;

  // For every tooth that is not a pontic, in teeth order: its scan part is the object of its
  // secondary scan abutment, else of its scan abutment (a tooth with neither, or whose id names
  // no mesh object, is skipped).  The centre of the top face of that mesh's local bounding box,
  // moved onto the mesh's surface, becomes (in world coordinates) a registration point of the
  // tooth's marker registration, and the object its scan label.
  void PlaceMarkerRegistrations();
  // The tooth's scan part as PlaceMarkerRegistrations chooses it: the mesh object (with points)
  // of its secondary scan abutment, else of its scan abutment; null when it has none.
  xMeshLabel* FindScanPart(const xToothInfo& tooth) const;
  // Why "Margin Lines" is not left: "Markers have to be registered first." and a line for each
  // tooth that is no pontic and has no registered marker, by its FDI name, saying that its implant
  // has no scan abutment when FindScanPart finds none (such a tooth has nothing to register in
  // the 3D view).
  QString MarkersNotRegisteredText() const;

  // ---- The workflow (xEggShellSteps.cpp); the delegate answers while it exists ----
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  bool CanSkipStep() override { return false; }
  // Whether some tooth stands on an implant (is no pontic): "Margin Lines" is not left without.
  bool HasImplantTooth() const;
  bool CanFinishWork() override;
  bool HasShellSettings() override { return shell && shell->HasShellSettings(); }
  bool IsEmergencyProfileStep() override;
  bool IsInsertDirectionStep() override { return false; }
  bool ShowsPreservationIndex() override { return IsOwnStep(kModelation); }
  bool ShowsMergePanel() override { return IsOwnStep(kModelation); }
  // "Screw Access": a branch other than 0 leads to telescopic abutments.
  bool CanProceedWithAbutments() override { return false; }
  bool CanProceedWithTelescopicAbutment() override { return IsOwnStep(kScrewAccess); }
  bool CanProceedWithShrink() override { return false; }
  bool CanProceedWithConnectors() override { return false; }
  bool CanProceedWithCrownAndBridge() override { return false; }
  // The wizard's title of the current step (the delegate's steps have their own).
  QString GetStepTitle() const;
  // The title of a step in this kind's numbers; empty for the shell phase and past the last step.
  QString GetStepTitle(int step) const;
  // This kind's step number of a step of the table above (-1: this kind has no such step), and
  // back (-1 past the last step).
  virtual int StepNumber(Step step) const { return step; }
  virtual int StepOf(int number) const { return number >= 0 && number <= 13 ? number : -1; }
  bool IsOwnStep(Step step) const { return !shell && wizardStep == StepNumber(step); }

  // The crowns merge as the crown-and-bridge kind merges them (on the support bottoms), not as
  // the waxup the kinds below walk.
  bool AreCrownsMerged() override { return xCrownBridgeReconstruction::AreCrownsMerged(); }
  bool MergeCrowns(float preservationIndex) override { return xCrownBridgeReconstruction::MergeCrowns(preservationIndex); }
  void ProtectMergedBoundaries() override { xCrownBridgeReconstruction::ProtectMergedBoundaries(); }
  void GetCrownMeshes(ObjectList& out, int kind) override { xCrownBridgeReconstruction::GetCrownMeshes(out, kind); }

  // ---- Display, contacts, objects (xEggShellVisibility.cpp) ----
  bool HasResult() override;
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  ObjectList GetFreeformObjects() override;
  using xScanAbutmentWaxupReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects() override;
  ObjectList GetInsertDirectionObjects(int boneType) override;

  // ---- Blockout (xEggShellReconstruction.cpp) ----
  // The "Model" object; the surface of BlockoutSurfaceId; a new surface added and selected; the
  // surface deleted.
  xMeshLabel* GetModel() override;
  xVolumeLabel* GetBlockoutSurface() override;
  void AddBlockoutSurface(const xBlockoutParameters& params) override;
  void RemoveBlockoutSurface() override;
  // The blockout model of the "Model" object, added and selected; nothing without a model or
  // a surface.
  using xBlockoutReconstruction::CreateBlockoutModel;
  void CreateBlockoutModel();
  void DeleteBlockoutModel();

  // ---- The shell delegate (xEggShellReconstruction.cpp) ----
  // The delegate, null outside the shell phase.
  xCrownBridgeReconstruction* GetShell() const { return shell.get(); }
  // Gives the delegate's shell bottoms back to the abutments as their merged tops, deletes its
  // merged crowns and the delegate.
  void ReleaseShell();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xEggShellReconstruction(QString elementName) : xScanAbutmentWaxupReconstruction(std::move(elementName)) {}

  // What differs in the waxup kind: the delegate it makes and reads, and how its crowns merge.
  virtual bool IsWaxupKind() const { return false; }
  virtual const char* ShellElement() const { return "CrownBridgeShellReconstruction"; }
  virtual std::unique_ptr<xCrownBridgeReconstruction> MakeShell(QString& message);
  virtual std::unique_ptr<xCrownBridgeReconstruction> NewShellForReading() const;

  std::unique_ptr<xCrownBridgeReconstruction> shell;

 private:
  // The transitions, in the numbers of the step table, without the tool switch and the refresh.
  void RunNextTransition(Step step, int option);
  void RunBackTransition(Step step);
  void GoTo(Step step) { wizardStep = StepNumber(step); }
  // "Bottom Margin" left forwards: false (the step stays, the user told which teeth) while a
  // support bottom made no object.
  bool LeaveBottomMargin();
  bool LeaveBlockout();
  void ApplyOwnStepVisibility(Step step);
};
