#pragma once
// xOverpressReconstruction (kind 21): the follow-up a crown-and-bridge record creates for the
// overpress path once its shrunk framework is finished.  It is a crown-and-bridge record of its
// own, under the element "OverpressReconstruction": its teeth are copies of its owner's, its
// crowns (CrownId) the closed crowns made from the owner's crown shrinks, and its imported
// objects the overpress surface (a copy of the model, first) and the antagonist.  While the owner
// holds it, the owner's workflow operations are answered here.
//
// Its workflow has two steps: 0 "Overpress Crowns" (the closed crowns on the overpress surface,
// the antagonist hidden) and 1, the final one, with the antagonist shown for the contacts.
// Going forward needs at least one crown that resolves.  CleanUp, run by the owner before it
// deletes the overpress, removes exactly the document objects made for it: the surface (its
// first imported object of kind "Model"), its crowns and any merged crowns of its own.
//
// @warning GUI thread only.

#include "xCrownBridgeReconstruction.h"

class xOverpressReconstruction : public xCrownBridgeReconstruction {
 public:
  // The loading form (Type 21 until the record says otherwise).
  xOverpressReconstruction();
  xOverpressReconstruction(QString name, QString teethLibraryGuid, int type);

  // The workflow (see above).
  bool CanGoNext(QString& message, int option) override;
  void NextStep(int option) override;
  void PreviousStep() override;
  bool IsFinalStep() override { return wizardStep == 1; }
  bool CanGoBack() override { return wizardStep != 0; }
  bool CanFinishWork() override { return IsFinalStep(); }
  void ApplyStepVisibility(int step) override;
  ObjectList GetFreeformObjects() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  void UpdateContacts() override;

  // The closed crowns that resolve, in tooth order.
  std::vector<xMeshLabel*> GetOverpressCrowns() const;
  // Deletes its own document objects (see above) and forgets their ids.
  void CleanUp();

  // Its "Type" is 21, which the reconstruction kinds of the document do not list (an overpress
  // lives only inside its owner's record); any other value fails the read.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
};
