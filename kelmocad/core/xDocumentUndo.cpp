/*
 * Carries out, reverts and repeats changes to the document's object list, reconstruction list and
 * two selections, firing the event last so that listeners see the finished state. In the add and
 * delete records the constructor and Redo share one private step, and Undo is its inverse. Objects
 * are shared, so their records keep a reference throughout and look into the list; a
 * reconstruction has one owner, so the held pointer itself tells whether it is in or out.
 * Positions are plain indices, which match only while records are undone and redone in stack
 * order.
 */
#include "xDocumentUndo.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xReconstruction.h"
#include "xVisualObject.h"

#include <algorithm>
#include <utility>

namespace {

// The null sender means no listener is skipped. Without a document state the list change still
// stands, but neither the listeners nor the Qt twin hear of it.
void FireObjects(TVisualObjectEvent kind, int id) {
  if (xDocumentState* state = GetDocumentState()) state->FireObjectsChanged(nullptr, kind, id);
}

void FireReconstructions() {
  if (xDocumentState* state = GetDocumentState()) state->FireReconstructionsChanged(nullptr);
}

// Limits a remembered position to the end of the list, since an iterator beyond end() is
// undefined. Index 5 in a list of 3 becomes 3, which appends.
template <class List>
size_t Clamped(const List& list, size_t index) {
  return std::min(index, list.size());
}

}  // namespace

// ---- objects -----------------------------------------------------------------------------------

xDocumentAddVisualObjectUndo::xDocumentAddVisualObjectUndo(xDocument* document_, std::shared_ptr<xVisualObject> object_)
    : document(document_), object(std::move(object_)), index(document_->GetObjects().size()) {
  // The position was taken from the list size before this insertion, so the first Insert appends
  // and a redo returns to the same slot.
  Insert();
}

void xDocumentAddVisualObjectUndo::Insert() {
  if (!object) return;
  auto& objects = document->GetObjects();
  objects.insert(objects.begin() + long(Clamped(objects, index)), object);
  FireObjects(kObjectAdded, object->GetId());
}

void xDocumentAddVisualObjectUndo::Undo() {
  auto& objects = document->GetObjects();
  // The slot must still hold this very object. If the list has shifted, nothing is erased, rather
  // than a neighbour.
  if (index >= objects.size() || objects[index] != object) return;
  objects.erase(objects.begin() + long(index));
  // The object is still alive after the erase because the record holds its own reference. It
  // leaves the views before the event, so listeners find it in neither place.
  object->LeaveViews();
  FireObjects(kObjectDeleted, object->GetId());
}

void xDocumentAddVisualObjectUndo::Redo() { Insert(); }

xDocumentDeleteVisualObjectUndo::xDocumentDeleteVisualObjectUndo(xDocument* document_,
                                                                 std::shared_ptr<xVisualObject> object_)
    : document(document_), object(std::move(object_)), index(0) {
  Remove();
}

void xDocumentDeleteVisualObjectUndo::Remove() {
  auto& objects = document->GetObjects();
  const auto it = std::find(objects.begin(), objects.end(), object);
  if (!object || it == objects.end()) return;
  // The position has to be read before the erase, which invalidates the iterator.
  index = size_t(it - objects.begin());
  objects.erase(it);
  object->LeaveViews();
  FireObjects(kObjectDeleted, object->GetId());
}

void xDocumentDeleteVisualObjectUndo::Undo() {
  if (!object) return;
  auto& objects = document->GetObjects();
  // An object already back in the list is not inserted a second time.
  if (std::find(objects.begin(), objects.end(), object) != objects.end()) return;
  // With A, B, C in the list, deleting B stores 1, and undo inserts B at 1, in front of C again.
  objects.insert(objects.begin() + long(Clamped(objects, index)), object);
  FireObjects(kObjectAdded, object->GetId());
}

void xDocumentDeleteVisualObjectUndo::Redo() { Remove(); }

// ---- reconstructions ---------------------------------------------------------------------------

xDocumentAddReconstructionUndo::xDocumentAddReconstructionUndo(xDocument* document_,
                                                               std::unique_ptr<xReconstruction> reconstruction)
    : document(document_), held(std::move(reconstruction)), index(document_->GetReconstructions().size()) {
  Insert();
}

// Defined here because freeing the held reconstruction needs its complete type.
xDocumentAddReconstructionUndo::~xDocumentAddReconstructionUndo() = default;

void xDocumentAddReconstructionUndo::Insert() {
  // An empty pointer means the reconstruction is already in the list, so a repeated Redo changes
  // nothing and fires nothing.
  if (!held) return;
  auto& list = document->GetReconstructions();
  list.insert(list.begin() + long(Clamped(list, index)), std::move(held));
  FireReconstructions();
}

void xDocumentAddReconstructionUndo::Undo() {
  auto& list = document->GetReconstructions();
  if (held || index >= list.size()) return;
  // Ownership moves to the record first; the erase then destroys just an emptied pointer and not
  // the reconstruction.
  held = std::move(list[index]);
  list.erase(list.begin() + long(index));
  FireReconstructions();
}

void xDocumentAddReconstructionUndo::Redo() { Insert(); }

xDocumentDeleteReconstructionUndo::xDocumentDeleteReconstructionUndo(xDocument* document_, size_t index_)
    : document(document_), index(index_) {
  Remove();
}

xDocumentDeleteReconstructionUndo::~xDocumentDeleteReconstructionUndo() = default;

void xDocumentDeleteReconstructionUndo::Remove() {
  auto& list = document->GetReconstructions();
  // An index past the end leaves the record empty, and Undo then does nothing either.
  if (held || index >= list.size()) return;
  held = std::move(list[index]);
  list.erase(list.begin() + long(index));
  FireReconstructions();
}

void xDocumentDeleteReconstructionUndo::Undo() {
  if (!held) return;
  auto& list = document->GetReconstructions();
  list.insert(list.begin() + long(Clamped(list, index)), std::move(held));
  FireReconstructions();
}

void xDocumentDeleteReconstructionUndo::Redo() { Remove(); }

// ---- selections --------------------------------------------------------------------------------

xDocumentSetSelectionUndo::xDocumentSetSelectionUndo(xDocument* document_, xDocument::ObjectSelection selection_,
                                                     IxObjectsChangeEvent* sender_)
    : document(document_), selection(std::move(selection_)), sender(sender_) {
  Exchange();
}

// Swapping is its own inverse. With A selected and B in the record, construction selects B and
// keeps A; undo selects A and keeps B; redo selects B again. No separate old and new copies are
// needed.
void xDocumentSetSelectionUndo::Exchange() {
  std::swap(selection, document->GetSelection());
  // Each object learns whether it is selected now, that is whether it belongs to the document's
  // selection after the exchange (pin labels light their parts up by this flag).
  const auto& current = document->GetSelection();
  for (const auto& object : document->GetObjects())
    if (object) object->OnSelect(std::find(current.begin(), current.end(), object.get()) != current.end());
  // The sender is kept in the record, so undo and redo skip the same listener as the first
  // exchange did.
  if (xDocumentState* state = GetDocumentState()) state->FireSelectionChanged(sender);
}

xDocumentSetReconstructionsSelectionUndo::xDocumentSetReconstructionsSelectionUndo(
    xDocument* document_, xDocument::ReconstructionSelection selection_, IxReconstructionsChangeEvent* sender_)
    : document(document_), selection(std::move(selection_)), sender(sender_) {
  Exchange();
}

// Works by the same swap as the object selection, but sets no flag on the reconstructions
// themselves.
void xDocumentSetReconstructionsSelectionUndo::Exchange() {
  std::swap(selection, document->GetReconstructionSelection());
  if (xDocumentState* state = GetDocumentState()) state->FireReconstructionSelectionChanged(sender);
}
