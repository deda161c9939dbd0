/*
 * Finds the prop and world point under the pointer, and turns middle and right clicks on objects
 * into quick actions and a menu. The picking calls leave their result in pickedProp and position,
 * so the getters tell of the last pick, not of where the pointer is now. The pick list holds plain
 * pointers and follows the document through its change events: object changes rebuild it, opacity
 * changes add or remove one actor, and the locator cache is trimmed with it. The button actions
 * ignore the stored pick and look the actor up afresh with PickActorAt.
 */
#include "xPickWidget.h"

#include "x2DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObjectMenu.h"
#include "xPinLabel.h"
#include "xResliceData.h"
#include "xUndoManager.h"
#include "xViewWidget.h"
#include "xVisualObjectUndo.h"
#include "xVolumeLabel.h"

#include <QCursor>
#include <QMenu>
#include <QObject>

#include <vtkActor.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkCellPicker.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkProp.h>
#include <vtkRenderer.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>
#include <cmath>

namespace {

// Modifier states are whole codes, not bit flags: Ctrl with Shift is 4, not 1 | 3, so compare them
// with == and don't mask them.
constexpr int kShift = 1;
constexpr int kCtrl = 3;
constexpr int kCtrlShift = 4;
constexpr int kOpacityProperty = 3;
constexpr int kPanoramicView = 5;
// Groups of the quick actions render the views after undo and redo.
constexpr int kRenderAfterUndo = 2;

// The hide record of the middle button: its token dies with it.
class xHideUndo : public xVisualObjectVisibleUndo {
 public:
  explicit xHideUndo(xVisualObject* object) : xVisualObjectVisibleUndo(object, false) {}
  // The number is never read; only the lifetime counts. The record holds the sole strong
  // reference, so the widget's weak pointer expires when the record is deleted.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// Limits the pick list to three kinds of label; objects of other kinds are reached only through
// PickActorAt.
bool IsPickListKind(const xVisualObject* object) {
  return dynamic_cast<const xMeshLabel*>(object) || dynamic_cast<const xVolumeLabel*>(object) ||
         dynamic_cast<const xPinLabel*>(object);
}

// The actor an object is drawn with: a volume label shows its surface through an actor of its
// own, not the base object's.
vtkActor* DrawnActor(const xVisualObject* object) {
  if (const auto* volume = dynamic_cast<const xVolumeLabel*>(object)) return volume->GetActor();
  return object->GetActor();
}

}  // namespace

xPickWidget::xPickWidget()
    : xWidget(false),
      eventPicker(vtkSmartPointer<vtkCellPicker>::New()),
      surfacePicker(vtkSmartPointer<vtkCellPicker>::New()),
      pointPicker(vtkSmartPointer<vtkWorldPointPicker>::New()) {
  // The tolerance is a fraction of the window's diagonal: in a window of 1000 by 1000 pixels
  // (diagonal about 1414) it comes to about 0.7 pixel.
  eventPicker->SetTolerance(0.0005);
  eventPicker->PickFromListOn();
  surfacePicker->SetTolerance(0.0005);
  surfacePicker->PickFromListOn();
  if (xDocumentState* state = GetDocumentState()) static_cast<xObjectsChangeEventSource*>(state)->AddListener(this);
  if (xInputMode* mode = GetInputMode()) {
    // The input mode is two event sources at once, so the cast says which listener list is meant;
    // the destructor must leave the same lists.
    static_cast<xViewEnterSource*>(mode)->AddListener(this);
    static_cast<xModeChangeSource*>(mode)->AddListener(this);
  }
  RebuildPickList();
}

xPickWidget::~xPickWidget() {
  if (xDocumentState* state = GetDocumentState()) static_cast<xObjectsChangeEventSource*>(state)->RemoveListener(this);
  if (xInputMode* mode = GetInputMode()) {
    static_cast<xViewEnterSource*>(mode)->RemoveListener(this);
    static_cast<xModeChangeSource*>(mode)->RemoveListener(this);
  }
}

QString xPickWidget::GetTitle() const { return QObject::tr("Pick"); }

// ---- pick list -------------------------------------------------------------------------------

void xPickWidget::AddToPickList(vtkProp* prop) {
  // Refusing duplicates keeps each prop in the list once, so callers may add without asking first.
  if (!prop || IsInPickList(prop)) return;
  pickList.push_back(prop);
}

void xPickWidget::RemovePickableProp(vtkProp* prop) {
  if (!IsInPickList(prop)) return;
  pickList.erase(std::remove(pickList.begin(), pickList.end(), prop), pickList.end());
  locators.Forget(prop);
  // The last pick must not go on naming a prop that has left the list.
  if (pickedProp == prop) pickedProp = nullptr;
}

bool xPickWidget::IsInPickList(vtkProp* prop) const {
  return prop && std::find(pickList.begin(), pickList.end(), prop) != pickList.end();
}

void xPickWidget::RebuildPickList() {
  pickList.clear();
  // The old pick may belong to an object that is gone, so it is dropped before the document is
  // read.
  pickedProp = nullptr;
  if (xDocument* document = GetDocument()) {
    for (const auto& object : document->GetObjects()) {
      // The limit itself is still pickable: opacity 0.8 stays in, 0.79 is left out.
      if (!object || object->GetOpacity() < kPickOpacity || !IsPickListKind(object.get())) continue;
      AddToPickList(DrawnActor(object.get()));
      if (auto* pin = dynamic_cast<xPinLabel*>(object.get()))
        for (const auto& part : pin->GetSubLabels())
          if (part) AddToPickList(part->GetActor());
    }
  }
  // The locators of the props that stay are kept: a large scan's tree is built once.
  locators.Retain(pickList);
}

void xPickWidget::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject* object, int property) {
  // Add and remove both check membership, so a change that doesn't cross the limit, such as 0.9 to
  // 0.85, alters nothing.
  if (property != kOpacityProperty || !object || !IsPickListKind(object)) return;
  if (object->GetOpacity() < kPickOpacity)
    RemovePickableProp(DrawnActor(object));
  else
    AddToPickList(DrawnActor(object));
}

// ---- event pick ------------------------------------------------------------------------------

void xPickWidget::UpdateEventPick(int x, int y, xViewWidget* view) {
  // Cleared first, so a pick that finds nothing reads as null. Without a renderer the position
  // keeps its earlier value.
  pickedProp = nullptr;
  if (!view || !view->GetRenderer()) return;
  if (view->GetKind() == 0)
    PickIn3DView(x, y, view);
  else if (dynamic_cast<x2DViewWidget*>(view))
    PickInSliceView(x, y, view);
  else {
    pointPicker->Pick(x, y, 0.0, view->GetRenderer());
    pointPicker->GetPickPosition(position);
  }
}

void xPickWidget::PickIn3DView(int x, int y, xViewWidget* view) {
  vtkRenderer* renderer = view->GetRenderer();
  // The picker's own list is filled anew for each pick, because the props and their locators may
  // have changed since the last one.
  eventPicker->InitializePickList();
  eventPicker->RemoveAllLocators();
  for (vtkProp* prop : pickList) {
    eventPicker->AddPickList(prop);
    // The first pick after a mesh change builds the tree here and takes longer; a prop without a
    // locator is still picked, only cell by cell.
    if (vtkAbstractCellLocator* locator = locators.Get(prop)) eventPicker->AddLocator(locator);
  }
  if (!pickList.empty() && eventPicker->Pick(x, y, 0.0, renderer)) {
    pickedProp = eventPicker->GetViewProp();
    eventPicker->GetPickPosition(position);
  } else {
    pointPicker->Pick(x, y, 0.0, renderer);
    pointPicker->GetPickPosition(position);
  }
  // The picker holds references to the locators and would keep the trees of replaced meshes alive
  // until the next pick.
  eventPicker->RemoveAllLocators();
}

void xPickWidget::PickInSliceView(int x, int y, xViewWidget* view) {
  // The cast is unchecked: UpdateEventPick comes here only after its dynamic_cast to x2DViewWidget
  // succeeded.
  auto* slice = static_cast<x2DViewWidget*>(view);
  vtkPlane* plane = slice->GetSlicePlane();
  vtkRenderer* renderer = view->GetRenderer();
  if (!plane) {
    pointPicker->Pick(x, y, 0.0, renderer);
    pointPicker->GetPickPosition(position);
    return;
  }
  // The image lies in the slice prop's data coordinates: the plane is mapped into the world,
  // the ray cut with it, and the point mapped back.
  vtkNew<vtkMatrix4x4> toWorld, toData;
  // A new vtkMatrix4x4 is the identity, so without a slice prop data and world coordinates
  // coincide.
  if (vtkImageSlice* prop = slice->GetSliceProp()) toWorld->DeepCopy(prop->GetMatrix());
  vtkMatrix4x4::Invert(toWorld, toData);
  // The fourth component decides whether translation applies: 1 for the point, 0 for the
  // direction. Under a shift of (10, 0, 0) the origin (0, 0, 5) becomes (10, 0, 5) while the
  // normal (0, 0, 1) stays.
  double origin[4] = {0, 0, 0, 1}, normal[4] = {0, 0, 0, 0};
  plane->GetOrigin(origin);
  plane->GetNormal(normal);
  toWorld->MultiplyPoint(origin, origin);
  toWorld->MultiplyPoint(normal, normal);
  double direction[3], start[3];
  ComputeWorldPointFromDisplay(renderer, x, y, origin, direction, start);
  const double denominator = vtkMath::Dot(direction, normal);
  double world[4] = {start[0], start[1], start[2], 1};
  // A ray parallel to the plane has no single cut, and dividing would blow up; the ray's start
  // point is used instead.
  if (std::abs(denominator) > 1e-12) {
    const double along[3] = {origin[0] - start[0], origin[1] - start[1], origin[2] - start[2]};
    // With start z 10, direction (0, 0, -2), plane z 4 and normal (0, 0, 1), t is -6 / -2 = 3 and
    // z becomes 10 - 6 = 4. The normal's length cancels out.
    const double t = vtkMath::Dot(along, normal) / denominator;
    for (int a = 0; a < 3; ++a) world[a] = start[a] + t * direction[a];
  }
  toData->MultiplyPoint(world, world);
  std::copy(world, world + 3, position);
  xResliceData* reslice = GetResliceData();
  // This replaces the plane point in position, so the volume search below samples at the point on
  // the curve.
  if (view->GetKind() == kPanoramicView && reslice) reslice->CurveToWorld(world, position);

  // The volume label holding the point whose surface lies nearest; ties keep the earlier one.
  xDocument* document = GetDocument();
  if (!document) return;
  double nearest = 0;
  for (const auto& object : document->GetObjects()) {
    auto* volume = dynamic_cast<xVolumeLabel*>(object.get());
    double value = 0;
    if (!volume || !volume->SampleAt(position, value)) continue;
    // A null pickedProp means no candidate yet, which relies on UpdateEventPick having cleared it.
    // Absolute values are compared: -0.6, 0.2, 0.2 picks the second label.
    if (!pickedProp || std::abs(value) < nearest) {
      pickedProp = volume->GetActor();
      nearest = std::abs(value);
    }
  }
}

// Uses a picker of its own, so the list and result of eventPicker stay as they are. On a miss
// `out` is not written.
bool xPickWidget::SurfacePoint(int x, int y, vtkActor* actor, xViewWidget* view, double out[3]) {
  surfacePicker->InitializePickList();
  surfacePicker->RemoveAllLocators();
  surfacePicker->AddPickList(actor);
  if (vtkAbstractCellLocator* locator = locators.Get(actor)) surfacePicker->AddLocator(locator);
  const bool hit = surfacePicker->Pick(x, y, 0.0, view->GetRenderer()) != 0;
  if (hit) surfacePicker->GetPickPosition(out);
  surfacePicker->InitializePickList();
  surfacePicker->RemoveAllLocators();
  // Only props of the pick list keep their locator.
  if (!IsInPickList(actor)) locators.Forget(actor);
  return hit;
}

void xPickWidget::PickWorldPoint(int x, int y, double out[3], xViewWidget* view) {
  if (!view || !view->GetRenderer()) return;
  if (view->GetKind() == 0) {
    // The scene objects first, by a ray cast (the overlay clears the depth buffer, so the world
    // point picker alone would land on the focal plane); then any other actor under the pointer.
    PickIn3DView(x, y, view);
    if (pickedProp) {
      std::copy(position, position + 3, out);
      return;
    }
    // Nothing in the pick list was hit, so faint objects and other kinds get their turn. The prop
    // becomes this actor even if the surface pick then misses and the position comes from the
    // point picker below.
    vtkActor* actor = PickActorAt(x, y, view);
    pickedProp = actor;
    if (actor && SurfacePoint(x, y, actor, view, position)) {
      std::copy(position, position + 3, out);
      return;
    }
  }
  // Other views come straight here, and their event pick prop stays what it was.
  pointPicker->Pick(x, y, 0.0, view->GetRenderer());
  pointPicker->GetPickPosition(out);
  std::copy(out, out + 3, position);
}

vtkActor* xPickWidget::GetEventPickActor() const { return vtkActor::SafeDownCast(pickedProp); }

void xPickWidget::GetEventPickPosition(double out[3]) const { std::copy(position, position + 3, out); }

// The pick stores only a prop, so the label is found again by comparing actors; a picked pin or
// volume label gives null.
xMeshLabel* xPickWidget::GetEventPickMeshLabel(int* index) const {
  vtkActor* actor = GetEventPickActor();
  xDocument* document = GetDocument();
  if (!actor || !document) return nullptr;
  const auto& objects = document->GetObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    auto* label = dynamic_cast<xMeshLabel*>(objects[i].get());
    if (label && label->GetActor() == actor) {
      if (index) *index = int(i);
      return label;
    }
  }
  return nullptr;
}

vtkActor* xPickWidget::PickActorAt(int x, int y, xViewWidget* view) const {
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  vtkAssemblyPath* path = renderer ? renderer->PickProp(x, y) : nullptr;
  // The last node of the path is the part that was hit, not the assembly around it.
  return path ? vtkActor::SafeDownCast(path->GetLastNode()->GetViewProp()) : nullptr;
}

// ---- middle button: quick actions ------------------------------------------------------------

bool xPickWidget::HasHiddenObject() const { return lastHide != nullptr; }

void xPickWidget::QuickAction(xVisualObject* object, int modifiers) {
  xUndoManager* undo = GetUndoManager();
  if (modifiers == kCtrl) {
    auto record = std::make_unique<xHideUndo>(object);
    // Token and address are taken before release() hands the record to the history.
    lastHideAlive = record->alive;
    lastHide = record.get();
    if (undo)
      undo->AddUndoGroup(object, record.release(), "Visible", kRenderAfterUndo);
    else
      lastHide = nullptr, lastHideAlive.reset();
    // Without a history the unique_ptr deletes the record on return, so both must be forgotten
    // here.
    return;
  }
  // The margin below 1 absorbs rounding. Opacity 1.0 goes to 0.5, and anything clearly lower, 0.5
  // or 0.8 alike, goes to 1.0.
  const double opacity = object->GetOpacity() >= 0.99999 ? 0.5 : 1.0;
  auto record = std::make_unique<xVisualObjectOpacityUndo>(object, opacity);
  if (undo) undo->AddUndoGroup(object, record.release(), "Opacity", kRenderAfterUndo);
}

bool xPickWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // The quick actions belong to the CAD module's navigation style only.
  const xInputMode* mode = GetInputMode();
  if (!mode || mode->GetNavigationStyle() != xInputMode::kModuleNavigationStyle) return false;
  xDocumentState* state = GetDocumentState();
  if (modifiers == kCtrlShift) {
    if (!lastHide) return false;
    // A record the history has already deleted is never reached through its old address.
    if (!lastHideAlive.expired())
      if (xUndoManager* undo = GetUndoManager()) undo->RemoveRecord(lastHide, true);
    // Only one hide is remembered: after hiding A and then B, the first Ctrl+Shift deals with B
    // and a second one returns false.
    lastHide = nullptr;
    lastHideAlive.reset();
    if (state) state->RenderAndNotifyScene();
    return true;
  }
  if (modifiers != kCtrl && modifiers != kShift) return false;
  // The pick list wouldn't do here: an object at opacity 0.5 is below its limit, and Shift could
  // not make it opaque again.
  vtkActor* actor = PickActorAt(x, y, view);
  xDocument* document = GetDocument();
  if (!actor || !document) return false;
  // A copy, unlike in the other lookups, so the loop doesn't depend on the document's list while
  // an action runs.
  const auto objects = document->GetObjects();
  for (const auto& object : objects) {
    if (!object) continue;
    if (DrawnActor(object.get()) == actor) {
      QuickAction(object.get(), modifiers);
      if (state) state->RenderAndNotifyScene();
      return true;
    }
    if (auto* pin = dynamic_cast<xPinLabel*>(object.get())) {
      for (const auto& part : pin->GetSubLabels()) {
        const int kind = part ? part->GetKind() : 0;
        // Parts of kinds 34, 37 and 38 are passed over; a click on one changes nothing but is
        // still consumed by the return at the end.
        if (!part || part->GetActor() != actor || kind == 34 || kind == 37 || kind == 38) continue;
        QuickAction(part.get(), modifiers);
        if (state) state->RenderAndNotifyScene();
        return true;
      }
    }
  }
  return true;
}

bool xPickWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) { return false; }

// ---- right button: the object menu -----------------------------------------------------------

bool xPickWidget::OnRightButtonDown(int x, int y, int, xViewWidget*) {
  rightPressed = true;
  // Kept for the release, which compares it with its own coordinates to tell a click from a drag.
  rightDownX = x;
  rightDownY = y;
  return false;
}

// The comparison is exact: pressed at (100, 50) and released at (101, 50) counts as a drag. It
// returns false even after showing the menu, so the release still goes on to the others.
bool xPickWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = false;
  // A right drag turns the camera; only a plain click in the 3D view asks for the menu.
  if (modifiers != 0 || !view || view->GetKind() != 0 || x != rightDownX || y != rightDownY) return false;
  vtkActor* actor = PickActorAt(x, y, view);
  xDocument* document = GetDocument();
  if (!actor || !document) return false;
  const auto& objects = document->GetObjects();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] && objects[i]->HoldsProp(actor)) {
      OpenObjectMenu(int(i), QCursor::pos());
      // Leave at once: a command chosen in the menu may have changed the list this loop walks.
      return false;
    }
  return false;
}

// Here `position` is an index into the document's objects and hides the member of that name, the
// picked point.
bool xPickWidget::OpenObjectMenu(int position, const QPoint& screenPosition) {
  xDocument* document = GetDocument();
  xDocumentState* state = GetDocumentState();
  if (!document || !state) return false;
  QMenu menu(document->GetParentWidget());
  if (!FillObjectMenu(menu, document->GetMode(), state)) return false;
  // Must come before exec, since the chosen action fires while exec is still running and works on
  // this target.
  state->SetTarget(position);
  // A menu closed without a choice leaves no target behind for a later command.
  if (!menu.exec(screenPosition)) state->SetTarget(-1);
  return true;
}

// With a null widget `out` keeps what the caller put there.
void GetEventPickPosition(const xPickWidget* widget, double out[3]) {
  if (widget) widget->GetEventPickPosition(out);
}
