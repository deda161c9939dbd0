#pragma once
// xKelmoCADObserver: the planner's Qt object that hears the CAD document's notifier.  The module
// hands it to xDocument::Create, which has it connect its slots to the notifier's signals
// (ConnectNotifier).  Undo changes and the orientation menu go on to the planner's listeners
// through the module's sources (null sender); the override-cursor pair pushes and pops the
// application's override cursor.  The slots carry the notifier's argument types exactly, so each
// signal also finds its slot by signature text ("NotifyX(...)" to "OnX(...)").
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

  void ConnectNotifier(xObservable& notifier) override;
  // Override cursors pushed and not yet popped.
  int GetPushedCursorCount() const { return pushedCursors; }
  // Pops every override cursor still pushed: the module calls it once its notifier is gone, so a
  // busy cursor whose restore can no longer arrive does not stay.
  void RestoreAllCursors();

 public slots:
  void OnUndo(QString text);
  void OnRedo(QString text);
  void OnAddUndo();
  void OnUndoChange();
  void OnSelectionChanged();
  void OnObjectsChanged(TVisualObjectEvent kind, int objectId);
  void OnObjectsPropertyChanged(int property, int objectId);
  void OnSetOverrideCursor(Qt::CursorShape shape);
  void OnRestoreOverrideCursor();
  void OnSaveScreenshot();
  void OnActiveJawChanged();
  void OnOrientationMenu();
  void OnObjectPropertyChanged(TVisualObjectProperty property, xObject* object, QObject* source);

 private:
  xKelmoCADObserver() = default;
  int pushedCursors = 0;
};
