#pragma once
// The listener interfaces of the input mode's eleven event sources.  A listener derives from the
// interfaces it needs and implements the notifications it does not care about as empty
// functions.  The first argument of most notifications is the sender: the listener that caused
// the event, or null.

class xMeshLabel;
class xViewWidget;

class IxToolChangeEvent {
 public:
  virtual ~IxToolChangeEvent() = default;
  // Before the old tool's widget is destroyed.
  virtual void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) = 0;
  // Last step of a tool switch.
  virtual void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) = 0;
  // After the new tool's widget exists.
  virtual void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) = 0;
  // A tool widget's own state changed.
  virtual void OnToolStateChanged(IxToolChangeEvent* sender) = 0;
};

// No notification is ever fired on this source; it exists and stays empty.
class IxRenderEndEvent {
 public:
  virtual ~IxRenderEndEvent() = default;
};

class IxUndoManagerEvent {
 public:
  virtual ~IxUndoManagerEvent() = default;
  // The history was created, cleared, undone, redone or lost an owner's records.
  virtual void OnUndoChange(IxUndoManagerEvent* sender) = 0;
  // A group was closed.
  virtual void OnAddUndo(IxUndoManagerEvent* sender) = 0;
};

class IxMeshLabelEvent {
 public:
  virtual ~IxMeshLabelEvent() = default;
  virtual void OnMeshLabelModified(IxMeshLabelEvent* sender, xMeshLabel* label) = 0;
  virtual void OnMeshLabelTransformed(IxMeshLabelEvent* sender, xMeshLabel* label) = 0;
};

class IxActiveCameraEvent {
 public:
  virtual ~IxActiveCameraEvent() = default;
  // The camera or the size of a CAD view changed.
  virtual void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) = 0;
};

class IxViewEnterEvent {
 public:
  virtual ~IxViewEnterEvent() = default;
  virtual void OnViewEnter(IxViewEnterEvent* sender) = 0;
};

class IxResliceChangeEvent {
 public:
  virtual ~IxResliceChangeEvent() = default;
  // Never fired.
  virtual void OnResliceChanged(IxResliceChangeEvent* sender) = 0;
  virtual void OnSlicePlanesChanged(IxResliceChangeEvent* sender) = 0;
  virtual void OnCurveOffsetChanged(IxResliceChangeEvent* sender) = 0;
  // Never fired.
  virtual void OnResliceDataChanged(IxResliceChangeEvent* sender) = 0;
  virtual void OnDentalCurveChanged(IxResliceChangeEvent* sender) = 0;
};

class IxComputeContactEvent {
 public:
  virtual ~IxComputeContactEvent() = default;
  virtual void OnComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option, float distance) = 0;
};

class IxModeChangeEvent {
 public:
  virtual ~IxModeChangeEvent() = default;
  virtual void OnModeChanged(IxModeChangeEvent* sender) = 0;
};

// Camera interactions of a view that no tool consumed; reaches every tool widget.
class IxInteractorEvent {
 public:
  virtual ~IxInteractorEvent() = default;
  virtual void OnInteractorStart(xViewWidget* view) = 0;
  virtual void OnInteractorEnd(xViewWidget* view) = 0;
};

class IxViewLayoutChangeEvent {
 public:
  virtual ~IxViewLayoutChangeEvent() = default;
  virtual void OnLayoutChanged(IxViewLayoutChangeEvent* sender, const int& newType, const int& oldType) = 0;
};
