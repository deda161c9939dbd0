#pragma once
// The input mode's eleven event sources, each one xEventSource with its fire operations.  Every
// fire operation but the interactor and layout ones skips the sender; the interactor events have
// no sender and the layout event reaches the sender too.  Where a notification has a Qt twin on
// the document's notifier (xObservable), it is emitted after the listeners ran, when the document
// exists.

#include "IxInputModeEvents.h"
#include "xEventSource.h"

class xToolChangeEventSource : public xEventSource<IxToolChangeEvent, 50> {
 public:
  void FireToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) const;
  void FireToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) const;
  void FireToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) const;
  void FireToolStateChanged(IxToolChangeEvent* sender) const;
};

class xRenderEndEventSource : public xEventSource<IxRenderEndEvent, 50> {};

class xUndoManagerEventSource : public xEventSource<IxUndoManagerEvent, 50> {
 public:
  // Qt twins NotifyUndoChange() and NotifyAddUndo().
  void FireUndoChange(IxUndoManagerEvent* sender) const;
  void FireAddUndo(IxUndoManagerEvent* sender) const;
};

class xMeshLabelEventSource : public xEventSource<IxMeshLabelEvent, 50> {
 public:
  void FireMeshLabelModified(IxMeshLabelEvent* sender, xMeshLabel* label) const;
  void FireMeshLabelTransformed(IxMeshLabelEvent* sender, xMeshLabel* label) const;
};

class xActiveCameraEventSource : public xEventSource<IxActiveCameraEvent, 50> {
 public:
  // Qt twin NotifyActiveCameraChanged().
  void FireActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) const;
};

class xViewEnterSource : public xEventSource<IxViewEnterEvent, 50> {
 public:
  void FireViewEnter(IxViewEnterEvent* sender) const;
};

class xResliceChangeEventSource : public xEventSource<IxResliceChangeEvent, 50> {
 public:
  void FireSlicePlanesChanged(IxResliceChangeEvent* sender) const;
  void FireCurveOffsetChanged(IxResliceChangeEvent* sender) const;
  void FireDentalCurveChanged(IxResliceChangeEvent* sender) const;
};

class xComputeContactSource : public xEventSource<IxComputeContactEvent, 50> {
 public:
  void FireComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option, float distance) const;
};

class xModeChangeSource : public xEventSource<IxModeChangeEvent, 50> {
 public:
  void FireModeChanged(IxModeChangeEvent* sender) const;
};

class xInteractorSource : public xEventSource<IxInteractorEvent, 50> {
 public:
  // No sender: every listener.
  void FireInteractorStart(xViewWidget* view) const;
  void FireInteractorEnd(xViewWidget* view) const;
};

class xViewLayoutChangeSource : public xEventSource<IxViewLayoutChangeEvent, 50> {
 public:
  // Every listener, the sender included.
  void FireLayoutChanged(IxViewLayoutChangeEvent* sender, int newType, int oldType) const;
  // Every listener but the sender (the view layout's own type switch).
  void FireLayoutChangedToOthers(IxViewLayoutChangeEvent* sender, int newType, int oldType) const;
};
