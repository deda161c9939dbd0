#pragma once
// xReconstruction: the base of every dental reconstruction of the CAD document: its name, teeth
// library, kind (Type, the name tables' reconstruction kinds), imported objects, stitching offset
// and the step its workflow has reached.  The document owns it once added; it keeps document
// objects by id only and resolves them each time (an id that no longer resolves is skipped).
//
// The wizards, step panels, object tree and contact computation drive any kind through the 23
// virtual operations below, in this order (the crown-and-bridge step machine builds on them).
// The teeth, the teeth chain and the lookups on them are the reconstruction library's
// (xReconstructionRecord).
//
// Workflow: the wizard calls OnWizardStart, then Refresh (UpdateContacts, then UpdateDisplay(0,
// -1)) for each page; Next: at IsFinalStepFor(option) OnWizardFinish, else CanGoNext(message, option) and
// NextStep(option); Back: CanGoBack and PreviousStep.  UpdateDisplay is PrepareStepDisplay (mode
// 0 clears the undo history), the step's visibility, NotifyStepDisplay.
//
// @warning GUI thread only.

#include "xFreeformVisualObjects.h"
#include "xObjectsGroup.h"
#include "xUndo.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class xContactPairs;
class xMeshLabel;
class xVisualObject;

class xReconstruction : public xUndo, public xFreeformVisualObjects {
 public:
  using ObjectList = std::vector<xVisualObject*>;

  // The loading form: empty name and library, Type 0.
  explicit xReconstruction(int kind = 0);
  xReconstruction(QString name, QString teethLibraryGuid, int type);
  // Drops the undo records it owns; the document objects it names stay.
  ~xReconstruction() override;
  xReconstruction(const xReconstruction&) = delete;
  xReconstruction& operator=(const xReconstruction&) = delete;

  // 1-22, in slot order after the destructor.  The first answers the freeform tools.
  ObjectList GetFreeformObjects() override = 0;
  virtual bool HasResult() { return false; }
  virtual std::shared_ptr<xMeshLabel> GetResultMesh() { return nullptr; }
  virtual bool CanGoNext(QString& message, int option) = 0;
  virtual bool IsFinalStep() = 0;
  virtual bool CanGoBack() = 0;
  virtual void NextStep(int option) = 0;
  virtual void PreviousStep() = 0;
  virtual void Refresh();
  virtual void OnWizardStart() {}
  virtual void OnWizardFinish() {}
  virtual void UpdateDisplay(int mode, int step) = 0;
  virtual void ApplyStepVisibility(int step) = 0;
  virtual xObjectsGroup::Entries GetObjectGroups() const = 0;
  virtual void UpdateContacts() = 0;
  virtual std::shared_ptr<xContactPairs> GetContactPairs() = 0;
  virtual bool CanFinishWork() { return false; }
  virtual bool CanProceedWithConnectors() { return false; }
  virtual bool CanProceedWithAbutments() { return false; }
  virtual bool CanProceedWithTelescopicAbutment() { return false; }
  virtual bool CanProceedWithShrink() { return false; }
  virtual QDomElement WriteTeethDescription(QDomDocument& doc, QDomElement& parent) = 0;
  // The insert direction tool's queries: the objects whose insertion arrows it shows (bone type
  // -1 both jaws, 1 the upper, 0 the lower) and whether it previews their undercuts.
  virtual ObjectList GetInsertDirectionObjects(int boneType) {
    (void)boneType;
    return {};
  }
  virtual bool ShowUndercutPreview() { return false; }
  // Whether Next on `option` (0 the wizard bar, 1 to 4 a step panel's alternative) finishes the
  // workflow: IsFinalStep for every option unless a workflow branches on from its final step.
  virtual bool IsFinalStepFor(int option) {
    (void)option;
    return IsFinalStep();
  }

  const QString& GetName() const { return name; }
  const QString& GetTeethLibraryGuid() const { return teethLibraryGuid; }
  int GetKind() const { return type; }
  int GetType() const { return type; }
  // For reconstructions read back from a project (made empty, then filled).
  void SetKind(int value) { type = value; }
  int GetWizardStep() const { return wizardStep; }
  float GetStitchingOffset() const { return stitchingOffset; }
  const std::vector<std::int32_t>& GetObjectIds() const { return objectIds; }

  // Appends the id unless present; true when appended.
  bool AddObjectId(int id);
  // The imported ids resolved through the document, in order.
  ObjectList GetImportedObjects() const;
  static void AppendObjectById(xObjectsGroup::Objects& list, int id, int flag);
  // The group "Imported" with the imported objects that resolve; none when no id does.
  void AppendImportedGroup(xObjectsGroup::Entries& groups, int flag) const;
  static void AppendGroups(xObjectsGroup::Entries& groups, const xObjectsGroup::Entries& other);
  // Adds to the document (no undo group of its own) and selects it as the most recent.
  static void AddObjectAndSelect(const std::shared_ptr<xVisualObject>& object);
  // Adds each and sets the selection once, the new objects at its end.
  static void AddObjectsAndSelect(const std::vector<std::shared_ptr<xVisualObject>>& objects);
  static void DeleteObject(int id);
  static void DeleteObjects(const ObjectList& objects);
  static void DeleteObjectsOfMap(std::map<int, int>& ids);
  static void SetObjectOpacityVisibility(xVisualObject* object, double opacity, bool visible);
  static void SetObjectOpacityVisibilityById(int id, double opacity, bool visible);
  static void SetObjectsOpacityVisibility(const std::map<int, int>& ids, double opacity, bool visible);
  static void SetIdListOpacityVisibility(const std::vector<std::int32_t>& ids, double opacity, bool visible);

  // The two halves of UpdateDisplay: mode 0 clears the undo history (entering a step starts
  // afresh); hideAll hides every object.  Then the objects-changed event, and for mode 0 the
  // views are redrawn.
  static void PrepareStepDisplay(int mode, bool hideAll);
  static void NotifyStepDisplay(int mode);

 protected:
  QString name;
  QString teethLibraryGuid;
  std::int32_t type = 0;
  std::vector<std::int32_t> objectIds;
  std::int32_t wizardStep = 0;
  float stitchingOffset = 0.05f;
};
