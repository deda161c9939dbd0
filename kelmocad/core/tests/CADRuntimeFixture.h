#pragma once
// The CAD runtime of a test: the document (with its notifier), the document state, the input mode
// and the undo manager in their process-wide slots for the life of the object; afterwards the
// slots hold again what they held before (the undo manager goes first, as its records may refer
// to the others), so a module runtime of an earlier test in the same process is left as it was.

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xUndoManager.h"

#include <memory>

struct CADRuntimeFixture {
  explicit CADRuntimeFixture(bool withNotifier = true) {
    // The document's constructor took the document slot already.
    *GetDocumentSlot() = document.get();
    *GetDocumentStateSlot() = state.get();
    *GetInputModeSlot() = mode.get();
    if (withNotifier) document->CreateObservable();
    undo = std::make_unique<xUndoManager>();
    *GetUndoManagerSlot() = undo.get();
  }
  ~CADRuntimeFixture() {
    mode->ReleaseTools();
    undo.reset();
    *GetUndoManagerSlot() = nullptr;
    *GetInputModeSlot() = nullptr;
    *GetDocumentStateSlot() = nullptr;
    *GetDocumentSlot() = nullptr;
    mode.reset();
    state.reset();
    document.reset();
    *GetUndoManagerSlot() = previousUndo;
    *GetInputModeSlot() = previousMode;
    *GetDocumentStateSlot() = previousState;
    *GetDocumentSlot() = previousDocument;
  }
  CADRuntimeFixture(const CADRuntimeFixture&) = delete;
  CADRuntimeFixture& operator=(const CADRuntimeFixture&) = delete;

  // Taken before the members below replace them.
  xDocument* previousDocument = GetDocument();
  xDocumentState* previousState = GetDocumentState();
  xInputMode* previousMode = GetInputMode();
  xUndoManager* previousUndo = GetUndoManager();
  std::unique_ptr<xDocument> document = std::make_unique<xDocument>();
  std::unique_ptr<xDocumentState> state = std::make_unique<xDocumentState>();
  std::unique_ptr<xInputMode> mode = std::make_unique<xInputMode>();
  std::unique_ptr<xUndoManager> undo;
};
