// The planner's CAD observer against the document's notifier by signature text: every signal the
// observer listens to finds its slot by name (the observer's slots carry the notifier's argument
// types exactly), and the connections the module makes reach the observer once.
#include "../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xPinLabel.h"
#include "TCubeIndicator.h"
#include "xFrameWidget.h"
#include "xKelmoCADObserver.h"
#include "xObject.h"
#include "xObservable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMetaMethod>
#include <QSignalSpy>

#include <vtkNew.h>
#include <vtkPolyData.h>

namespace {

// Here a by-name connection is the check itself: it succeeds only when the two signatures match.
TEST(CADObserverConnections, EverySignalFindsItsSlotBySignatureText) {
  vltest::App();
  xObservable notifier;
  xKelmoCADObserver& observer = xKelmoCADObserver::Instance();
  const char* const pairs[][2] = {
      {"NotifyRedo(QString)", "OnRedo(QString)"},
      {"NotifyUndo(QString)", "OnUndo(QString)"},
      {"NotifyAddUndo()", "OnAddUndo()"},
      {"NotifyUndoChange()", "OnUndoChange()"},
      {"NotifySelectionChanged()", "OnSelectionChanged()"},
      {"NotifyObjectsChanged(TVisualObjectEvent,int)", "OnObjectsChanged(TVisualObjectEvent,int)"},
      {"NotifyObjectsPropertyChanged(int,int)", "OnObjectsPropertyChanged(int,int)"},
      {"NotifySetOverrideCursor(Qt::CursorShape)", "OnSetOverrideCursor(Qt::CursorShape)"},
      {"NotifyRestoreOverrideCursor()", "OnRestoreOverrideCursor()"},
      {"NotifySaveScreenshot()", "OnSaveScreenshot()"},
      {"NotifyActiveJawChanged()", "OnActiveJawChanged()"},
      {"NotifyOrientationMenu()", "OnOrientationMenu()"},
      {"NotifyObjectPropertyChanged(TVisualObjectProperty,xObject*,QObject*)",
       "OnObjectPropertyChanged(TVisualObjectProperty,xObject*,QObject*)"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    // The codes Qt's SIGNAL() and SLOT() put before a signature.
    const QByteArray signal = QByteArray("2") + pair[0];
    const QByteArray slot = QByteArray("1") + pair[1];
    const QMetaObject::Connection connection = QObject::connect(&notifier, signal.constData(), &observer, slot.constData());
    EXPECT_TRUE(connection);
    QObject::disconnect(connection);
  }
}

// The view frame's camera signal and the orientation cube's slot pair by their signature texts
// too (the module connects them by member pointer).
TEST(CADObserverConnections, TheFramesCameraSignalFindsTheCubesSlot) {
  const QMetaObject& frame = xFrameWidget::staticMetaObject;
  const QMetaObject& cube = TCubeIndicator::staticMetaObject;
  const int signal = frame.indexOfSignal("NotifyCameraChange(void*)");
  const int slot = cube.indexOfSlot("OnCameraChange(void*)");
  ASSERT_GE(signal, 0);
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(QMetaObject::checkConnectArgs(frame.method(signal), cube.method(slot)));
}

// The module's own connections (by member pointer): one busy cursor pushed and popped per pair,
// and nothing after the notifier is gone.
TEST(CADObserverConnections, TheModulesConnectionsDeliverOnce) {
  vltest::App();
  xKelmoCADObserver& observer = xKelmoCADObserver::Instance();
  const int before = observer.GetPushedCursorCount();
  {
    xObservable notifier;
    observer.ConnectNotifier(notifier);
    notifier.BeginWaitCursor();
    EXPECT_EQ(observer.GetPushedCursorCount(), before + 1);
    notifier.EndWaitCursor();
    EXPECT_EQ(observer.GetPushedCursorCount(), before);
    notifier.BeginWaitCursor();
  }
  EXPECT_EQ(observer.GetPushedCursorCount(), before) << "a notifier that goes takes its cursor back";
}

// A pin label's opacity and visibility changes reach the document's notifier with the label and
// the QObject that asked for them, as the observer's property slot receives them.
TEST(CADObserverConnections, PinLabelsAnnounceTheirPropertyChanges) {
  vltest::App();
  CADRuntimeFixture runtime;
  vtkNew<vtkPolyData> mesh;
  xPinLabel pin(QStringLiteral("Pin 1"), xPinLabel::kKind, 7, mesh);
  QObject source;
  QSignalSpy changed(runtime.document->GetObservable(), &xObservable::NotifyObjectPropertyChanged);
  pin.SetOpacity(0.5, false, &source);
  pin.SetVisible(false, false, &source);
  ASSERT_EQ(changed.count(), 2);
  const TVisualObjectProperty expected[] = {kPropertyOpacity, kPropertyVisible};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(changed.at(i).at(0).value<TVisualObjectProperty>(), expected[i]);
    EXPECT_EQ(changed.at(i).at(1).value<xObject*>(), static_cast<xObject*>(&pin));
    EXPECT_EQ(changed.at(i).at(2).value<QObject*>(), &source);
  }
}

}  // namespace
