/*
 * Lets the user place letters on an object by pointer and hands them over when the left button is
 * released. Hover moves and presses both go through OnMouseMove, which picks a surface point, lays
 * the text into the one letters mesh that the preview draws, and redraws. The target is chosen
 * only while the button is up; a press keeps the last hovered target and marks the letters as
 * placed. The release passes that same mesh to the consumer or to AddTextObject, then clears the
 * placement state whether or not anything was made.
 */
#include "xVolumeAddTextWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"

#include <vtkActor.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>

namespace {

const float kEngraveColor[4] = {1, 0, 0, 1};
const float kEmbossColor[4] = {0, 1, 0, 1};

// A null object gives false, because dynamic_cast of a null pointer yields null.
bool Writable(const xVisualObject* object) {
  return dynamic_cast<const xMeshLabel*>(object) || dynamic_cast<const xVolumeLabel*>(object);
}

void RenderAndNotify() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xVolumeAddTextWidget::xVolumeAddTextWidget(xObject* params, bool undo)
    : xWidget(undo), letters(vtkSmartPointer<vtkPolyData>::New()) {
  // The text already in the settings stays when the class-wide default is empty.
  settings.Text = classDefaults.text.isEmpty() ? settings.Text : classDefaults.text;
  preview = std::make_unique<x3DMeshRepresentation>(letters, engrave ? kEngraveColor : kEmbossColor, 1.0f, nullptr,
                                                    false, 0.0f);
  preview->SetVisible(false);
  // The picker exists only when the bag's object has an actor. Its presence then stands for "bag
  // mode" in FindTarget, TargetStillValid and OnMouseMove.
  bagObject = vl::cad::ObjectFromParam<xVisualObject>(params, "VolumeLabel");
  if (bagObject && bagObject->GetActor()) {
    picker = std::make_unique<xPicker>();
    picker->AddActor(bagObject->GetActor());
  }
}

xVolumeAddTextWidget::~xVolumeAddTextWidget() = default;

void xVolumeAddTextWidget::OnViewEvent(xViewWidget* view, int code) {
  if (preview) preview->OnViewEvent(view, code);
}

void xVolumeAddTextWidget::ShowPreview(bool on) {
  if (previewShown == on) return;
  previewShown = on;
  preview->SetVisible(on);
}

// In bag mode the picker can hit nothing but the bag's object, so the actor need not be looked up.
// Otherwise the object must be unlocked, writable, own the actor and be selected.
xVisualObject* xVolumeAddTextWidget::FindTarget(vtkProp* actor) const {
  if (picker) return bagObject;
  xDocument* document = GetDocument();
  if (!document || !actor) return nullptr;
  const auto& selection = document->GetSelection();
  for (const auto& object : document->GetObjects()) {
    if (!object || object->IsLocked() || !Writable(object.get()) || !object->HoldsProp(actor)) continue;
    if (std::find(selection.begin(), selection.end(), object.get()) != selection.end()) return object.get();
  }
  return nullptr;
}

// The raw target pointer is only compared here, never dereferenced, since the object may have been
// deleted since the hover. The index must still lead to the same object, so a removal or
// reordering during the press also counts as a loss.
bool xVolumeAddTextWidget::TargetStillValid() const {
  if (!target || targetIndex < 0) return false;
  if (picker) return true;
  xDocument* document = GetDocument();
  if (!document) return false;
  const auto& objects = document->GetObjects();
  if (targetIndex >= int(objects.size()) || objects[size_t(targetIndex)].get() != target) return false;
  const auto& selection = document->GetSelection();
  return std::find(selection.begin(), selection.end(), target) != selection.end();
}

bool xVolumeAddTextWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0) return false;
  xDocument* document = GetDocument();
  // Without the bag's picker the pick runs over the selected objects that may be written on.
  xPicker* active = picker.get();
  xPicker selected;
  if (!active) {
    if (!document || document->GetSelection().empty()) return false;
    for (xVisualObject* object : document->GetSelection())
      if (object && Writable(object) && object->GetActor()) selected.AddActor(object->GetActor());
    active = &selected;
  }
  const bool hit = active->Pick(x, y, view) >= 0;
  if (!hit) {
    const bool wasShown = previewShown;
    ShowPreview(false);
    if (wasShown) RenderAndNotify();
    return false;
  }
  double p[3];
  active->GetPickPosition(p);
  // OnLeftButtonDown sets leftPressed before it calls in here, so a press uses the target of the
  // hover before it and cannot switch to another object during a drag.
  if (leftPressed) {
    if (!TargetStillValid()) return false;
    placed = true;
  } else {
    target = FindTarget(active->GetPickedActor());
    // Bag mode uses index 0 as a mere "not lost" mark, as its object need not be in the document.
    targetIndex = target ? (picker ? 0 : document->IndexOfObject(target)) : -1;
    if (!target) {
      ShowPreview(false);
      return false;
    }
  }
  settings.LayOutText(p, view->GetCamera(), target, letters);
  ShowPreview(true);
  RenderAndNotify();
  return true;
}

bool xVolumeAddTextWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

// The operation property and the colour follow the engrave flag as it stands at the release: 2 and
// red, or 0 and green.
void xVolumeAddTextWidget::AddTextObject() {
  xDocument* document = GetDocument();
  if (!document) return;
  xUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginGroup("Add Text", 2);
  auto label = std::make_shared<xMeshLabel>(QStringLiteral("Text"), 44, document->NextObjectId(), letters, false);
  label->SetProperty("operation", engrave ? 2 : 0);
  const float* rgb = engrave ? kEngraveColor : kEmbossColor;
  label->SetColor({{rgb[0], rgb[1], rgb[2], 1.0f}});
  document->AddObject(label, undo != nullptr);
  if (undo) undo->EndGroup();
  if (afterAdd) afterAdd();
}

bool xVolumeAddTextWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  // Letters that came out empty (the plane missed the object) make nothing, and the tool stays.
  if (placed && target && letters->GetNumberOfPoints() > 0) {
    if (textConsumer)
      textConsumer(letters, engrave);
    else
      AddTextObject();
    if (xInputMode* mode = GetInputMode()) mode->EndToolLater();
  }
  placed = false;
  target = nullptr;
  targetIndex = -1;
  return false;
}
