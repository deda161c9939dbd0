#include "TUndoObject.h"

#include <utility>

namespace {

TUndoObject::UndoInformationHandler& CurrentHandler() {
  static TUndoObject::UndoInformationHandler handler;
  return handler;
}

}  // namespace

TUndoObject::UndoInformationHandler TUndoObject::SetUndoInformationHandler(
    UndoInformationHandler handler) {
  UndoInformationHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

TUndoObject::TUndoObject() : QObject(nullptr) {}

TUndoObject::~TUndoObject() {
  // Undo steps must not outlive the object they restore.
  if (const UndoInformationHandler& handler = CurrentHandler()) {
    handler(this);
  }
}

int TUndoObject::SaveUndoState(int /*objectCreated*/) {
  // GUI thread only, like every undo operation: a plain counter suffices.
  static quint64 lastStamp = 0;
  undoIndex = (undoIndex + 1) % kUndoRingSize;
  undoStamps[static_cast<size_t>(undoIndex)] = ++lastStamp;
  return -1;
}

quint64 TUndoObject::GetUndoStamp(int index) const {
  if (index < 0 || index >= kUndoRingSize) return 0;
  return undoStamps[static_cast<size_t>(index)];
}

int TUndoObject::RestoreUndoState(int /*undoIndex*/) { return -1; }
