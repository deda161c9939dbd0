#pragma once
// xKelmoCADObserver: the planner's Qt object that hears the CAD document's notifier.  The module
// hands it to xDocument::Create, which has it connect its slots to the notifier's signals
// (ConnectNotifier).  Undo changes (an undo group closed, undone, redone or dropped) and the
// orientation menu go on to the planner's listeners through the module's sources with a null
// sender, so no listener is skipped; the override-cursor pair pushes and pops the application's
// override cursor (Qt's cursors form a stack, so nested busy phases end with the last restore);
// object-list and object-property changes go to the module's mirroring, which leaves alone a
// change whose source is the main window.  The other slots take their signals and do nothing.
//
// The slots carry the notifier's argument types exactly, so each signal also finds its slot by
// signature text ("NotifyX(...)" to "OnX(...)"); their meta-object order is fixed (21 slots,
// OnMouseModeChanged first, OnOrientationMenu last).  One instance per program (Instance),
// without parent, gone at exit.
//
// @warning GUI thread only.

#include "IxDocumentObserver.h"
#include "IxDocumentStateEvents.h"
#include "xVisualObjectProperty.h"

#include <QObject>
#include <QString>

class xObject;

class xKelmoCADObserver : public QObject, public IxDocumentObserver {
  Q_OBJECT

 public:
  static xKelmoCADObserver& Instance();
  ~xKelmoCADObserver() override;

  void ConnectNotifier(xObservable& notifier) override;
  // Override cursors pushed and not yet popped.
  int GetPushedCursorCount() const { return pushedCursors; }
  // Pops every override cursor still pushed: the module calls it once its notifier is gone, so a
  // busy cursor whose restore can no longer arrive does not stay.
  void RestoreAllCursors();

 public slots:
  void OnMouseModeChanged(int mouseMode);
  void OnUndo(QString des);
  void OnRedo(QString des);
  void OnAddUndo();
  void OnUndoChange();
  void OnMeshLabelStartEvent(int id);
  void OnMeshLabelEndEvent(int id);
  void OnMeshLabelIntermediateEvent(int id);
  void OnMeshLabelTransformStartEvent(int id);
  void OnMeshLabelTransformEndEvent(int id);
  void OnMeshLabelTransformIntermediateEvent(int id);
  void OnSelectionChanged();
  void OnObjectsChanged(TVisualObjectEvent event, int id);
  void OnObjectsPropertyChanged(int property, int id);
  void OnSetOverrideCursor(Qt::CursorShape cursor);
  void OnObjectPropertyChanged(TVisualObjectProperty property, xObject* pObject, QObject* pSource);
  void OnRestoreOverrideCursor();
  void OnSaveScreenshot();
  void OnActiveJawChanged();
  void OnRangePropertyChanged(int property, float value);
  void OnOrientationMenu();

 private:
  xKelmoCADObserver() = default;
  // Only what this observer pushed is popped, so an unmatched restore leaves the planner's own
  // override cursors alone.
  int pushedCursors = 0;
};
