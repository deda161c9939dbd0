/*
 * Turns the tool's options bag into one of two ways of picking and tells which label a pick lets
 * the tool edit. The constructor settles the way for good: a recognised property gives a picker,
 * filled here or borrowed; with none of them Pick and PickedLabel use the input mode's pick widget
 * and the document's selection. PickedLabel reads what the last Pick hit, so Pick has to run
 * first. An own picker keeps the list it got at construction, while the document is looked up
 * again in the queries.
 */
#include "xReshapeRestriction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xFreeformVisualObjects.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xPickWidget.h"
#include "xPicker.h"
#include "xReconstructionParam.h"

#include <vtkActor.h>

#include <algorithm>

xReshapeRestriction::xReshapeRestriction(const xObject* params) {
  if (!params) return;
  // The branches exclude each other: with both ObjectType and Picker present, ObjectType wins and
  // the picker is ignored. Objects without an actor are left out, and objects that join the
  // document later are not added.
  if (params->HasProperty("ObjectType")) {
    restricted = true;
    own = std::make_unique<xPicker>();
    const int kind = params->GetProperty("ObjectType").toInt();
    if (xDocument* document = GetDocument())
      for (const auto& object : document->GetObjects())
        if (object && object->GetKind() == kind && object->GetActor()) own->AddActor(object->GetActor(), object.get());
  } else if (params->HasProperty("Picker")) {
    restricted = true;
    borrowed = vl::cad::AddressFromParam<xPicker>(params, "Picker");
    // A picker that does not arrive as an address leaves the tool picking nothing, not the selection.
    if (!borrowed) own = std::make_unique<xPicker>();
  } else if (params->HasProperty("FreeformVisualObjects")) {
    restricted = true;
    own = std::make_unique<xPicker>();
    xFreeformVisualObjects::RegisterMetaType();
    if (auto* freeform = params->GetProperty("FreeformVisualObjects").value<xFreeformVisualObjects*>())
      for (xVisualObject* object : freeform->GetFreeformObjects())
        if (object && object->GetActor()) own->AddActor(object->GetActor(), object);
  } else if (params->HasProperty("MeshLabel")) {
    restricted = true;
    own = std::make_unique<xPicker>();
    auto* label = qobject_cast<xMeshLabel*>(params->GetProperty("MeshLabel").value<QObject*>());
    // The label may come as a QObject pointer or as an address; if neither gives one, the own
    // picker stays empty.
    if (!label) label = vl::cad::AddressFromParam<xMeshLabel>(params, "MeshLabel");
    if (label && label->GetActor()) own->AddActor(label->GetActor(), label);
  }
}

xReshapeRestriction::~xReshapeRestriction() = default;

xPicker* xReshapeRestriction::GetPicker() const { return borrowed ? borrowed : own.get(); }

bool xReshapeRestriction::Pick(int x, int y, xViewWidget* view, double world[3], vtkActor** actor) const {
  *actor = nullptr;
  // True means only that a picker was there. The actor is null when nothing was hit, so a caller
  // must test it before using the point.
  if (xPicker* picker = GetPicker()) {
    picker->Pick(x, y, view);
    picker->GetPickPosition(world);
    *actor = picker->GetPickedActor();
    return true;
  }
  xInputMode* mode = GetInputMode();
  auto* pick = mode ? dynamic_cast<xPickWidget*>(mode->GetPickWidget()) : nullptr;
  if (!pick) return false;
  pick->GetEventPickPosition(world);
  *actor = pick->GetEventPickActor();
  return true;
}

xMeshLabel* xReshapeRestriction::PickedLabel(vtkActor* actor) const {
  if (!actor) return nullptr;
  // Here the actor only says that something was hit: the label is the object of the picker's last
  // Pick, and its lock, kind and selection are not looked at.
  if (restricted) {
    xPicker* picker = GetPicker();
    return picker ? dynamic_cast<xMeshLabel*>(picker->GetPickedObject()) : nullptr;
  }
  xDocument* document = GetDocument();
  if (!document) return nullptr;
  const auto& selection = document->GetSelection();
  for (const auto& object : document->GetObjects()) {
    auto* label = dynamic_cast<xMeshLabel*>(object.get());
    // Only a mesh label drawn by this very actor, unlocked and of kind 2, 23 or 24 goes on to the
    // selection test; a selected label of kind 5 is skipped.
    if (!label || label->GetActor() != actor || label->IsLocked() || !IsEditableKind(label->GetKind())) continue;
    if (std::find(selection.begin(), selection.end(), label) != selection.end()) return label;
  }
  return nullptr;
}

bool xReshapeRestriction::IsEditableKind(int kind) { return kind == 2 || kind == 23 || kind == 24; }

bool xReshapeRestriction::IsSelected(const xMeshLabel* label) {
  xDocument* document = GetDocument();
  if (!document || !label) return false;
  const auto& selection = document->GetSelection();
  return std::find(selection.begin(), selection.end(), label) != selection.end();
}

bool xReshapeRestriction::SelectionEmpty() {
  xDocument* document = GetDocument();
  return !document || document->GetSelection().empty();
}

bool xReshapeRestriction::IsLive(const xMeshLabel* label) const {
  if (!label) return false;
  if (InDocument(label)) return true;
  // Labels of an own picker do not count: outside the document, a label is live only through a
  // borrowed picker. It is compared by address alone.
  if (!borrowed) return false;
  for (int i = 0; i < borrowed->GetPickableCount(); ++i)
    if (borrowed->GetObject(i) == label) return true;
  return false;
}

bool xReshapeRestriction::InDocument(const xMeshLabel* label) {
  xDocument* document = GetDocument();
  if (!document || !label) return false;
  for (const auto& object : document->GetObjects())
    if (object.get() == label) return true;
  return false;
}
