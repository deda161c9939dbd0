// The 3D view's object commands on the document state: each acts on the target object through
// one undo group, clears the target, and a second call finds nothing to do.  The dialogs and the
// question box answer through their test doors.
#include "CADRuntimeFixture.h"
#include "DocumentTestObjects.h"
#include "TestSupport.h"
#include "xObjectDialogs.h"
#include "xObservable.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

namespace {

struct DialogAnswers {
  DialogAnswers() {
    previous = SetObjectDialogs({[this](QWidget*, const QString& name, QString& entered) {
                                   shownName = name;
                                   entered = name_;
                                   return accept;
                                 },
                                 [this](QWidget*, const QColor& initial, QColor& chosen) {
                                   shownColor = initial;
                                   chosen = color_;
                                   return accept;
                                 }});
  }
  ~DialogAnswers() { SetObjectDialogs(previous); }
  bool accept = true;
  QString name_;
  QColor color_;
  QString shownName;
  QColor shownColor;
  xObjectDialogs previous;
};

// A document with two objects: the mesh at list index 0 and the volume at index 1. Targets in
// these tests are list indices, not object ids; the ids drawn here are 1 and 2.
struct DocumentStateCommands : ::testing::Test {
  DocumentStateCommands() {
    vltest::App();
    mesh = std::make_shared<CopyableObject>("mesh", 0, doc.NextObjectId());
    volume = std::make_shared<PlainObject>("volume", 60, doc.NextObjectId());
    doc.GetObjects() = {mesh, volume};
  }
  // Gives an empty string while there are no groups, so that a comparison fails plainly instead of
  // asking for group -1.
  std::string LastGroup() const {
    const int n = runtime.undo->GetGroupCount();
    return n ? runtime.undo->GetGroup(n - 1)->GetName() : std::string();
  }

  // Must stay the first member: doc and state are references into it, and it has to outlive the
  // objects and dialogs declared below.
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  xDocumentState& state = *runtime.state;
  std::shared_ptr<CopyableObject> mesh;
  std::shared_ptr<PlainObject> volume;
  vltest::MessageRecorder boxes{QMessageBox::Yes};
  DialogAnswers dialogs;
};

// Runs every command on the mesh and undoes it at the end of the round, so each case starts from
// the mesh's initial state.
TEST_F(DocumentStateCommands, TogglesRecordOneGroupEachAndUndo) {
  struct Case {
    const char* group;
    std::function<void(xDocumentState&)> slot;
    std::function<std::string(const xVisualObject&)> value;
    std::string before, after;
  };
  // Turns flags into text so that they share one table with the representation, which is compared
  // as its enum number.
  const auto flag = [](bool on) { return std::string(on ? "on" : "off"); };
  const std::vector<Case> cases = {
      {"Locked", &xDocumentState::OnToggleLocked, [&](const xVisualObject& o) { return flag(o.IsLocked()); }, "off",
       "on"},
      {"Visible", &xDocumentState::OnToggleVisibility, [&](const xVisualObject& o) { return flag(o.IsVisible()); },
       "on", "off"},
      {"Contact", &xDocumentState::OnToggleContact,
       [&](const xVisualObject& o) { return flag(o.GetComputeContacts()); }, "off", "on"},
      {"Representation", [](xDocumentState& s) { s.OnSetRepresentation(kRepresentationEdges); },
       [](const xVisualObject& o) { return std::to_string(int(o.GetRepresentation())); }, "0", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // A new spy per case, made before the command runs, counts that case's signals alone.
    QSignalSpy changed(doc.GetObservable(), &xObservable::NotifyObjectPropertyChanged);
    state.SetTarget(0);
    c.slot(state);
    EXPECT_EQ(state.GetTarget(), -1);
    EXPECT_EQ(c.value(*mesh), c.after);
    EXPECT_EQ(LastGroup(), c.group);
    ASSERT_EQ(changed.count(), 1);
    // Argument 0 is the property and argument 1 the object that changed.
    EXPECT_EQ(changed[0][1].value<xObject*>(), mesh.get());
    const int groups = runtime.undo->GetGroupCount();
    // The first call cleared the target. Were it still 0, this call would act on the mesh again
    // and record another group.
    c.slot(state);
    EXPECT_EQ(runtime.undo->GetGroupCount(), groups) << "no target the second time";
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_EQ(c.value(*mesh), c.before);
  }
}

TEST_F(DocumentStateCommands, TransparencyTogglesBetweenOpaqueAndHalf) {
  // Only the fully opaque 1.0 goes to 0.5; 0.3 and 0.5 both go to 1.0. Undoing the first case must
  // give 0.3 again, so the old value has to be kept, not worked out by toggling back.
  const std::vector<std::pair<double, double>> cases = {{0.3, 1.0}, {1.0, 0.5}, {0.5, 1.0}};
  for (const auto& [from, to] : cases) {
    mesh->SetOpacity(from);
    state.SetTarget(0);
    state.OnToggleTransparency();
    EXPECT_DOUBLE_EQ(mesh->GetOpacity(), to) << from;
    EXPECT_EQ(LastGroup(), "Transparency");
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_DOUBLE_EQ(mesh->GetOpacity(), from);
  }
}

TEST_F(DocumentStateCommands, ContactOnlyForMeshesAndBadTargetsClearQuietly) {
  state.SetTarget(1);
  state.OnToggleContact();
  EXPECT_EQ(state.GetTarget(), -1);
  EXPECT_FALSE(volume->GetComputeContacts());
  // With two objects, 2 is one past the end, and -5 is a negative index other than the cleared
  // value -1.
  for (int target : {2, -5}) {
    state.SetTarget(target);
    state.OnToggleLocked();
    EXPECT_EQ(state.GetTarget(), -1);
  }
  // Covers all three calls above: a refused command leaves no empty group behind.
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0);
}

TEST_F(DocumentStateCommands, RemoveAsksFirst) {
  state.SetTarget(2);
  state.OnRemove();
  EXPECT_TRUE(boxes.Messages().empty()) << "no question about an object that is not there";
  EXPECT_EQ(state.GetTarget(), -1);

  boxes.SetAnswer(QMessageBox::No);
  state.SetTarget(0);
  state.OnRemove();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  const vl::MessageRequest& box = boxes.Messages()[0];
  EXPECT_EQ(box.kind, vl::MessageKind::Question);
  EXPECT_EQ(box.title, "Delete");
  EXPECT_EQ(box.text, "Do you want to delete the selected object?");
  EXPECT_EQ(box.buttons, int(QMessageBox::Yes | QMessageBox::No));
  EXPECT_EQ(doc.GetObjects().size(), 2u);
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0);
  EXPECT_EQ(state.GetTarget(), 0) << "a refusal keeps the target";

  boxes.SetAnswer(QMessageBox::Yes);
  // Sets no target on purpose: it works on index 0, which the refusal left in place.
  state.OnRemove();
  EXPECT_EQ(doc.GetObjects().size(), 1u);
  EXPECT_EQ(LastGroup(), "Remove Object");
  EXPECT_EQ(state.GetTarget(), -1);
  ASSERT_TRUE(runtime.undo->Undo());
  // Compares the shared pointers, so undo must bring back the same object, not a copy, and at its
  // old place before the volume.
  EXPECT_EQ(doc.GetObjects().front(), mesh);
}

TEST_F(DocumentStateCommands, RenameTakesAnyNonEmptyAnswer) {
  struct Case {
    bool accept;
    QString answer;
    QString name;
    int groups;
  };
  // The group counts add up over the cases, as nothing is undone in between. An empty or cancelled
  // answer adds none, while accepting the unchanged "mesh" still records a group, so "crown"
  // brings the count to 2.
  const std::vector<Case> cases = {
      {true, "", "mesh", 0}, {false, "other", "mesh", 0}, {true, "mesh", "mesh", 1}, {true, "crown", "crown", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    dialogs.accept = c.accept;
    dialogs.name_ = c.answer;
    state.SetTarget(0);
    state.OnRename();
    // The dialog is shown the name from before the rename, which in the last case is still "mesh".
    EXPECT_EQ(dialogs.shownName, c.name == "crown" ? "mesh" : c.name);
    EXPECT_EQ(mesh->GetName(), c.name);
    EXPECT_EQ(runtime.undo->GetGroupCount(), c.groups);
    EXPECT_EQ(state.GetTarget(), -1);
  }
  EXPECT_EQ(LastGroup(), "Rename");
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(mesh->GetName(), "mesh");
}

TEST_F(DocumentStateCommands, ColourOpensOnTheObjectsOwn) {
  mesh->SetColor({{1.0f, 0.5f, 0.0f, 0.25f}});
  dialogs.accept = false;
  state.SetTarget(0);
  state.OnChangeColor();
  // 0.5 * 255 = 127.5 is cut to 127, not rounded, and the object's alpha of 0.25 is shown as 255.
  EXPECT_EQ(dialogs.shownColor, QColor(255, 127, 0, 255));
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0) << "cancelled";

  dialogs.accept = true;
  // 51 / 255 gives the 0.2 expected for green; the alpha of 10 must not reach the object.
  dialogs.color_ = QColor(0, 51, 255, 10);
  state.SetTarget(0);
  state.OnChangeColor();
  const std::array<float, 4> color = mesh->GetColor();
  EXPECT_FLOAT_EQ(color[0], 0.0f);
  EXPECT_FLOAT_EQ(color[1], 0.2f);
  EXPECT_FLOAT_EQ(color[2], 1.0f);
  EXPECT_FLOAT_EQ(color[3], 1.0f) << "always opaque";
  EXPECT_EQ(LastGroup(), "Color");
  ASSERT_TRUE(runtime.undo->Undo());
  // The dialog never showed this alpha, so undo has to restore all four stored components.
  EXPECT_FLOAT_EQ(mesh->GetColor()[3], 0.25f);
}

TEST_F(DocumentStateCommands, DuplicateCopiesTheTarget) {
  state.SetTarget(0);
  state.OnDuplicate();
  ASSERT_EQ(doc.GetObjects().size(), 3u);
  EXPECT_EQ(doc.GetObjects()[2]->GetName(), "mesh");
  // The copy is appended at index 2 and becomes the whole selection.
  EXPECT_EQ(doc.GetSelection(), xDocument::ObjectSelection{doc.GetObjects()[2].get()});
  EXPECT_EQ(LastGroup(), "Duplicate Object");
  // Index 1 is still the volume, because the copy went to the end of the list.
  state.SetTarget(1);
  state.OnDuplicate();
  EXPECT_EQ(doc.GetObjects().size(), 3u) << "a volume is not copied";
  EXPECT_EQ(state.GetTarget(), -1);
}

}  // namespace
