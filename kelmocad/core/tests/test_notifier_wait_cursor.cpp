// The document's notifier as its observer sees it: the sixteen signals with their arguments, one
// delivery each after the notifier was replaced, and the busy cursor, which nests and is always
// taken back, also when the notifier goes before the wait cursor does.
#include "CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xObject.h"
#include "xObservable.h"
#include "xWaitCursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaMethod>

#include <memory>
#include <vector>

namespace {

// An observer that keeps the application's override cursor as the planner's observer does.
struct CursorObserver : QObject {
  void Connect(xObservable* notifier) {
    connect(notifier, &xObservable::NotifySetOverrideCursor, this,
            [this](Qt::CursorShape shape) { ++sets, QApplication::setOverrideCursor(shape); });
    connect(notifier, &xObservable::NotifyRestoreOverrideCursor, this,
            [this] { ++restores, QApplication::restoreOverrideCursor(); });
  }
  int sets = 0;
  int restores = 0;
};

bool Busy() { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; }

TEST(CADNotifier, SignalsInOrderWithTheirArguments) {
  const std::vector<const char*> expected = {
      "NotifyRedo(QString)",
      "NotifyUndo(QString)",
      "NotifyAddUndo()",
      "NotifyUndoChange()",
      "NotifySelectionChanged()",
      "NotifyObjectsChanged(TVisualObjectEvent,int)",
      "NotifyObjectsPropertyChanged(int,int)",
      "NotifySetOverrideCursor(Qt::CursorShape)",
      "NotifyRestoreOverrideCursor()",
      "NotifySaveScreenshot()",
      "NotifyActiveJawChanged()",
      "NotifyOrientationMenu()",
      "NotifyActiveCameraChanged()",
      "NotifyWidgetEnterEvent()",
      "NotifyWidgetLeaveEvent()",
      "NotifyObjectPropertyChanged(TVisualObjectProperty,xObject*,QObject*)",
  };
  const QMetaObject& meta = xObservable::staticMetaObject;
  std::vector<QByteArray> signatures;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
    if (meta.method(i).methodType() == QMetaMethod::Signal) signatures.push_back(meta.method(i).methodSignature());
  ASSERT_EQ(signatures.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(signatures[i], expected[i]) << i;
}

TEST(CADNotifier, AReplacedNotifierDeliversOnceThroughTheNewOne) {
  vltest::App();
  CADRuntimeFixture runtime;
  int jaw = 0;
  QObject observer;
  QObject::connect(runtime.document->GetObservable(), &xObservable::NotifyActiveJawChanged, &observer, [&] { ++jaw; });
  runtime.document->DestroyObservable();
  runtime.state->FireActiveJawChanged(nullptr);
  EXPECT_EQ(jaw, 0) << "no notifier, no signal";
  runtime.document->CreateObservable();
  QObject::connect(runtime.document->GetObservable(), &xObservable::NotifyActiveJawChanged, &observer, [&] { ++jaw; });
  runtime.state->FireActiveJawChanged(nullptr);
  EXPECT_EQ(jaw, 1);
}

TEST(CADWaitCursor, NestsAndIsAlwaysTakenBack) {
  vltest::App();
  CADRuntimeFixture runtime;
  CursorObserver observer;
  observer.Connect(runtime.document->GetObservable());
  {
    const xWaitCursor outer;
    {
      const xWaitCursor inner;
      EXPECT_TRUE(Busy());
    }
    EXPECT_TRUE(Busy()) << "the outer one still runs";
  }
  EXPECT_FALSE(Busy());
  EXPECT_EQ(observer.sets, 2);
  EXPECT_EQ(observer.restores, 2);

  // A wait cursor that outlives the runtime: the notifier takes the cursor back as it goes, and
  // the late destructor emits nothing on the next runtime's notifier.
  auto late = std::make_unique<xWaitCursor>();
  EXPECT_TRUE(Busy());
  runtime.document->DestroyObservable();
  EXPECT_FALSE(Busy()) << "not stuck once the runtime is gone";
  EXPECT_EQ(observer.restores, 3);
  runtime.document->CreateObservable();
  CursorObserver next;
  next.Connect(runtime.document->GetObservable());
  late.reset();
  EXPECT_EQ(next.restores, 0);
  EXPECT_EQ(runtime.document->GetObservable()->GetPendingWaitCursors(), 0);

  // Without document nothing is announced and nothing is taken back.
  *GetDocumentSlot() = nullptr;
  { const xWaitCursor none; }
  *GetDocumentSlot() = runtime.document.get();
  EXPECT_EQ(next.sets + next.restores, 0);
  EXPECT_FALSE(Busy());
}

}  // namespace
