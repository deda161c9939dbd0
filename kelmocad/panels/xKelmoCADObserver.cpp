#include "xKelmoCADObserver.h"

#include "xKelmoCAD.h"
#include "xObservable.h"

#include <QApplication>
#include <QCursor>

xKelmoCADObserver& xKelmoCADObserver::Instance() {
  static xKelmoCADObserver observer;
  return observer;
}

void xKelmoCADObserver::ConnectNotifier(xObservable& notifier) {
  connect(&notifier, &xObservable::NotifyUndoChange, this, &xKelmoCADObserver::OnUndoChange);
  connect(&notifier, &xObservable::NotifyAddUndo, this, &xKelmoCADObserver::OnAddUndo);
  connect(&notifier, &xObservable::NotifySelectionChanged, this, &xKelmoCADObserver::OnSelectionChanged);
  connect(&notifier, &xObservable::NotifyObjectsChanged, this,
          [this](int kind, int objectId) { OnObjectsChanged(TVisualObjectEvent(kind), objectId); });
  connect(&notifier, &xObservable::NotifyObjectsPropertyChanged, this, &xKelmoCADObserver::OnObjectsPropertyChanged);
  connect(&notifier, &xObservable::NotifyActiveJawChanged, this, &xKelmoCADObserver::OnActiveJawChanged);
  connect(&notifier, &xObservable::NotifySetOverrideCursor, this,
          [this](int shape) { OnSetOverrideCursor(Qt::CursorShape(shape)); });
  connect(&notifier, &xObservable::NotifyRestoreOverrideCursor, this, &xKelmoCADObserver::OnRestoreOverrideCursor);
}

void xKelmoCADObserver::OnUndo(QString) {}
void xKelmoCADObserver::OnRedo(QString) {}
void xKelmoCADObserver::OnAddUndo() {}
void xKelmoCADObserver::OnUndoChange() { xKelmoCAD::Instance().FireCADUndoChanged(nullptr); }
void xKelmoCADObserver::OnSelectionChanged() {}
// The mirroring of CAD object changes into the planner is not built yet.
void xKelmoCADObserver::OnObjectsChanged(TVisualObjectEvent, int) {}
void xKelmoCADObserver::OnObjectsPropertyChanged(int, int) {}

void xKelmoCADObserver::OnSetOverrideCursor(Qt::CursorShape shape) {
  QApplication::setOverrideCursor(QCursor(shape));
  ++pushedCursors;
}

void xKelmoCADObserver::OnRestoreOverrideCursor() {
  // Only what this observer pushed is popped, so an unmatched restore leaves the planner's own
  // override cursors alone.
  if (pushedCursors == 0) return;
  --pushedCursors;
  QApplication::restoreOverrideCursor();
}

void xKelmoCADObserver::RestoreAllCursors() {
  while (pushedCursors > 0) OnRestoreOverrideCursor();
}

void xKelmoCADObserver::OnSaveScreenshot() {}
void xKelmoCADObserver::OnActiveJawChanged() {}
void xKelmoCADObserver::OnOrientationMenu() { xKelmoCAD::Instance().FireOrientationMenu(nullptr); }
void xKelmoCADObserver::OnObjectPropertyChanged(int, xObject*, QObject*) {}
