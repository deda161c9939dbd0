#include "xKelmoCADObserver.h"

#include "xKelmoCAD.h"
#include "xObject.h"
#include "xObservable.h"

#include <QApplication>
#include <QCursor>

xKelmoCADObserver& xKelmoCADObserver::Instance() {
  static xKelmoCADObserver observer;
  return observer;
}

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

void xKelmoCADObserver::OnUndo(QString) {}
void xKelmoCADObserver::OnRedo(QString) {}
void xKelmoCADObserver::OnAddUndo() {}
void xKelmoCADObserver::OnUndoChange() { xKelmoCAD::Instance().FireCADUndoChanged(nullptr); }
void xKelmoCADObserver::OnSelectionChanged() {}
void xKelmoCADObserver::OnObjectsChanged(TVisualObjectEvent kind, int objectId) {
  xKelmoCAD::Instance().OnObjectsChanged(int(kind), objectId);
}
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
void xKelmoCADObserver::OnObjectPropertyChanged(TVisualObjectProperty property, xObject* object, QObject* source) {
  xKelmoCAD::Instance().OnObjectPropertyChanged(int(property), object, source);
}
