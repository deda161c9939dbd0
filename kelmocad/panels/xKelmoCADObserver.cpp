/*
 * Turns signals of the document's notifier into calls on the xKelmoCAD module and on Qt's
 * override-cursor stack. ConnectNotifier wires the single instance to a notifier, and from then on
 * the slots run as its signals arrive. Undo, orientation and object changes pass straight through
 * to the module, and nothing about them is kept here. The only state is pushedCursors, which the
 * cursor slots and RestoreAllCursors share and which has to move in step with Qt's stack.
 */
#include "xKelmoCADObserver.h"

#include "xKelmoCAD.h"
#include "xObject.h"
#include "xObservable.h"

#include <QCursor>
#include <QGuiApplication>

// Built on the first call, so the observer does not exist until something asks for it.
xKelmoCADObserver& xKelmoCADObserver::Instance() {
  static xKelmoCADObserver observer;
  return observer;
}

xKelmoCADObserver::~xKelmoCADObserver() = default;

// Meant to run once per notifier: these are plain connections, so a second call on the same one
// would deliver each signal twice, and one busy phase would then push two cursors.
void xKelmoCADObserver::ConnectNotifier(xObservable& notifier) {
  connect(&notifier, &xObservable::NotifyUndo, this, &xKelmoCADObserver::OnUndo);
  connect(&notifier, &xObservable::NotifyRedo, this, &xKelmoCADObserver::OnRedo);
  connect(&notifier, &xObservable::NotifyUndoChange, this, &xKelmoCADObserver::OnUndoChange);
  connect(&notifier, &xObservable::NotifyAddUndo, this, &xKelmoCADObserver::OnAddUndo);
  connect(&notifier, &xObservable::NotifySelectionChanged, this, &xKelmoCADObserver::OnSelectionChanged);
  connect(&notifier, &xObservable::NotifyObjectsChanged, this, &xKelmoCADObserver::OnObjectsChanged);
  connect(&notifier, &xObservable::NotifyObjectsPropertyChanged, this, &xKelmoCADObserver::OnObjectsPropertyChanged);
  connect(&notifier, &xObservable::NotifyActiveJawChanged, this, &xKelmoCADObserver::OnActiveJawChanged);
  connect(&notifier, &xObservable::NotifySetOverrideCursor, this, &xKelmoCADObserver::OnSetOverrideCursor);
  connect(&notifier, &xObservable::NotifyRestoreOverrideCursor, this, &xKelmoCADObserver::OnRestoreOverrideCursor);
  connect(&notifier, &xObservable::NotifySaveScreenshot, this, &xKelmoCADObserver::OnSaveScreenshot);
  connect(&notifier, &xObservable::NotifyOrientationMenu, this, &xKelmoCADObserver::OnOrientationMenu);
  connect(&notifier, &xObservable::NotifyObjectPropertyChanged, this, &xKelmoCADObserver::OnObjectPropertyChanged);
}

void xKelmoCADObserver::OnMouseModeChanged(int) {}
void xKelmoCADObserver::OnUndo(QString) {}
void xKelmoCADObserver::OnRedo(QString) {}
// A closed undo group changes the planner's undo buttons as much as an undo does.
void xKelmoCADObserver::OnAddUndo() { OnUndoChange(); }
void xKelmoCADObserver::OnUndoChange() { xKelmoCAD::Instance().FireCADUndoChanged(nullptr); }
void xKelmoCADObserver::OnMeshLabelStartEvent(int) {}
void xKelmoCADObserver::OnMeshLabelEndEvent(int) {}
void xKelmoCADObserver::OnMeshLabelIntermediateEvent(int) {}
void xKelmoCADObserver::OnMeshLabelTransformStartEvent(int) {}
void xKelmoCADObserver::OnMeshLabelTransformEndEvent(int) {}
void xKelmoCADObserver::OnMeshLabelTransformIntermediateEvent(int) {}
void xKelmoCADObserver::OnSelectionChanged() {}
// The event travels on as its integer value, so the module depends on the numbering of
// TVisualObjectEvent.
void xKelmoCADObserver::OnObjectsChanged(TVisualObjectEvent event, int id) {
  xKelmoCAD::Instance().OnObjectsChanged(int(event), id);
}
void xKelmoCADObserver::OnObjectsPropertyChanged(int, int) {}

void xKelmoCADObserver::OnSetOverrideCursor(Qt::CursorShape cursor) {
  QGuiApplication::setOverrideCursor(QCursor(cursor));
  ++pushedCursors;
}

void xKelmoCADObserver::OnObjectPropertyChanged(TVisualObjectProperty property, xObject* pObject, QObject* pSource) {
  xKelmoCAD::Instance().OnObjectPropertyChanged(int(property), pObject, pSource);
}

// With two pushes and three restores the count goes 2, 1, 0 and the third call returns before it
// reaches Qt's stack.
void xKelmoCADObserver::OnRestoreOverrideCursor() {
  if (pushedCursors == 0) return;
  --pushedCursors;
  QGuiApplication::restoreOverrideCursor();
}

// Ends because each pass lowers the count by one; with nothing pushed it does nothing.
void xKelmoCADObserver::RestoreAllCursors() {
  while (pushedCursors > 0) OnRestoreOverrideCursor();
}

void xKelmoCADObserver::OnSaveScreenshot() {}
void xKelmoCADObserver::OnActiveJawChanged() {}
void xKelmoCADObserver::OnRangePropertyChanged(int, float) {}
void xKelmoCADObserver::OnOrientationMenu() { xKelmoCAD::Instance().FireOrientationMenu(nullptr); }
