#pragma once
// xObservable: the CAD document's notifier.  The event sources emit these Qt twins after their
// listeners ran, so that Qt code (the planner's observer of the CAD module) learns of a change
// through a signal instead of a listener registration.  Signals that nothing in the CAD core
// emits yet (undo and redo texts, screenshot, orientation menu, widget enter and leave) belong to
// the interface all the same: the observer connects to them.
//
// It also counts the busy cursors announced on it that are not taken back yet (xWaitCursor):
// when the notifier goes while some are pending, it takes them back itself before its
// connections die, so that the observer never keeps a busy cursor nobody will lift.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "xVisualObjectProperty.h"

#include <QObject>

class xObject;

Q_DECLARE_METATYPE(TVisualObjectEvent)

class xObservable : public QObject {
  Q_OBJECT

 public:
  xObservable();
  ~xObservable() override;
  xObservable(const xObservable&) = delete;
  xObservable& operator=(const xObservable&) = delete;

  // A busy cursor announced (NotifySetOverrideCursor(Qt::WaitCursor)) and counted as pending.
  void BeginWaitCursor();
  // One pending busy cursor taken back (NotifyRestoreOverrideCursor()); nothing when none is
  // pending.
  void EndWaitCursor();
  int GetPendingWaitCursors() const { return pendingWaitCursors; }

 signals:
  void NotifyRedo(QString des);
  void NotifyUndo(QString des);
  void NotifyAddUndo();
  void NotifyUndoChange();
  void NotifySelectionChanged();
  void NotifyObjectsChanged(TVisualObjectEvent event, int id);
  void NotifyObjectsPropertyChanged(int property, int id);
  void NotifySetOverrideCursor(Qt::CursorShape cursor);
  void NotifyRestoreOverrideCursor();
  void NotifySaveScreenshot();
  void NotifyActiveJawChanged();
  void NotifyOrientationMenu();
  void NotifyActiveCameraChanged();
  void NotifyWidgetEnterEvent();
  void NotifyWidgetLeaveEvent();
  void NotifyObjectPropertyChanged(TVisualObjectProperty objectEvent, xObject* pObject, QObject* pSource);

 private:
  int pendingWaitCursors = 0;
};
