#pragma once
// xCustomAbutmentReconstruction (kind 2): crowns and bridges on manually planned implants,
// designed together with the custom abutments that carry them.  Once the abutments are finished
// (step 18, "Abutment Freeform") Next builds a crown bottom on every abutment and hands the rest
// of the workflow to a child of kind 8, xCrownBridgeAbutmentReconstruction (step 19).  While that
// child exists it is the delegate: the wizard's step operations, the step objects, results and
// contacts are its answers; Back from its first step destroys it and returns to step 18.
//
// So far the steps before the abutments are finished are not built: from any step below 18 Next
// goes straight to 18 once an abutment has its document object (else it is refused with
// "Abutments have to be defined first."), and Back from 18 (or another step without a child)
// returns to 0.  The kinds built on this
// one (bar and scan abutments) keep the shared least workflow until their own arrive.
//
// Record: element "CustomAbutmentReconstruction" with the shared keys, then (with shrinks)
// "AbutmentShrinks" ("Count") holding each shrink's "AbutmentShrink" with its tooth as "Key", then
// the child's own element "CrownBridgeAbutmentReconstruction" when there is a child; reading that
// element makes a new child from it (the parent's own keys are never taken from it).  Only a read
// project holds abutment shrinks: each is linked to the pillar of its tooth.
//
// @warning GUI thread only.

#include "xWaxupBridgeReconstruction.h"

#include <map>
#include <memory>
#include <vector>

class xAbutmentShrink;
class xCrownBridgeAbutmentReconstruction;

class xCustomAbutmentReconstruction : public xWaxupBridgeReconstruction {
 public:
  static constexpr int kKind = 2;
  static constexpr int kAbutmentFreeformStep = 18;
  static constexpr int kCrownsStep = 19;

  xCustomAbutmentReconstruction();
  ~xCustomAbutmentReconstruction() override;

  // The reconstruction interface, delegate first (see above).
  ObjectList GetFreeformObjects() override;
  bool HasResult() override;
  std::shared_ptr<xMeshLabel> GetResultMesh() override;
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override;
  bool CanGoBack() override;
  void NextStep(int option) override;
  void PreviousStep() override;
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  bool CanFinishWork() override;
  bool CanProceedWithConnectors() override;
  ObjectList GetInsertDirectionObjects(int boneType) override;
  bool ShowUndercutPreview() override;

  void SetWizardStep(int step) { wizardStep = step; }
  // The crowns-on-abutments child; null before step 19.
  xCrownBridgeAbutmentReconstruction* GetDelegate() const { return delegate.get(); }
  // A crown bottom on every abutment that has its document object, in the order of the teeth,
  // and a new child (kind 8, this record's name and library) holding copies of the teeth, these
  // bottoms, the abutments' merged crowns as its crowns and every imported object id; it replaces
  // any earlier child.  An abutment without object gets no bottom.
  void CreateAbutmentCrownsChild();
  void DeleteAbutmentCrownsChild();
  // The abutments whose document object resolves, in ascending tooth Id.
  std::vector<xMeshLabel*> GetAbutmentMeshes() const;
  // The abutment shrinks, in ascending tooth Id (the shrinking tools 71 and 73 work on them).
  std::vector<xAbutmentShrink*> GetAbutmentShrinks() const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xCustomAbutmentReconstruction(QString elementName);

 private:
  // The workflow above is kind 2's; the kinds built on this one keep the shared one.
  bool HasOwnWorkflow() const { return type == kKind; }

  std::unique_ptr<xCrownBridgeAbutmentReconstruction> delegate;
  std::map<int, std::shared_ptr<xAbutmentShrink>> AbutmentShrinks;
};
