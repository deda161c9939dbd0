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
  undoIndex = (undoIndex + 1) % kUndoRingSize;
  return -1;
}

int TUndoObject::RestoreUndoState(int /*undoIndex*/) { return -1; }
