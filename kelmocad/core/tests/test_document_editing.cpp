// The document's editing operations: each change lands in the undo history as one named group
// (or in the group the caller opened, or nowhere), and undo and redo give the object list and the
// selections back exactly.
#include "CADRuntimeFixture.h"
#include "DocumentTestObjects.h"
#include "xObservable.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

namespace {

// Group names in history order, so that one comparison checks the number of groups, their names
// and their sequence.
std::vector<std::string> Groups(const xUndoManager& undo) {
  std::vector<std::string> names;
  for (int i = 0; i < undo.GetGroupCount(); ++i) names.push_back(undo.GetGroup(i)->GetName());
  return names;
}

// Each test starts from objects A, B and C with A and B selected, which State() writes as
// "ABC|AB". The list and the selection are filled directly and not through the editing operations,
// so the setup adds no undo group.
struct DocumentEditing : ::testing::Test {
  DocumentEditing() {
    for (const char* name : {"A", "B", "C"}) {
      auto object = std::make_shared<CopyableObject>(name, 0, doc.NextObjectId());
      doc.GetObjects().push_back(object);
    }
    doc.GetSelection() = {Object("A"), Object("B")};
  }
  // Gives the first object of that name, or null if there is none. After a duplicate two objects
  // are called "A", and the original, being earlier in the list, is the one found.
  xVisualObject* Object(const QString& name) const {
    for (const auto& o : doc.GetObjects())
      if (o->GetName() == name) return o.get();
    return nullptr;
  }
  // The object list as names, then "|" and the selection as names.
  std::string State() const {
    // One-letter names keep the text unambiguous, and the selection is written in its own order,
    // repeats included.
    std::string s;
    for (const auto& o : doc.GetObjects()) s += o->GetName().toStdString();
    s += "|";
    for (const auto* o : doc.GetSelection()) s += o->GetName().toStdString();
    return s;
  }

  // Must stay declared before the two references: members are initialized in declaration order,
  // and both are bound to what the runtime holds.
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  xUndoManager& undo = *runtime.undo;
};

TEST_F(DocumentEditing, EachChangeIsOneGroupThatUndoesAndRedoesExactly) {
  struct Case {
    const char* what;
    // Receives the fixture so that objects are looked up when the case runs, not when the table is
    // built.
    std::function<void(DocumentEditing&)> change;
    std::string group;
    // One record for each change to the object list plus one if the selection changes: deleting
    // the selected A makes 2, deleting the unselected C makes 1.
    int records;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"add", [](DocumentEditing& t) { t.doc.AddObject(std::make_shared<PlainObject>("D", 0, 9), true); },
       "Add Object", 1, "ABCD|AB"},
      {"delete a selected object", [](DocumentEditing& t) { t.doc.DeleteObject(t.Object("A"), true); },
       "Delete Object", 2, "BC|B"},
      {"delete an unselected object", [](DocumentEditing& t) { t.doc.DeleteObject(t.Object("C"), true); },
       "Delete Object", 1, "AB|AB"},
      {"remove at a position", [](DocumentEditing& t) { EXPECT_TRUE(t.doc.RemoveObjectAt(1)); }, "Remove Object", 2,
       "AC|A"},
      {"remove several, a repeat and a stranger among them",
       [](DocumentEditing& t) {
         // It is not in the document and is skipped, as is the second A: two removals and one
         // selection change make the 3 records.
         PlainObject stranger("X", 0, 99);
         t.doc.RemoveObjects({t.Object("A"), &stranger, t.Object("C"), t.Object("A")});
       },
       "Remove Object", 3, "B|B"},
      {"duplicate", [](DocumentEditing& t) { EXPECT_EQ(t.doc.DuplicateObject(0), 4); }, "Duplicate Object", 2,
       "ABCA|A"},
      {"select", [](DocumentEditing& t) { t.doc.SetSelection({t.Object("C")}, nullptr, true); }, "Selection", 1,
       "ABC|C"},
      {"select with a repeat", [](DocumentEditing& t) { t.doc.SetSelection({t.Object("A"), t.Object("A")}, nullptr, true); },
       "Selection", 1, "ABC|AA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty history makes group 0 the group of this case.
    undo.Clear();
    const std::string before = State();
    c.change(*this);
    EXPECT_EQ(State(), c.after);
    ASSERT_EQ(Groups(undo), std::vector<std::string>{c.group});
    EXPECT_FALSE(undo.IsGroupOpen());
    EXPECT_EQ(undo.GetGroup(0)->GetRecordCount(), c.records);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(State(), c.after);
    // Undoing a second time checks that the redo left the group fit to be undone again, and
    // restores the start for the next case.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(State(), before) << "back for the next case";
  }
}

TEST_F(DocumentEditing, ChangesThatRecordNothing) {
  QSignalSpy objects(doc.GetObservable(), &xObservable::NotifyObjectsChanged);
  QSignalSpy selections(doc.GetObservable(), &xObservable::NotifySelectionChanged);

  // The selection is compared as a set here, so neither a signal nor a record results.
  doc.SetSelection({Object("B"), Object("A")}, nullptr, true);
  EXPECT_EQ(selections.count(), 0) << "the same objects in another order";

  PlainObject stranger("X", 0, 99);
  doc.RemoveObjects({&stranger, nullptr});
  doc.RemoveObjects({});
  doc.DeleteObject(&stranger, true);
  doc.DeleteObject(nullptr, true);
  // The valid positions are 0 to 2, so these two lie just outside at either end.
  EXPECT_FALSE(doc.RemoveObjectAt(-1));
  EXPECT_FALSE(doc.RemoveObjectAt(3));
  doc.AddObject(nullptr, true);
  EXPECT_EQ(objects.count(), 0);

  auto plain = std::make_shared<PlainObject>("V", 0, doc.NextObjectId());
  doc.AddObject(plain, false);
  EXPECT_EQ(State(), "ABCV|AB") << "added without undo";
  ASSERT_EQ(objects.count(), 1);
  EXPECT_EQ(objects[0][0].value<TVisualObjectEvent>(), kObjectAdded);
  EXPECT_EQ(objects[0][1].toInt(), 4);
  // Position 3 is the V just added, a PlainObject; the fixture's own objects are of the copyable
  // kind.
  EXPECT_EQ(doc.DuplicateObject(3), -1) << "an object that cannot be copied";

  // A was selected, so the selection must drop it too even when nothing is recorded.
  doc.DeleteObject(Object("A"), false);
  EXPECT_EQ(State(), "BCV|B") << "deleted and deselected without undo";
  EXPECT_EQ(undo.GetGroupCount(), 0);
}

TEST_F(DocumentEditing, ChangesJoinTheGroupTheCallerOpened) {
  undo.BeginGroup("Segment", 1);
  doc.DeleteObject(Object("C"), true);
  EXPECT_EQ(undo.GetGroup(0)->GetRecordCount(), 1) << "an unselected object: no selection record";
  doc.RemoveObjects({Object("A")});
  EXPECT_TRUE(undo.IsGroupOpen()) << "the caller's group stays open for its further records";
  doc.AddObject(std::make_shared<PlainObject>("N", 0, doc.NextObjectId()), true);
  doc.SetSelection({Object("N")}, nullptr, true);
  undo.EndGroup();
  EXPECT_EQ(Groups(undo), std::vector<std::string>{"Segment"});
  // C gives 1 record, A gives 2 as it was selected, adding N gives 1 and selecting it 1: 5 in all,
  // which the single Undo below reverses together.
  EXPECT_EQ(undo.GetGroup(0)->GetRecordCount(), 5);
  EXPECT_EQ(State(), "BN|N");
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(State(), "ABC|AB");
}

TEST_F(DocumentEditing, DeletingAReconstructionTakesItsObjectsAndUndoesAsOne) {
  // Holds no objects and must outlast the deletion of the other reconstruction, in the list and in
  // the selection.
  auto* other = doc.AddReconstruction(std::make_unique<NamingReconstruction>(xObjectsGroup::Entries{}));
  auto* crown = doc.AddReconstruction(std::make_unique<NamingReconstruction>(xObjectsGroup::Entries{
      {"Imported", {{Object("A"), 1}, {Object("B"), 1}}}, {"Created", {{Object("C"), 1}}}}));
  EXPECT_EQ(Groups(undo), (std::vector<std::string>{"Add Reconstruction", "Add Reconstruction"}));
  // Both are selected so that the deletion has to change this selection as well; the history is
  // then cleared to leave the deletion's group alone in it.
  doc.SetReconstructionSelection({crown, other}, nullptr, true);
  undo.Clear();

  doc.DeleteReconstruction(crown);
  EXPECT_EQ(Groups(undo), std::vector<std::string>{"Delete Reconstruction"});
  // The entries of crown name A, B and C, so the object list and the object selection both end up
  // empty.
  EXPECT_EQ(State(), "|");
  ASSERT_EQ(doc.GetReconstructions().size(), 1u);
  EXPECT_EQ(doc.GetReconstructionSelection(), xDocument::ReconstructionSelection{other});

  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(State(), "ABC|AB");
  ASSERT_EQ(doc.GetReconstructions().size(), 2u);
  // Undo brings back the very same reconstruction at its old position, not a copy, so pointers to
  // it held elsewhere still match.
  EXPECT_EQ(doc.GetReconstructions()[1].get(), crown);
  EXPECT_EQ(doc.GetReconstructionSelection(), (xDocument::ReconstructionSelection{crown, other}));

  NamingReconstruction stranger({});
  doc.DeleteReconstruction(&stranger);
  // The one group counted is the undone deletion, which stays in the history for a redo.
  EXPECT_EQ(undo.GetGroupCount(), 1) << "a reconstruction not in the document changes nothing";
}

}  // namespace
