// The fire operations of the CAD core's event sources: the listeners first, then the Qt twin on
// the document's notifier when the document exists.
#include "xDocumentStateSources.h"
#include "xInputModeSources.h"
#include "xKelmoCADSources.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xObservable.h"
#include "xVisualObject.h"

namespace {

// Looked up afresh at each firing, after the listeners have run, so a document that a handler
// closed or replaced is not addressed through an old pointer. Callers must expect null.
xObservable* Notifier() {
  xDocument* document = GetDocument();
  return document ? document->GetObservable() : nullptr;
}

}  // namespace

// The tool being switched to comes first and the one being left second. Capturing by reference is
// sound because Fire calls the handlers before this function returns.
void xToolChangeEventSource::FireToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) const {
  Fire(sender, [&](IxToolChangeEvent* l) { l->OnToolChanging(sender, newTool, oldTool); });
}
void xToolChangeEventSource::FireToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) const {
  Fire(sender, [&](IxToolChangeEvent* l) { l->OnToolChanged(sender, tool, oldTool); });
}
void xToolChangeEventSource::FireToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) const {
  Fire(sender, [&](IxToolChangeEvent* l) { l->OnToolChangeFinished(sender, tool, oldTool); });
}
// No tool number is passed, so a handler that needs it must get it elsewhere.
void xToolChangeEventSource::FireToolStateChanged(IxToolChangeEvent* sender) const {
  Fire(sender, [&](IxToolChangeEvent* l) { l->OnToolStateChanged(sender); });
}

// The sender is left out among the listeners only. The Qt signal carries no sender and reaches
// every connected slot, so an object using both paths can still hear its own change.
void xUndoManagerEventSource::FireUndoChange(IxUndoManagerEvent* sender) const {
  Fire(sender, [&](IxUndoManagerEvent* l) { l->OnUndoChange(sender); });
  if (xObservable* n = Notifier()) emit n->NotifyUndoChange();
}
void xUndoManagerEventSource::FireAddUndo(IxUndoManagerEvent* sender) const {
  Fire(sender, [&](IxUndoManagerEvent* l) { l->OnAddUndo(sender); });
  if (xObservable* n = Notifier()) emit n->NotifyAddUndo();
}

// The label is handed on unchecked, so a null label would reach the handlers as null.
void xMeshLabelEventSource::FireMeshLabelModified(IxMeshLabelEvent* sender, xMeshLabel* label) const {
  Fire(sender, [&](IxMeshLabelEvent* l) { l->OnMeshLabelModified(sender, label); });
}
void xMeshLabelEventSource::FireMeshLabelTransformed(IxMeshLabelEvent* sender, xMeshLabel* label) const {
  Fire(sender, [&](IxMeshLabelEvent* l) { l->OnMeshLabelTransformed(sender, label); });
}

// Listeners are told which view is concerned; the Qt signal has no argument, so slots must find
// that out themselves.
void xActiveCameraEventSource::FireActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) const {
  Fire(sender, [&](IxActiveCameraEvent* l) { l->OnActiveCameraChanged(sender, view); });
  if (xObservable* n = Notifier()) emit n->NotifyActiveCameraChanged();
}

// The event says that a view was entered but not which one.
void xViewEnterSource::FireViewEnter(IxViewEnterEvent* sender) const {
  Fire(sender, [&](IxViewEnterEvent* l) { l->OnViewEnter(sender); });
}

// Planes, curve offset and dental curve have separate notifications, so a listener can limit its
// work to the part that changed. None carries the new values.
void xResliceChangeEventSource::FireSlicePlanesChanged(IxResliceChangeEvent* sender) const {
  Fire(sender, [&](IxResliceChangeEvent* l) { l->OnSlicePlanesChanged(sender); });
}
void xResliceChangeEventSource::FireCurveOffsetChanged(IxResliceChangeEvent* sender) const {
  Fire(sender, [&](IxResliceChangeEvent* l) { l->OnCurveOffsetChanged(sender); });
}
void xResliceChangeEventSource::FireDentalCurveChanged(IxResliceChangeEvent* sender) const {
  Fire(sender, [&](IxResliceChangeEvent* l) { l->OnDentalCurveChanged(sender); });
}

// All three values travel with the event, so handlers need not query them back.
void xComputeContactSource::FireComputeContactChanged(IxComputeContactEvent* sender, bool enabled, bool option,
                                                      float distance) const {
  Fire(sender, [&](IxComputeContactEvent* l) { l->OnComputeContactChanged(sender, enabled, option, distance); });
}

void xModeChangeSource::FireModeChanged(IxModeChangeEvent* sender) const {
  Fire(sender, [&](IxModeChangeEvent* l) { l->OnModeChanged(sender); });
}

// There is no sender to exclude: every registered listener is called, including one that belongs
// to the view itself.
void xInteractorSource::FireInteractorStart(xViewWidget* view) const {
  FireAll([&](IxInteractorEvent* l) { l->OnInteractorStart(view); });
}
void xInteractorSource::FireInteractorEnd(xViewWidget* view) const {
  FireAll([&](IxInteractorEvent* l) { l->OnInteractorEnd(view); });
}

// The sender is called as well; it is passed on only so that handlers can see where the change
// came from. With listeners A and B and sender A, this calls both.
void xViewLayoutChangeSource::FireLayoutChanged(IxViewLayoutChangeEvent* sender, int newType, int oldType) const {
  FireAll([&](IxViewLayoutChangeEvent* l) { l->OnLayoutChanged(sender, newType, oldType); });
}

// With listeners A and B and sender A, this calls B alone. It ends in the same handler as
// FireLayoutChanged, so a listener cannot tell which of the two was used; with a null sender they
// behave alike.
void xViewLayoutChangeSource::FireLayoutChangedToOthers(IxViewLayoutChangeEvent* sender, int newType,
                                                        int oldType) const {
  Fire(sender, [&](IxViewLayoutChangeEvent* l) { l->OnLayoutChanged(sender, newType, oldType); });
}

// Receivers get an id, not a pointer. The undo records fire kObjectDeleted after the erase, so
// looking that id up in the document's list no longer finds the object.
void xObjectsChangeEventSource::FireObjectsChanged(IxObjectsChangeEvent* sender, TVisualObjectEvent kind,
                                                   int objectId) const {
  Fire(sender, [&](IxObjectsChangeEvent* l) { l->OnObjectsChanged(sender, kind, objectId); });
  if (xObservable* n = Notifier()) emit n->NotifyObjectsChanged(kind, objectId);
}
// When xDocumentSetSelectionUndo fires this, the document's selection and the objects' selected
// flags are already updated, so handlers can read both.
void xObjectsChangeEventSource::FireSelectionChanged(IxObjectsChangeEvent* sender) const {
  Fire(sender, [&](IxObjectsChangeEvent* l) { l->OnSelectionChanged(sender); });
  if (xObservable* n = Notifier()) emit n->NotifySelectionChanged();
}
void xObjectsChangeEventSource::FireObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject* object,
                                                          int property) const {
  Fire(sender, [&](IxObjectsChangeEvent* l) { l->OnObjectPropertyChanged(sender, object, property); });
  // The argument order is turned round here: listeners get object then property, the signal gets
  // property then id. A null object is reported as id -1, while listeners receive the null pointer
  // itself.
  if (xObservable* n = Notifier()) emit n->NotifyObjectsPropertyChanged(property, object ? object->GetId() : -1);
}

// Neither position nor reconstruction is passed, so handlers have to read the list again. This
// source has no Qt twin, so code that only connects to the notifier misses these changes.
void xReconstructionsChangeEventSource::FireReconstructionsChanged(IxReconstructionsChangeEvent* sender) const {
  Fire(sender, [&](IxReconstructionsChangeEvent* l) { l->OnReconstructionsChanged(sender); });
}
void xReconstructionsChangeEventSource::FireReconstructionSelectionChanged(IxReconstructionsChangeEvent* sender) const {
  Fire(sender, [&](IxReconstructionsChangeEvent* l) { l->OnReconstructionSelectionChanged(sender); });
}

// The jaw itself is not part of the event.
void xActiveJawEventSource::FireActiveJawChanged(IxActiveJawEvent* sender) const {
  Fire(sender, [&](IxActiveJawEvent* l) { l->OnActiveJawChanged(sender); });
  if (xObservable* n = Notifier()) emit n->NotifyActiveJawChanged();
}

// Updating and rendering are reported separately, and a listener interested in both must implement
// both handlers.
void xSceneEventSource::FireViewsUpdated(IxSceneEvent* sender) const {
  Fire(sender, [&](IxSceneEvent* l) { l->OnViewsUpdated(sender); });
}
void xSceneEventSource::FireViewsRendered(IxSceneEvent* sender) const {
  Fire(sender, [&](IxSceneEvent* l) { l->OnViewsRendered(sender); });
}

// The CAD module's notifications go to their own listener interfaces and have no Qt twin.
void xKelmoCADToolChangeEventSource::FireCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) const {
  Fire(sender, [&](IxKelmoCADToolChangeEvent* l) { l->OnCADToolChanged(sender, tool); });
}
void xKelmoCADToolChangeEventSource::FireCADToolStateChanged(IxKelmoCADToolChangeEvent* sender) const {
  Fire(sender, [&](IxKelmoCADToolChangeEvent* l) { l->OnCADToolStateChanged(sender); });
}
void xKelmoCADUndoChangeSource::FireCADUndoChanged(IxKelmoCADUndoChangeEvent* sender) const {
  Fire(sender, [&](IxKelmoCADUndoChangeEvent* l) { l->OnCADUndoChanged(sender); });
}
void xKelmoCADOrientationMenuSource::FireOrientationMenu(IxKelmoCADOrientationMenuEvent* sender) const {
  Fire(sender, [&](IxKelmoCADOrientationMenuEvent* l) { l->OnOrientationMenu(sender); });
}
// Start and end have no sender, so each registered listener is called.
void xKelmoCADModulEventSource::FireCADModulStart() const {
  FireAll([](IxKelmoCADModulEvent* l) { l->OnCADModulStart(); });
}
void xKelmoCADModulEventSource::FireCADModulEnd() const {
  FireAll([](IxKelmoCADModulEvent* l) { l->OnCADModulEnd(); });
}
