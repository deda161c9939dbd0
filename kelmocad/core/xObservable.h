#pragma once
// xObservable: the CAD document's notifier.  The event sources emit these Qt twins after their
// listeners ran, so that Qt code (the planner's observer of the CAD module) learns of the change
// through a queued-or-direct signal instead of a listener registration.
//
// @warning GUI thread only.

#include <QObject>

class xObservable : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void NotifyUndoChange();
  void NotifyAddUndo();
  void NotifyActiveCameraChanged();
  void NotifyObjectsChanged(int kind, int objectId);
  void NotifySelectionChanged();
  void NotifyObjectsPropertyChanged(int property, int objectId);
  void NotifyActiveJawChanged();
  // Qt::CursorShape.
  void NotifySetOverrideCursor(int cursor);
  void NotifyRestoreOverrideCursor();
};
