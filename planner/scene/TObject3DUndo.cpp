// TObject3D: the undo snapshot every planning object keeps, its deleted mark and visibility.

#include "TObject3D.h"

// Writes the presence flags into the ring slot the base class has just chosen, so the base call
// must come first.
int TObject3D::SaveUndoState(int objectCreated) {
  TUndoObject::SaveUndoState(objectCreated);
  if (undoIndex < 0 || undoIndex >= kUndoRingSize) return -1;
  PresenceSnapshot& snapshot = presenceSnapshots[static_cast<size_t>(undoIndex)];
  snapshot.saved = true;
  // A step that creates the object records it as deleted and hidden, whatever its present flags,
  // so restoring this slot takes it away.
  snapshot.deleted = objectCreated ? 1 : deleted;
  snapshot.visible = objectCreated ? 0 : visible;
  return undoIndex;
}

int TObject3D::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize) return -1;
  const PresenceSnapshot& snapshot = presenceSnapshots[static_cast<size_t>(index)];
  if (!snapshot.saved) return -1;
  if (snapshot.deleted) {
    if (!deleted) MarkDeleted();
    return 1;
  }
  deleted = 0;
  SetVisible(snapshot.visible);
  return 1;
}
