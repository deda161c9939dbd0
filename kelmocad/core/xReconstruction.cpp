#include "xReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xUndoManager.h"
#include "xVisualObject.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

// The panels hand a reconstruction to the freeform tools as a QVariant of this type.
xReconstruction::xReconstruction(int kind) : type(kind) { xFreeformVisualObjects::RegisterMetaType(); }

xReconstruction::xReconstruction(QString name_, QString teethLibraryGuid_, int type_)
    : name(std::move(name_)), teethLibraryGuid(std::move(teethLibraryGuid_)), type(type_) {
  xFreeformVisualObjects::RegisterMetaType();
}

xReconstruction::~xReconstruction() {
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

void xReconstruction::Refresh() {
  UpdateContacts();
  UpdateDisplay(0, -1);
}

bool xReconstruction::AddObjectId(int id) {
  if (std::find(objectIds.begin(), objectIds.end(), id) != objectIds.end()) return false;
  objectIds.push_back(id);
  return true;
}

xReconstruction::ObjectList xReconstruction::GetImportedObjects() const {
  ObjectList objects;
  if (xDocument* doc = GetDocument())
    for (std::int32_t id : objectIds)
      if (xVisualObject* object = doc->FindObject(id)) objects.push_back(object);
  return objects;
}

void xReconstruction::AppendObjectById(xObjectsGroup::Objects& list, int id, int flag) {
  if (xDocument* doc = GetDocument())
    if (xVisualObject* object = doc->FindObject(id)) list.emplace_back(object, flag);
}

void xReconstruction::AppendImportedGroup(xObjectsGroup::Entries& groups, int flag) const {
  xObjectsGroup::Objects objects;
  for (xVisualObject* object : GetImportedObjects()) objects.emplace_back(object, flag);
  if (objects.empty()) return;
  groups.push_back({QCoreApplication::translate("xReconstruction", "Imported"), std::move(objects)});
}

void xReconstruction::AppendGroups(xObjectsGroup::Entries& groups, const xObjectsGroup::Entries& other) {
  groups.insert(groups.end(), other.begin(), other.end());
}

void xReconstruction::AddObjectAndSelect(const std::shared_ptr<xVisualObject>& object) {
  AddObjectsAndSelect({object});
}

void xReconstruction::AddObjectsAndSelect(const std::vector<std::shared_ptr<xVisualObject>>& objects) {
  xDocument* doc = GetDocument();
  if (!doc || objects.empty()) return;
  xDocument::ObjectSelection selection = doc->GetSelection();
  for (const auto& object : objects) {
    if (!object) continue;
    doc->AddObject(object, false);
    selection.erase(std::remove(selection.begin(), selection.end(), object.get()), selection.end());
    selection.push_back(object.get());
  }
  doc->SetSelection(selection, nullptr, false);
}

void xReconstruction::DeleteObject(int id) {
  if (xDocument* doc = GetDocument())
    if (xVisualObject* object = doc->FindObject(id)) doc->DeleteObject(object, true);
}

void xReconstruction::DeleteObjects(const ObjectList& objects) {
  if (xDocument* doc = GetDocument())
    for (xVisualObject* object : objects)
      if (object) doc->DeleteObject(object, true);
}

void xReconstruction::DeleteObjectsOfMap(std::map<int, int>& ids) {
  for (const auto& entry : ids) DeleteObject(entry.second);
  ids.clear();
}

void xReconstruction::SetObjectOpacityVisibility(xVisualObject* object, double opacity, bool visible) {
  if (!object) return;
  object->SetOpacity(opacity, false, nullptr);
  object->SetVisible(visible, false, nullptr);
}

void xReconstruction::SetObjectOpacityVisibilityById(int id, double opacity, bool visible) {
  if (xDocument* doc = GetDocument()) SetObjectOpacityVisibility(doc->FindObject(id), opacity, visible);
}

void xReconstruction::SetObjectsOpacityVisibility(const std::map<int, int>& ids, double opacity, bool visible) {
  for (const auto& entry : ids) SetObjectOpacityVisibilityById(entry.second, opacity, visible);
}

void xReconstruction::SetIdListOpacityVisibility(const std::vector<std::int32_t>& ids, double opacity, bool visible) {
  for (std::int32_t id : ids) SetObjectOpacityVisibilityById(id, opacity, visible);
}

void xReconstruction::PrepareStepDisplay(int mode, bool hideAll) {
  if (mode == 0)
    if (xUndoManager* undo = GetUndoManager()) undo->Clear();
  if (hideAll)
    if (xDocument* doc = GetDocument())
      for (const auto& object : doc->GetObjects()) object->SetVisible(false, false, nullptr);
}

void xReconstruction::NotifyStepDisplay(int mode) {
  xDocumentState* state = GetDocumentState();
  if (!state) return;
  state->FireObjectsChanged(nullptr, kObjectsReplaced, -1);
  if (mode == 0) state->UpdateViewsAndNotifyScene(false, nullptr);
}
