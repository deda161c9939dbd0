// The property undo records of a visual object: making one performs the change, asks once for a
// render (not the name and representation records) and announces its property code; undo and
// redo swap the kept and the current value as often as asked, without a render.  A contact
// record announces through the object, so only once the object is in the document.
#include "CADRuntimeFixture.h"
#include "DocumentTestObjects.h"
#include "TestSupport.h"
#include "xDocumentStateSources.h"
#include "xObservable.h"
#include "xVisualObjectUndo.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

struct RenderCounter : IxSceneEvent {
  void OnViewsUpdated(IxSceneEvent*) override {}
  void OnViewsRendered(IxSceneEvent*) override { ++rendered; }
  void OnSceneChanged(IxSceneEvent*) override {}
  int rendered = 0;
};

struct ContactObject : PlainObject {
  using PlainObject::PlainObject;
  bool CanComputeContacts() const override { return true; }
};

}  // namespace

TEST(VisualObjectUndo, MakingChangesRendersAndAnnouncesUndoSwapsWithoutRendering) {
  vltest::App();
  CADRuntimeFixture runtime;
  RenderCounter counter;
  static_cast<xSceneEventSource&>(*runtime.state).AddListener(&counter);
  struct Case {
    const char* name;
    std::function<xUndoData*(xVisualObject*)> make;
    std::function<bool(const xVisualObject&)> changed;  // holds the new value
    TVisualObjectProperty code;
    int renders;
  };
  const Case cases[] = {
      {"name", [](xVisualObject* o) { return new xVisualObjectNameUndo(o, "renamed"); },
       [](const xVisualObject& o) { return o.GetName() == "renamed"; }, kPropertyName, 0},
      {"colour", [](xVisualObject* o) { return new xVisualObjectColorUndo(o, {0.f, 1.f, 0.f, 1.f}); },
       [](const xVisualObject& o) { return o.GetColor()[0] == 0.f; }, kPropertyColor, 1},
      {"visible", [](xVisualObject* o) { return new xVisualObjectVisibleUndo(o, false); },
       [](const xVisualObject& o) { return !o.IsVisible(); }, kPropertyVisible, 1},
      {"opacity", [](xVisualObject* o) { return new xVisualObjectOpacityUndo(o, 0.4); },
       [](const xVisualObject& o) { return o.GetOpacity() == 0.4; }, kPropertyOpacity, 1},
      {"locked", [](xVisualObject* o) { return new xVisualObjectLockedUndo(o, true); },
       [](const xVisualObject& o) { return o.IsLocked(); }, kPropertyLocked, 1},
      {"contact", [](xVisualObject* o) { return new xVisualObjectComputeContactUndo(o, true); },
       [](const xVisualObject& o) { return o.GetComputeContacts(); }, kPropertyComputeContact, 1},
      {"representation", [](xVisualObject* o) { return new xVisualObjectRepresentationUndo(o, kRepresentationEdges); },
       [](const xVisualObject& o) { return o.GetRepresentation() == kRepresentationEdges; }, kPropertyRepresentation, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactObject object("tooth", 1, 4);
    object.SetListPosition(0);  // in the document: the contact change is announced by the object
    QSignalSpy announced(runtime.document->GetObservable(), &xObservable::NotifyObjectPropertyChanged);
    counter.rendered = 0;
    std::unique_ptr<xUndoData> record(c.make(&object));
    EXPECT_TRUE(c.changed(object)) << "making the record performs the change";
    EXPECT_EQ(counter.rendered, c.renders);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).value<TVisualObjectProperty>(), c.code);
    for (int round = 0; round < 2; ++round) {
      record->Undo();
      EXPECT_FALSE(c.changed(object));
      record->Redo();
      EXPECT_TRUE(c.changed(object));
    }
    EXPECT_EQ(announced.count(), 5) << "each swap announces";
    EXPECT_EQ(counter.rendered, c.renders) << "undo and redo leave the render to the undo manager";
  }
  static_cast<xSceneEventSource&>(*runtime.state).RemoveListener(&counter);
}

TEST(VisualObjectUndo, AVisibilityRecordWithTheCurrentValueStillAnnounces) {
  vltest::App();
  CADRuntimeFixture runtime;
  PlainObject object("tooth", 1, 4);
  QSignalSpy announced(runtime.document->GetObservable(), &xObservable::NotifyObjectPropertyChanged);
  xVisualObjectVisibleUndo record(&object, true);
  ASSERT_EQ(announced.count(), 1);
  EXPECT_EQ(announced.at(0).at(0).value<TVisualObjectProperty>(), kPropertyVisible);
  record.Undo();
  EXPECT_TRUE(object.IsVisible());
}

// An object's records go with it: a group of its records alone goes whole, a group shared with
// another object keeps the other's record, and undo afterwards touches only what still lives.
TEST(VisualObjectUndo, AnObjectTakesItsRecordsWithIt) {
  vltest::App();
  CADRuntimeFixture runtime;
  xUndoManager& undo = *runtime.undo;
  PlainObject kept("kept", 1, 1);
  auto gone = std::make_unique<PlainObject>("gone", 1, 2);
  undo.AddUndoGroup(gone.get(), new xVisualObjectColorUndo(gone.get(), {0.f, 1.f, 0.f, 1.f}), "Colour", 2);
  undo.BeginGroup("Both", 2);
  undo.AddUndo(&kept, new xVisualObjectLockedUndo(&kept, true));
  undo.AddUndo(gone.get(), new xVisualObjectLockedUndo(gone.get(), true));
  undo.EndGroup();
  ASSERT_EQ(undo.GetGroupCount(), 2);

  gone.reset();
  ASSERT_EQ(undo.GetGroupCount(), 1);
  EXPECT_EQ(undo.GetCursor(), 1);
  EXPECT_EQ(undo.GetUndoText(), "Both");
  EXPECT_TRUE(undo.Undo());
  EXPECT_FALSE(kept.IsLocked());
  EXPECT_FALSE(undo.CanUndo());
}
