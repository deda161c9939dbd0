// The planner's CAD observer against the document's notifier by signature text: every signal the
// observer listens to finds its slot by name (the observer's slots carry the notifier's argument
// types exactly), and the connections the module makes reach the observer once.  Its 21 slots in
// their order; undo changes and the orientation menu reach every planner listener (no sender);
// nested busy cursors against the application's override cursor; and property changes cross to
// the planner unless the main window made them.
#include "../core/tests/CADRuntimeFixture.h"
#include "GlobalSettings.h"
#include "IxPlannerScene.h"
#include "PlannerSceneFakes.h"
#include "TestSupport.h"
#include "xPinLabel.h"
#include "TCubeIndicator.h"
#include "xDocument.h"
#include "xFrameWidget.h"
#include "xKelmoCAD.h"
#include "xKelmoCADObserver.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xObservable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QWidget>

#include <map>
#include <memory>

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

// The observer's own slots, in meta-object order, with the declared parameter names.
TEST(CADObserverConnections, TheTwentyOneSlotsInOrder) {
  const QMetaObject& meta = xKelmoCADObserver::staticMetaObject;
  const char* const expected[] = {
      "OnMouseModeChanged(int)", "OnUndo(QString)", "OnRedo(QString)", "OnAddUndo()", "OnUndoChange()",
      "OnMeshLabelStartEvent(int)", "OnMeshLabelEndEvent(int)", "OnMeshLabelIntermediateEvent(int)",
      "OnMeshLabelTransformStartEvent(int)", "OnMeshLabelTransformEndEvent(int)",
      "OnMeshLabelTransformIntermediateEvent(int)", "OnSelectionChanged()",
      "OnObjectsChanged(TVisualObjectEvent,int)", "OnObjectsPropertyChanged(int,int)",
      "OnSetOverrideCursor(Qt::CursorShape)", "OnObjectPropertyChanged(TVisualObjectProperty,xObject*,QObject*)",
      "OnRestoreOverrideCursor()", "OnSaveScreenshot()", "OnActiveJawChanged()",
      "OnRangePropertyChanged(int,float)", "OnOrientationMenu()"};
  ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 21);
  for (int i = 0; i < 21; ++i) {
    const QMetaMethod method = meta.method(meta.methodOffset() + i);
    EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << i;
    EXPECT_EQ(method.methodSignature(), QByteArray(expected[i])) << i;
  }
  const QMetaMethod property = meta.method(meta.indexOfSlot("OnObjectPropertyChanged(TVisualObjectProperty,xObject*,QObject*)"));
  EXPECT_EQ(property.parameterNames(), (QList<QByteArray>{"property", "pObject", "pSource"}));
  EXPECT_EQ(meta.method(meta.methodOffset()).parameterNames(), QList<QByteArray>{"mouseMode"});
}

struct UndoListener : IxKelmoCADUndoChangeEvent {
  void OnCADUndoChanged(IxKelmoCADUndoChangeEvent* sender) override {
    ++calls;
    senders.push_back(sender);
  }
  int calls = 0;
  std::vector<IxKelmoCADUndoChangeEvent*> senders;
};

struct MenuListener : IxKelmoCADOrientationMenuEvent {
  void OnOrientationMenu(IxKelmoCADOrientationMenuEvent*) override { ++calls; }
  int calls = 0;
};

// Both undo notifications (a closed group, an undo) and the orientation menu reach every
// registered planner listener; with none registered they do nothing.
TEST(CADObserverConnections, UndoChangesAndTheOrientationMenuReachEveryListener) {
  vltest::App();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  xObservable notifier;
  xKelmoCADObserver& observer = xKelmoCADObserver::Instance();
  observer.ConnectNotifier(notifier);
  emit notifier.NotifyAddUndo();  // nobody listens yet: nothing happens
  UndoListener first, second;
  MenuListener menuFirst, menuSecond;
  cad.AddUndoChangeListener(&first);
  cad.AddUndoChangeListener(&second);
  cad.xKelmoCADOrientationMenuSource::AddListener(&menuFirst);
  cad.xKelmoCADOrientationMenuSource::AddListener(&menuSecond);
  emit notifier.NotifyAddUndo();
  emit notifier.NotifyUndoChange();
  emit notifier.NotifyUndo(QStringLiteral("Visible"));  // the undo's text alone changes nothing
  emit notifier.NotifyOrientationMenu();
  cad.RemoveUndoChangeListener(&first);
  cad.RemoveUndoChangeListener(&second);
  cad.xKelmoCADOrientationMenuSource::RemoveListener(&menuFirst);
  cad.xKelmoCADOrientationMenuSource::RemoveListener(&menuSecond);
  for (const UndoListener* listener : {&first, &second}) {
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(listener->senders, (std::vector<IxKelmoCADUndoChangeEvent*>{nullptr, nullptr}));
  }
  EXPECT_EQ(menuFirst.calls, 1);
  EXPECT_EQ(menuSecond.calls, 1);
}

// Nested busy phases: the application's cursor is the innermost one pushed and turns back to
// normal only after the last restore; a restore too many leaves the planner's own cursor.
TEST(CADObserverConnections, NestedCursorPairsFollowTheOverrideStack) {
  vltest::App();
  xObservable notifier;
  xKelmoCADObserver::Instance().ConnectNotifier(notifier);
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const auto shape = [] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
  };
  emit notifier.NotifySetOverrideCursor(Qt::WaitCursor);
  EXPECT_EQ(shape(), int(Qt::WaitCursor));
  emit notifier.NotifySetOverrideCursor(Qt::BusyCursor);
  EXPECT_EQ(shape(), int(Qt::BusyCursor));
  emit notifier.NotifySetOverrideCursor(Qt::WaitCursor);
  emit notifier.NotifyRestoreOverrideCursor();
  EXPECT_EQ(shape(), int(Qt::BusyCursor));
  emit notifier.NotifyRestoreOverrideCursor();
  EXPECT_EQ(shape(), int(Qt::WaitCursor)) << "still busy until the outer phase ends";
  emit notifier.NotifyRestoreOverrideCursor();
  EXPECT_EQ(shape(), -1);

  QGuiApplication::setOverrideCursor(Qt::CrossCursor);
  emit notifier.NotifyRestoreOverrideCursor();
  EXPECT_EQ(shape(), int(Qt::CrossCursor));
  QGuiApplication::restoreOverrideCursor();
}

// A planner scene that records the visibility and opacity the module gives its items.
class MirrorRecorder : public plannerfakes::QuietPlannerScene {
 public:
  bool GetVolumeFrame(double& spacing, double offset[3]) const override {
    spacing = 1;
    offset[0] = offset[1] = offset[2] = 0;
    return true;
  }
  void SetItemVisible(TObject3D* item, bool visible) override { visibility[item] = visible; }
  void SetItemOpacity(TObject3D* item, int percent) override { opacity[item] = percent; }
  std::map<TObject3D*, bool> visibility;
  std::map<TObject3D*, int> opacity;
};

// A property change of a CAD object the planner lent reaches its planner item through the
// observer, unless its source is the main window (the planner's own change coming back).
TEST(CADObserverConnections, PropertyChangesCrossUnlessTheMainWindowMadeThem) {
  vltest::App();
  GlobalSettingsOpen();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  MirrorRecorder planner;
  QWidget mainWindow;
  cad.SetPlannerScene(&planner);
  ASSERT_NE(cad.StartModule(nullptr, &mainWindow, 27), nullptr);
  xDocument* document = cad.GetDocument();
  auto* item = reinterpret_cast<TObject3D*>(std::uintptr_t(0x1230));
  auto model = std::make_shared<xMeshLabel>("Model", 0, document->NextObjectId(), nullptr, false);
  model->SetProperty("KelmoObject", QVariant::fromValue(static_cast<void*>(item)));
  model->SetProperty("KelmoPolyObject", QVariant::fromValue(static_cast<void*>(item)));
  document->AddObject(model, false);
  ASSERT_NE(document->GetObservable(), nullptr);

  // The object's setters announce the change with its source on the notifier.
  model->SetVisible(false, false, &mainWindow);
  EXPECT_TRUE(planner.visibility.empty()) << "the main window's own change does not come back";
  model->SetOpacity(0.5, false, &mainWindow);
  EXPECT_TRUE(planner.opacity.empty());
  QObject other;
  model->SetVisible(true, false, &other);
  ASSERT_EQ(planner.visibility.count(item), 1u);
  EXPECT_TRUE(planner.visibility[item]);
  model->SetOpacity(0.25, false, nullptr);
  EXPECT_EQ(planner.opacity[item], 25);

  cad.StopModule();
  cad.SetPlannerScene(nullptr);
  CloseGlobalSettings();
}

}  // namespace
