// The event sources: one entry per listener whatever the registrations, the sender skipped
// where the operation says so, and the Qt twin on the document's notifier only while a notifier
// exists.
#include "CADRuntimeFixture.h"
#include "xKelmoCADSources.h"
#include "xObservable.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

namespace {

// One object can be registered with every kind of source tested here, and each counter shows how
// often its event arrived. The handlers with empty bodies belong to events that these tests do not
// count.
struct Listener : IxViewEnterEvent, IxViewLayoutChangeEvent, IxInteractorEvent, IxUndoManagerEvent, IxObjectsChangeEvent,
                  IxKelmoCADModulEvent {
  void OnViewEnter(IxViewEnterEvent*) override { ++enters; }
  void OnLayoutChanged(IxViewLayoutChangeEvent*, const int& newType, const int& oldType) override {
    ++layouts;
    // The new type is stored first, in the order of the arguments.
    lastLayout = {newType, oldType};
  }
  void OnInteractorStart(xViewWidget*) override { ++starts; }
  void OnInteractorEnd(xViewWidget*) override { ++ends; }
  void OnUndoChange(IxUndoManagerEvent*) override { ++undoChanges; }
  void OnAddUndo(IxUndoManagerEvent*) override {}
  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent kind, int id) override {
    ++objects;
    lastObject = {int(kind), id};
  }
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int) override {}
  void OnCADModulStart() override { ++moduleStarts; }
  void OnCADModulEnd() override {}
  int enters = 0, layouts = 0, starts = 0, ends = 0, undoChanges = 0, objects = 0, moduleStarts = 0;
  // -1 marks a handler that was never called; no test fires that value.
  std::pair<int, int> lastLayout{-1, -1}, lastObject{-1, -1};
};

TEST(CADEventSources, RegistrationsSendersAndTwins) {
  CADRuntimeFixture runtime;
  xInputMode& mode = *runtime.mode;
  Listener a, b, c;
  // The mode is several sources at once. A reference to one of its bases selects whose listener
  // list the calls below work on.
  auto& enter = static_cast<xViewEnterSource&>(mode);
  enter.AddListener(&a);
  enter.AddListener(&a);
  enter.AddListener(&b);
  enter.AddListener(nullptr);
  EXPECT_EQ(enter.GetListenerCount(), 2) << "twice added is one entry; null is not added";

  // Each row names a sender and the calls expected for a and b. Sender &a gives 0 and 1, because
  // only a is skipped; null skips nobody, and neither does &c, which is not registered.
  const struct {
    IxViewEnterEvent* sender;
    int a, b;
  } cases[] = {{nullptr, 1, 1}, {&a, 0, 1}, {&b, 1, 0}, {&c, 1, 1}};
  for (const auto& row : cases) {
    // The counters add up over firings, so each row starts again from zero.
    a.enters = b.enters = 0;
    mode.FireViewEnter(row.sender);
    EXPECT_EQ(a.enters, row.a) << "a listener added twice is called once per firing";
    EXPECT_EQ(b.enters, row.b);
  }
  enter.RemoveListener(&a);
  // c was never added to this source; removing it must leave the other entries alone, which the
  // call that b still receives shows.
  enter.RemoveListener(&c);
  a.enters = b.enters = 0;
  mode.FireViewEnter(nullptr);
  EXPECT_EQ(a.enters, 0) << "added twice, removed once: gone";
  EXPECT_EQ(b.enters, 1);

  // The layout event reaches the sender too; the interactor events reach everyone.
  auto& layout = static_cast<xViewLayoutChangeSource&>(mode);
  layout.AddListener(&a);
  layout.AddListener(&b);
  // a is both sender and listener here. It still gets its call, with 6 as the new type and 2 as
  // the old one.
  mode.FireLayoutChanged(&a, 6, 2);
  EXPECT_EQ(a.layouts, 1);
  EXPECT_EQ(b.layouts, 1);
  EXPECT_EQ(a.lastLayout, std::make_pair(6, 2));
  auto& interactor = static_cast<xInteractorSource&>(mode);
  // Registrations belong to one source each: being in the enter or layout list does not bring the
  // interactor events.
  interactor.AddListener(&a);
  interactor.AddListener(&b);
  mode.FireInteractorEnd(nullptr);
  EXPECT_EQ(a.ends + b.ends, 2);

  // The module's start reaches every listener.
  xKelmoCADModulEventSource module;
  module.AddListener(&a);
  module.AddListener(&c);
  module.FireCADModulStart();
  EXPECT_EQ(a.moduleStarts + c.moduleStarts, 2);
}

TEST(CADEventSources, QtTwinOnlyWithANotifier) {
  {
    // The fixture lives only in this block, so its document and notifier are gone before the
    // second half runs.
    CADRuntimeFixture runtime;
    xObservable* notifier = runtime.document->GetObservable();
    ASSERT_NE(notifier, nullptr);
    // A spy records only what is emitted after its construction, so both are set up before the
    // first firing.
    QSignalSpy undo(notifier, &xObservable::NotifyUndoChange);
    QSignalSpy objects(notifier, &xObservable::NotifyObjectsChanged);
    // No listener at all: the twin is still emitted.
    runtime.mode->FireUndoChange(nullptr);
    EXPECT_EQ(undo.count(), 1);
    Listener a;
    static_cast<xObjectsChangeEventSource&>(*runtime.state).AddListener(&a);
    // One firing has to reach both sides with the same data: the listener as the pair (1, 7),
    // kObjectAdded being 1, and the signal as the two arguments 1 and 7.
    runtime.state->FireObjectsChanged(nullptr, kObjectAdded, 7);
    EXPECT_EQ(a.lastObject, std::make_pair(1, 7));
    // This has to be an ASSERT, since at(0) below needs a recorded emission.
    ASSERT_EQ(objects.count(), 1);
    EXPECT_EQ(objects.at(0).at(0).toInt(), 1);
    EXPECT_EQ(objects.at(0).at(1).toInt(), 7);
  }
  // Without a document the listeners still hear it, and nothing else happens.
  xInputMode mode;
  Listener a;
  // This mode is default-constructed and given no document, so the listener list is the only way
  // for the event to arrive.
  static_cast<xUndoManagerEventSource&>(mode).AddListener(&a);
  mode.FireUndoChange(nullptr);
  EXPECT_EQ(a.undoChanges, 1);
}

}  // namespace
