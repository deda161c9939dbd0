/*
 * Carries out commands on one target object and passes view refreshes on to the layout and the
 * scene's listeners. The target is a position in the document's object list; the handlers use it
 * up through TakeTarget, except OnRemove, which needs it across a question. Changes to lock,
 * opacity, visibility, contacts, name, colour and representation go through AddGroup as undo
 * records, while removal, duplication and selection go to the document. Handlers that open a
 * dialog check afterwards that what they work on still exists.
 */
#include "xDocumentState.h"

#include "MessageSink.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xObjectDialogs.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xViewLayout.h"
#include "xVisualObject.h"
#include "xVisualObjectUndo.h"

#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <array>
#include <string>

namespace {

std::string Tr(const char* text) { return xDocumentState::tr(text).toStdString(); }

// The record in a group of its own under the object, refreshed as asked on undo and redo.  Without
// undo history the change stays and the record goes.
void AddGroup(xVisualObject* object, xUndoData* record, const char* text, int refresh) {
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(object, record, Tr(text), refresh);
  else
    delete record;
}

}  // namespace

// The sources reserve room for 50 listeners each and empty their sets as they go.
xDocumentState::xDocumentState() = default;
xDocumentState::~xDocumentState() = default;

// Listeners are told even when there is no layout to update.
void xDocumentState::UpdateViewsAndNotifyScene(bool resetCamera, xViewWidget* view) {
  if (xViewLayout* layout = GetViewLayout()) layout->UpdateViews(resetCamera, view);
  FireViewsUpdated(nullptr);
}

void xDocumentState::RenderAndNotifyScene(xViewWidget* view) {
  if (xViewLayout* layout = GetViewLayout()) layout->RenderViews(view);
  FireViewsRendered(nullptr);
}

void xDocumentState::SetViewsLocked(bool locked, xViewWidget* view) {
  if (xViewLayout* layout = GetViewLayout()) layout->SetViewsLocked(locked, view);
}

// The target is cleared before it is checked, so a stale one is not tried twice. With three
// objects, position 2 is valid and 3 gives null; an empty slot gives null too. A non-null result
// also proves that a document exists, which callers rely on when they use GetDocument() unchecked.
xVisualObject* xDocumentState::TakeTarget() {
  const int position = target;
  target = -1;
  xDocument* document = GetDocument();
  if (position < 0 || !document || position >= int(document->GetObjects().size())) return nullptr;
  return document->GetObjects()[size_t(position)].get();
}

// TakeTarget does not fit here: the position has to survive a refusal, and RemoveObjectAt needs
// the position rather than the object.
void xDocumentState::OnRemove() {
  if (target == -1) return;
  xDocument* document = GetDocument();
  // No question about an object that is not there.
  if (!document || target < 0 || target >= int(document->GetObjects().size()) ||
      !document->GetObjects()[size_t(target)]) {
    target = -1;
    return;
  }
  vl::MessageRequest question;
  question.kind = vl::MessageKind::Question;
  question.parent = document->GetParentWidget();
  question.title = tr("Delete");
  question.text = tr("Do you want to delete the selected object?");
  question.buttons = QMessageBox::Yes | QMessageBox::No;
  // A refusal keeps the target: the menu may ask again for the same object.
  if (vl::ShowMessage(question) != QMessageBox::Yes) return;
  // The user may have ended the CAD runtime while the box was up.
  document = GetDocument();
  if (!document) {
    target = -1;
    return;
  }
  // The tool is ended before the removal, because it may still refer to the object.
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
  document->RemoveObjectAt(target);
  target = -1;
  UpdateViewsAndNotifyScene(false, nullptr);
}

void xDocumentState::OnToggleLocked() {
  xVisualObject* object = TakeTarget();
  if (!object) return;
  // The handler sets nothing on the object itself. The record is built with the new value and
  // brings the change about, so the change remains even when AddGroup deletes the record.
  AddGroup(object, new xVisualObjectLockedUndo(object, !object->IsLocked()), "Locked", xUndoStack::kRefreshUpdate);
  UpdateViewsAndNotifyScene(false, nullptr);
}

void xDocumentState::OnToggleTransparency() {
  xVisualObject* object = TakeTarget();
  if (!object) return;
  // Only an opacity of exactly 1.0 turns to 0.5; any other value, such as 0.3, goes back to fully
  // opaque.
  const double opacity = object->GetOpacity() == 1.0 ? 0.5 : 1.0;
  AddGroup(object, new xVisualObjectOpacityUndo(object, opacity), "Transparency", xUndoStack::kRefreshUpdate);
}

void xDocumentState::OnToggleVisibility() {
  xVisualObject* object = TakeTarget();
  if (!object) return;
  AddGroup(object, new xVisualObjectVisibleUndo(object, !object->IsVisible()), "Visible", xUndoStack::kRefreshUpdate);
  UpdateViewsAndNotifyScene(false, nullptr);
}

void xDocumentState::OnToggleContact() {
  xVisualObject* object = TakeTarget();
  // An object that cannot compute contacts is left as it is, though the target has been used up by
  // then.
  if (!object || !object->CanComputeContacts()) return;
  AddGroup(object, new xVisualObjectComputeContactUndo(object, !object->GetComputeContacts()), "Contact",
           xUndoStack::kRefreshRender);
}

void xDocumentState::OnRename() {
  xVisualObject* object = TakeTarget();
  if (!object) return;
  xDocument* document = GetDocument();
  // The dialog runs while other events may delete the object; the QPointer then turns null and the
  // rename is dropped, as it is for an empty name.
  const QPointer<xVisualObject> guard(object);
  QString name;
  if (!GetObjectDialogs().askName(document->GetParentWidget(), object->GetName(), name) || name.isEmpty() || !guard)
    return;
  AddGroup(object, new xVisualObjectNameUndo(object, name), "Rename", xUndoStack::kRefreshUpdate);
  UpdateViewsAndNotifyScene(false, nullptr);
}

void xDocumentState::OnDuplicate() {
  // Copied first because TakeTarget resets the target, and DuplicateObject wants the position.
  const int position = target;
  if (!TakeTarget()) return;
  GetDocument()->DuplicateObject(position);
}

void xDocumentState::OnChangeColor() {
  xVisualObject* object = TakeTarget();
  if (!object) return;
  xDocument* document = GetDocument();
  // The conversion truncates and then clamps: 0.5 becomes 127, and 1.2, which would be 306,
  // becomes 255.
  const auto channel = [](float value) { return std::clamp(int(value * 255.0f), 0, 255); };
  const std::array<float, 4> color = object->GetColor();
  const QColor initial(channel(color[0]), channel(color[1]), channel(color[2]), 255);
  const QPointer<xVisualObject> guard(object);
  QColor chosen;
  if (!GetObjectDialogs().askColor(document->GetParentWidget(), initial, chosen) || !chosen.isValid() || !guard)
    return;
  // Alpha is fixed at 1, so the dialog never affects transparency, which has an undo record of its
  // own.
  const std::array<float, 4> value{{float(chosen.redF()), float(chosen.greenF()), float(chosen.blueF()), 1.0f}};
  AddGroup(object, new xVisualObjectColorUndo(object, value), "Color", xUndoStack::kRefreshUpdate);
  UpdateViewsAndNotifyScene(false, nullptr);
}

void xDocumentState::OnToggleSelected() {
  xVisualObject* object = TakeTarget();
  xViewLayout* layout = GetViewLayout();
  x3DViewWidget* view = layout ? layout->Get3DView() : nullptr;
  if (!object || !view) return;
  xDocument* document = GetDocument();
  // The change is made in a copy, and the document's selection stays as it was until SetSelection
  // receives the result.
  xDocument::ObjectSelection selection = document->GetSelection();
  const auto it = std::find(selection.begin(), selection.end(), object);
  // The cursor matches the state after the toggle: an arrow for an object about to be deselected,
  // a pointing hand for one about to be selected. It is worked out first because the erase below
  // invalidates the iterator.
  const Qt::CursorShape shape = it != selection.end() ? Qt::ArrowCursor : Qt::PointingHandCursor;
  if (it != selection.end())
    selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
  else
    selection.push_back(object);
  if (view->cursor().shape() != shape) view->setCursor(shape);
  document->SetSelection(selection, nullptr, true);
  UpdateViewsAndNotifyScene(false, nullptr);
}

void xDocumentState::OnSetRepresentation(TRepresentation representation) {
  xVisualObject* object = TakeTarget();
  if (!object) return;
  AddGroup(object, new xVisualObjectRepresentationUndo(object, representation), "Representation",
           xUndoStack::kRefreshRender);
  RenderAndNotifyScene(nullptr);
}
