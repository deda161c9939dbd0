#pragma once
// The listener interfaces of the document state's four event sources, and IxSelectEvent, which
// the visual objects implement and the selection undo record calls directly.

class xVisualObject;

// What happened to the document's object list.
enum TVisualObjectEvent { kObjectsReplaced = 0, kObjectAdded = 1, kObjectDeleted = 2 };

class IxObjectsChangeEvent {
 public:
  virtual ~IxObjectsChangeEvent() = default;
  virtual void OnObjectsChanged(IxObjectsChangeEvent* sender, TVisualObjectEvent kind, int objectId) = 0;
  virtual void OnSelectionChanged(IxObjectsChangeEvent* sender) = 0;
  virtual void OnObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject* object, int property) = 0;
};

class IxReconstructionsChangeEvent {
 public:
  virtual ~IxReconstructionsChangeEvent() = default;
  virtual void OnReconstructionsChanged(IxReconstructionsChangeEvent* sender) = 0;
  virtual void OnReconstructionSelectionChanged(IxReconstructionsChangeEvent* sender) = 0;
};

class IxActiveJawEvent {
 public:
  virtual ~IxActiveJawEvent() = default;
  virtual void OnActiveJawChanged(IxActiveJawEvent* sender) = 0;
};

class IxSceneEvent {
 public:
  virtual ~IxSceneEvent() = default;
  virtual void OnViewsUpdated(IxSceneEvent* sender) = 0;
  virtual void OnViewsRendered(IxSceneEvent* sender) = 0;
  // Never fired.
  virtual void OnSceneChanged(IxSceneEvent* sender) = 0;
};

class IxSelectEvent {
 public:
  virtual ~IxSelectEvent() = default;
  virtual void OnSelect(bool selected) = 0;
};
