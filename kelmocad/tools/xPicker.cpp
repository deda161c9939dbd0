/*
 * Three containers hold the registered props: the pick list that the renderer's prop pick reads, a
 * parallel vector whose order gives the indices, and a map from prop to scene object. The map also
 * keeps props that are currently too transparent to hit, so a later opacity event can bring them
 * back. Pick stores its hit and world point in members, and the getters answer from those until
 * the next Pick. Indices count only pickable props and shift when an earlier one leaves, so they
 * should not be kept across changes.
 */
#include "xPicker.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xViewWidget.h"
#include "xVisualObject.h"

#include <vtkActor.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkCellPicker.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>

namespace {
constexpr int kOpacityProperty = 3;
}

xPicker::xPicker()
    : worldPicker(vtkSmartPointer<vtkWorldPointPicker>::New()),
      surfacePicker(vtkSmartPointer<vtkCellPicker>::New()),
      pickList(vtkSmartPointer<vtkPropCollection>::New()) {
  worldPicker->PickFromListOn();
  // Limits the cell pick to the one prop Pick puts in the list, so a nearer prop cannot supply the
  // point.
  surfacePicker->PickFromListOn();
  surfacePicker->SetTolerance(0.0005);
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::AddListener(this);
}

xPicker::~xPicker() {
  if (xDocumentState* state = GetDocumentState()) state->xObjectsChangeEventSource::RemoveListener(this);
}

void xPicker::Append(vtkProp* prop) {
  pickList->AddItem(prop);
  actors.emplace_back(prop);
}

// RemoveItem takes out one entry while the erase takes out every copy, so callers repeat Drop
// until the list no longer holds the prop.
void xPicker::Drop(vtkProp* prop) {
  pickList->RemoveItem(prop);
  actors.erase(std::remove(actors.begin(), actors.end(), prop), actors.end());
  // picked is a plain pointer and keeps nothing alive, so it must not outlast the entry.
  if (picked == prop) picked = nullptr;
}

void xPicker::AddActor(vtkProp* prop, xVisualObject* object) {
  if (!prop) return;
  if (!object || object->GetOpacity() >= kOpacityThreshold) Append(prop);
  if (object) objects[prop] = object;
}

void xPicker::RemoveActor(vtkProp* prop) {
  if (!prop) return;
  while (pickList->IsItemPresent(prop)) Drop(prop);
  // Runs even for a prop that opacity keeps out of the pick list. Keys are addresses, so a stale
  // entry could match a later prop.
  objects.erase(prop);
  locators.Forget(prop);
}

void xPicker::Clear() {
  pickList->RemoveAllItems();
  actors.clear();
  objects.clear();
  locators.Clear();
  picked = nullptr;
}

int xPicker::Pick(int x, int y, xViewWidget* view) {
  picked = nullptr;
  int result = -1;
  vtkRenderer* renderer = view ? view->GetRenderer(useOverlay) : nullptr;
  if (!renderer) return -1;
  // The world point first: it reads the depth of the frame on screen, which the prop pick's
  // selection passes overwrite.
  worldPicker->Pick(x, y, 0.0, renderer);
  // Written on a miss too; without a renderer the previous position stays.
  worldPicker->GetPickPosition(position);
  if (view->GetKind() == 0 && pickList->GetNumberOfItems() > 0) {
    if (vtkAssemblyPath* path = renderer->PickPropFrom(x, y, pickList)) {
      picked = path->GetLastNode()->GetViewProp();
      const auto it = std::find(actors.begin(), actors.end(), picked);
      if (it != actors.end()) result = int(it - actors.begin());
    }
  }
  // A CAD view draws an overlay layer over its main renderer, and that layer clears the depth
  // buffer: the world-point pick then finds no depth and answers the focal plane.  On a prop that
  // was hit the point comes from a cell pick of that prop alone.
  if (picked) {
    surfacePicker->InitializePickList();
    surfacePicker->AddPickList(picked);
    // Drops the locator of the previous pick's mesh before this prop's own is added.
    surfacePicker->RemoveAllLocators();
    if (vtkAbstractCellLocator* locator = locators.Get(picked)) surfacePicker->AddLocator(locator);
    // If the cell pick misses, the world picker's point stays.
    if (surfacePicker->Pick(x, y, 0.0, renderer)) surfacePicker->GetPickPosition(position);
    surfacePicker->InitializePickList();
  }
  return result;
}

vtkActor* xPicker::GetPickedActor() const { return vtkActor::SafeDownCast(picked); }

xVisualObject* xPicker::GetPickedObject() const {
  const auto it = picked ? objects.find(picked) : objects.end();
  return it == objects.end() ? nullptr : it->second;
}

void xPicker::GetPickPosition(double out[3]) const { std::copy(position, position + 3, out); }

void xPicker::GetPickPositionF(float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = float(position[i]);
}

xVisualObject* xPicker::GetObject(int index) const {
  if (index < 0 || index >= int(actors.size())) return nullptr;
  const auto it = objects.find(actors[size_t(index)].Get());
  return it == objects.end() ? nullptr : it->second;
}

void xPicker::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject* object, int property) {
  if (property != kOpacityProperty || !object) return;
  vtkProp* prop = object->GetActor();
  if (!prop || !objects.count(prop)) return;
  if (object->GetOpacity() < kOpacityThreshold) {
    while (pickList->IsItemPresent(prop)) Drop(prop);
  } else if (!pickList->IsItemPresent(prop)) {
    // With A, B, C registered, B falling to 0.5 leaves A, C and moves C from index 2 to 1; B back
    // at 0.8 gives A, C, B.
    Append(prop);
  }
}
