#pragma once
// The undo records of the document's own changes.  Constructing a record makes the change and
// fires its event; Undo takes it back and Redo makes it again.  A record that holds an object or
// reconstruction out of the document owns it (a reconstruction is freed with the record, an
// object loses the record's reference).
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "IxInputModeEvents.h"
#include "xDocument.h"
#include "xUndoData.h"

#include <memory>

class IxReconstructionsChangeEvent;

// Appends an object to the document's list (kind 1 event); undo takes it out again.
class xDocumentAddVisualObjectUndo : public xUndoData {
 public:
  xDocumentAddVisualObjectUndo(xDocument* document, std::shared_ptr<xVisualObject> object);
  void Undo() override;
  void Redo() override;
  const xVisualObject* GetObject() const { return object.get(); }

 private:
  void Insert();
  xDocument* document;
  std::shared_ptr<xVisualObject> object;
  size_t index;
};

// Takes an object that is in the list out of it (kind 2 event); undo puts it back where it was.
class xDocumentDeleteVisualObjectUndo : public xUndoData {
 public:
  xDocumentDeleteVisualObjectUndo(xDocument* document, std::shared_ptr<xVisualObject> object);
  void Undo() override;
  void Redo() override;
  const xVisualObject* GetObject() const { return object.get(); }

 private:
  void Remove();
  xDocument* document;
  std::shared_ptr<xVisualObject> object;
  size_t index;
};

class xDocumentAddReconstructionUndo : public xUndoData {
 public:
  xDocumentAddReconstructionUndo(xDocument* document, std::unique_ptr<xReconstruction> reconstruction);
  ~xDocumentAddReconstructionUndo() override;
  void Undo() override;
  void Redo() override;

 private:
  void Insert();
  xDocument* document;
  std::unique_ptr<xReconstruction> held;
  size_t index;
};

class xDocumentDeleteReconstructionUndo : public xUndoData {
 public:
  xDocumentDeleteReconstructionUndo(xDocument* document, size_t index);
  ~xDocumentDeleteReconstructionUndo() override;
  void Undo() override;
  void Redo() override;

 private:
  void Remove();
  xDocument* document;
  std::unique_ptr<xReconstruction> held;
  size_t index;
};

// Exchanges the document's selection with the record's: construction, undo and redo alike.
// After each exchange every document object is told whether it belongs to the selection now in
// force.
class xDocumentSetSelectionUndo : public xUndoData {
 public:
  xDocumentSetSelectionUndo(xDocument* document, xDocument::ObjectSelection selection, IxObjectsChangeEvent* sender);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  xDocument* document;
  xDocument::ObjectSelection selection;
  IxObjectsChangeEvent* sender;
};

class xDocumentSetReconstructionsSelectionUndo : public xUndoData {
 public:
  xDocumentSetReconstructionsSelectionUndo(xDocument* document, xDocument::ReconstructionSelection selection,
                                           IxReconstructionsChangeEvent* sender);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  xDocument* document;
  xDocument::ReconstructionSelection selection;
  IxReconstructionsChangeEvent* sender;
};
