#pragma once
// Base of every planner object whose state can be undone: the volume, the planning objects,
// the markers, the render window and the VTK mesh objects.
//
// It gives three things:
//  - a "deleted" mark: an object deleted for undo stays alive and hidden, and the collections
//    skip it in lookups and when saving;
//  - the index of a ring of ten undo snapshots; the snapshots themselves live in the
//    subclasses, each in its own table indexed by that ring index;
//  - the virtual pair SaveUndoState / RestoreUndoState through which the main window's undo
//    list saves and restores an object.
//
// An overriding SaveUndoState first calls the base (which advances the ring), then writes its
// snapshot at GetUndoIndex() and returns that index; its RestoreUndoState reads the snapshot
// at the given index and returns 1.
//
// The main window keeps at most ten undo steps of two snapshots each, so the ring holds twenty
// slots: a slot is not overwritten while a step still refers to it.  Each save also stamps its
// slot with a number never handed out before; a step keeps the stamps of its two snapshots and
// refuses to restore a slot whose stamp changed (the slot was reused by a later save).

#include <QObject>
#include <array>
#include <functional>

class TUndoObject : public QObject {
  Q_OBJECT

 public:
  // Number of slots in the snapshot ring: two snapshots for each of the ten undo steps.
  static constexpr int kUndoRingSize = 20;

  // Called with the dying object from every destructor, so that the main window can drop the
  // undo steps that refer to it and refresh its undo buttons.  The main window installs it;
  // without one nothing is notified.  Returns the handler it replaces.
  using UndoInformationHandler = std::function<void(TUndoObject*)>;
  static UndoInformationHandler SetUndoInformationHandler(UndoInformationHandler handler);

  TUndoObject();
  ~TUndoObject() override;
  TUndoObject(const TUndoObject&) = delete;
  TUndoObject& operator=(const TUndoObject&) = delete;

  // 1 for an object deleted for undo (alive and hidden), else 0.
  int IsDeleted() const { return deleted; }

  // Ring slot (0 .. kUndoRingSize - 1) of the last saved snapshot; -1 before the first save.
  int GetUndoIndex() const { return undoIndex; }

  // The stamp of the last save into that slot: unique over the run, 0 for a slot never saved
  // into or an index outside the ring.
  quint64 GetUndoStamp(int index) const;

  // Advances the ring and returns the slot that now holds a snapshot, or -1 when nothing was
  // stored (always so in the base).  objectCreated: the object was created by this undo step;
  // the base ignores it.
  virtual int SaveUndoState(int objectCreated);

  // Copies the snapshot of that slot back into the object.  The base keeps no snapshots and
  // returns -1 without doing anything.
  virtual int RestoreUndoState(int undoIndex);

 protected:
  int deleted = 0;
  int undoIndex = -1;

 private:
  std::array<quint64, kUndoRingSize> undoStamps{};
};
