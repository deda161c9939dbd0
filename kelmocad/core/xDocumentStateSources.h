#pragma once
// The document state's four event sources with their fire operations; every one skips the
// sender.  Qt twins on the document's notifier follow where named, when the document exists.

#include "IxDocumentStateEvents.h"
#include "xEventSource.h"

class xObjectsChangeEventSource : public xEventSource<IxObjectsChangeEvent, 50> {
 public:
  // Qt twin NotifyObjectsChanged(kind, objectId).
  void FireObjectsChanged(IxObjectsChangeEvent* sender, TVisualObjectEvent kind, int objectId) const;
  // Qt twin NotifySelectionChanged().
  void FireSelectionChanged(IxObjectsChangeEvent* sender) const;
  // Qt twin NotifyObjectsPropertyChanged(property, id of the object).
  void FireObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject* object, int property) const;
};

class xReconstructionsChangeEventSource : public xEventSource<IxReconstructionsChangeEvent, 50> {
 public:
  void FireReconstructionsChanged(IxReconstructionsChangeEvent* sender) const;
  void FireReconstructionSelectionChanged(IxReconstructionsChangeEvent* sender) const;
};

class xActiveJawEventSource : public xEventSource<IxActiveJawEvent, 50> {
 public:
  // Qt twin NotifyActiveJawChanged().
  void FireActiveJawChanged(IxActiveJawEvent* sender) const;
};

class xSceneEventSource : public xEventSource<IxSceneEvent, 50> {
 public:
  void FireViewsUpdated(IxSceneEvent* sender) const;
  void FireViewsRendered(IxSceneEvent* sender) const;
};
