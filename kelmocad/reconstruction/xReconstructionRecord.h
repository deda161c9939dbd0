#pragma once
// xReconstructionRecord: what every reconstruction class shares beyond the document's base: its
// teeth (kept sorted by arch position, each tooth's Id its place in the list), its teeth chain,
// the lookups on both, the library placement of the teeth, and the persistent record.  The
// record is one element named after the class without its leading x
// ("CrownBridgeReconstruction") holding, in this order: "Name", "TeethLibraryGUID", "Type",
// "WizardStep", "ObjectIds", "StitchingOffset", "TeethInfo" (when there are teeth) and
// "TeethChain" (when there is one); the kind appends its own keys after them.  Elements it does
// not know are descended into, so that projects written with more content still open.
//
// A kind without a workflow of its own gets the least one here: one final step showing its
// imported objects, no contacts, no teeth description.
//
// @warning GUI thread only.

#include "xReconstruction.h"
#include "xSerialize.h"
#include "xTeethChain.h"
#include "xToothInfo.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class vtkTransform;
class xTeethLibrary;
class xToothLibrary;

class xReconstructionRecord : public xReconstruction, public xSerialize {
 public:
  using Teeth = std::vector<std::unique_ptr<xToothInfo>>;

  explicit xReconstructionRecord(QString elementName) : elementName(std::move(elementName)) {}
  xReconstructionRecord(QString elementName, QString name, QString teethLibraryGuid, int type)
      : xReconstruction(std::move(name), std::move(teethLibraryGuid), type), elementName(std::move(elementName)) {}

  const QString& GetElementName() const { return elementName; }
  // Names a record made in its loading form: the kinds that have no naming constructor are made
  // so by the Add New Reconstruction dialog.
  void SetIdentity(QString newName, QString guid, int kind) {
    name = std::move(newName);
    teethLibraryGuid = std::move(guid);
    type = kind;
  }

  // The least workflow (see above).
  ObjectList GetFreeformObjects() override { return {}; }
  bool CanGoNext(QString& message, int option) override;
  bool IsFinalStep() override { return true; }
  bool CanGoBack() override { return false; }
  void NextStep(int) override {}
  void PreviousStep() override {}
  void UpdateDisplay(int mode, int step) override;
  void ApplyStepVisibility(int step) override;
  xObjectsGroup::Entries GetObjectGroups() const override;
  void UpdateContacts() override;
  std::shared_ptr<xContactPairs> GetContactPairs() override;
  QDomElement WriteTeethDescription(QDomDocument&, QDomElement& parent) override { return parent; }

  // Teeth.
  const Teeth& GetTeeth() const { return teethInfo; }
  // Appends them, then SortTeeth.
  void AddTeeth(Teeth teeth);
  // By arch position, then Id = place.
  void SortTeeth();
  xToothInfo* FindToothById(int id) const;
  // -1 without teeth, else the first tooth's jaw (1 upper, 0 lower).
  int GetJaw() const;
  std::vector<xToothInfo*> GetTeethOfJaw(int jaw) const;
  std::map<int, std::vector<xToothInfo*>> GroupTeethByJaw() const;
  Teeth CopyTeeth() const;
  // Copies from the first tooth's arch position to the last one's; with fillGaps a pontic of
  // the first tooth's library at every empty position in between.
  Teeth GetTeethSpan(bool fillGaps) const;
  // False without teeth; else whether every tooth that is no pontic has margin line `index`'s mesh.
  bool AreMarginLinesDefined(int index) const;
  // As AreMarginLinesDefined, but a marker registration does not stand in for a tooth's missing
  // line: every tooth that is no pontic has line `index` drawn with its mesh.
  bool AreMarginLinesDrawn(int index) const;
  void RemoveMarginLineOfAllTeeth(int index);

  xTeethChain* GetTeethChain() const { return teethChain.get(); }
  xTeethChain* CreateTeethChain();
  // A new teeth chain of the teeth's crowns (tooth Id -> object id), last tooth first, each in its
  // jaw's chain; a tooth without a crown is left out.
  void RebuildTeethChainOf(const std::map<int, int>& crownIds);
  void DeleteTeethChain() { teethChain.reset(); }

  // The first imported mesh label of that object kind and, unless jaw is -1, that jaw.
  xMeshLabel* FindObjectByType(int kind, int jaw) const;
  // Appends (post-multiplied) the similarity that takes the library's first and last tooth
  // with margin line `marginIndex` onto the patient's; one such tooth gives a translation, none
  // leaves the transform unchanged.
  void FitLibraryTeethTransform(vtkTransform* transform, int marginIndex) const;
  // Antagonists get the other jaw than the teeth, all other imported objects the teeth's jaw.
  void AssignJawToImportedObjects() const;
  // Every imported mesh label's undercut direction: the principal axis nearest to its jaw's
  // occlusal direction ((0, 0, -1) upper, (0, 0, 1) lower).
  void InitUndercutDirections() const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // The element with the shared keys, for the kind to append its own.
  QDomElement WriteBase(QDomDocument& doc, QDomElement& parent, xSaveProject* project);

 private:
  QString elementName;
  Teeth teethInfo;
  std::unique_ptr<xTeethChain> teethChain;
};

// The registered library of the reconstruction's GUID; null without one or without a registry.
xTeethLibrary* FindReconstructionLibrary(const xReconstructionRecord& reconstruction);
// That library's entry of the tooth's number and quadrant (never made); null for a null tooth,
// without a library or without such an entry.
xToothLibrary* FindLibraryTooth(const xReconstructionRecord& reconstruction, const xToothInfo* tooth);

// A tooth's library tooth as a new crown label, not yet in the document.
struct xLibraryToothLabel {
  xToothInfo* tooth = nullptr;
  std::shared_ptr<xMeshLabel> label;
};
// One label per tooth that has a library tooth, in the reconstruction's order, placed where the
// library puts it: the library's pontic shape for a pontic, or for every tooth with ponticShapes.
std::vector<xLibraryToothLabel> MakeLibraryToothLabels(const xReconstructionRecord& reconstruction, bool ponticShapes);
