/*
 * Decides which meshes may take the transform handle, when the handle must let go, and what a grab
 * does to the selection. Accepts() filters candidates by lock state and kind, while a change of
 * visibility or lock on the handled mesh drops the handle. A successful grab then selects that
 * mesh within the drag's undo group.
 */
#include "xTransformSelectionWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xUndoManager.h"
#include "xViewWidget.h"

#include <QObject>

xTransformSelectionWidget::xTransformSelectionWidget() {
  transformSelectionParams->ResetPivot.OnInvoke = [this] {
    if (auto* h = dynamic_cast<xMeshLabelTransformWidget*>(GetHandle())) h->ResetPivot();
  };
}

xTransformSelectionWidget::~xTransformSelectionWidget() {
  // The callback captures this, so it is cleared before the tool goes.
  transformSelectionParams->ResetPivot.OnInvoke = nullptr;
}

QString xTransformSelectionWidget::GetTitle() const { return QObject::tr("Modify Tooth Placement"); }

// A kind not listed here is refused by Accepts(), so a new movable kind has to be added to this
// list.
bool xTransformSelectionWidget::IsGrabKind(int kind) {
  switch (kind) {
    case 0: case 1: case 2: case 12: case 13: case 14: case 15: case 17: case 18: case 22: case 23: case 24: case 65:
      return true;
    default:
      return false;
  }
}

void xTransformSelectionWidget::OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject* object, int property) {
  const int currentIndex = handle.GetCurrentIndex();
  if ((property != kPropertyVisible && property != kPropertyLocked) || !object || currentIndex == -1) return;
  xDocument* document = GetDocument();
  const auto* objects = document ? &document->GetObjects() : nullptr;
  // The handle knows its mesh by index in the document's object list, so the index is turned back
  // into an object for the comparison. The range check covers a list that has become shorter.
  if (objects && currentIndex < int(objects->size()) && (*objects)[size_t(currentIndex)].get() == object) handle.Drop();
}

bool xTransformSelectionWidget::Accepts(const xMeshLabel& label) const {
  return !label.IsLocked() && IsGrabKind(label.GetKind());
}

bool xTransformSelectionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // The base goes first: its result tells whether the handle was grabbed, and the drag's undo
  // group must exist before it can be reopened below.
  const bool grabbed = xWidget::OnLeftButtonDown(x, y, modifiers, view);
  xDocument* document = GetDocument();
  const int currentIndex = handle.GetCurrentIndex();
  if (currentIndex == -1 || !grabbed || !document) return grabbed;
  const auto& objects = document->GetObjects();
  if (currentIndex >= int(objects.size())) return grabbed;
  xVisualObject* object = objects[size_t(currentIndex)].get();
  const auto& selection = document->GetSelection();
  // A mesh that is already the sole selection needs no change, so the drag's group gets no
  // selection step.
  if (selection.size() == 1 && selection.front() == object) return grabbed;
  // The selection joins the group the drag has just opened: one undo takes back both.
  xUndoManager* undo = GetUndoManager();
  const bool reopened = undo && undo->ReopenLastGroup();
  document->SetSelection({object}, this, true);
  if (reopened) undo->EndGroup();
  RenderViews();
  return grabbed;
}
