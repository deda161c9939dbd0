#pragma once
// One entry of the main window's undo list, or of its stack of hidden objects.
//
// An undo entry names the edited object, the text the undo and redo buttons show and the two
// snapshots the object handed out from its ring when the step opened and closed.  The ring
// slots are reused once the ring wraps, so the entry also keeps each slot's stamp
// (TUndoObject::GetUndoStamp): a slot whose stamp changed no longer holds this step's state and
// is never restored.
//
// A hide entry (the hidden-object stack) uses object, text and, in objectCreated, the hidden
// part.
//
// The object is not owned; the main window drops every entry of an object that is destroyed.

#include <QString>
#include <QtGlobal>

class TUndoObject;

struct TUndoRecord {
  TUndoObject* object = nullptr;
  QString text;
  // Slot of the "before" snapshot; -1 when the object keeps no snapshot.
  int startSnapshot = -1;
  quint64 startStamp = 0;
  // Slot of the "after" snapshot; -1 while the step is open.
  int endSnapshot = -1;
  quint64 endStamp = 0;
  // The step was closed (also when its object keeps no snapshot).
  bool closed = false;
  // The step added or removed objects (the object lists need refreshing); in a hide entry the
  // hidden part.
  int objectCreated = 0;
};
