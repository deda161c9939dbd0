// The undo history: group count and cost trims, the redo tail, the active tool's limit, owner
// removal keeping the cursor's place, and the document's records (lists and selections).
#include "CADRuntimeFixture.h"
#include "IxToolFactory.h"
#include "DocumentTestObjects.h"
#include "xDocumentUndo.h"
#include "xReconstruction.h"
#include "xUndoData.h"
#include "xUndoStack.h"
#include "xVisualObject.h"
#include "xWidget.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "xObservable.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A record that logs its calls and reports a chosen cost.
struct Record : xUndoData {
  Record(std::vector<std::string>* log, std::string name, int cost = 10) : log(log), name(std::move(name)), cost(cost) {}
  ~Record() override {
    if (log) log->push_back("~" + name);
  }
  void Undo() override { log->push_back("undo " + name); }
  void Redo() override { log->push_back("redo " + name); }
  int GetCost() const override { return cost; }
  std::vector<std::string>* log;
  std::string name;
  int cost;
};

struct Owner : xUndo {};

// Like a tool's first record: it marks its group and moves nothing.
struct ToolMarkRecord : xUndoData {
  void Undo() override {}
  void Redo() override {}
  bool ChangesDocument() const override { return false; }
};

std::vector<std::string> Names(const xUndoManager& undo) {
  std::vector<std::string> names;
  for (int i = 0; i < undo.GetGroupCount(); ++i) names.push_back(undo.GetGroup(i)->GetName());
  return names;
}

void AddGroups(xUndoManager& undo, xUndo* owner, std::vector<std::string>* log, int first, int count, int cost = 10) {
  for (int i = first; i < first + count; ++i)
    undo.AddUndoGroup(owner, new Record(log, "r" + std::to_string(i), cost), "g" + std::to_string(i), 0);
}

TEST(CADUndo, TrimsByCountAndCostAndDropsTheRedoTail) {
  std::vector<std::string> log;  // outlives the history, whose records write to it
  CADRuntimeFixture runtime;
  xUndoManager& undo = *runtime.undo;
  Owner owner;

  EXPECT_FALSE(undo.Undo()) << "nothing to undo";
  EXPECT_FALSE(undo.Redo());
  EXPECT_EQ(undo.GetUndoText(), "");
  EXPECT_EQ(undo.GetRedoText(), "");
  QSignalSpy added(runtime.document->GetObservable(), &xObservable::NotifyAddUndo);
  undo.EndGroup();
  EXPECT_EQ(added.count(), 0) << "EndGroup without an open group fires nothing";

  AddGroups(undo, &owner, &log, 1, 11);
  undo.BeginGroup("g12", 0);
  EXPECT_EQ(undo.GetGroupCount(), 12) << "eleven old groups and the open one";
  EXPECT_EQ(Names(undo).front(), "g1");
  undo.EndGroup();
  undo.BeginGroup("g13", 0);
  undo.EndGroup();
  EXPECT_EQ(undo.GetGroupCount(), 12);
  EXPECT_EQ(Names(undo).front(), "g2") << "the thirteenth drops the oldest";
  EXPECT_EQ(added.count(), 13);

  // Undo twice, then a new group: the two undone groups are gone for good.
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(undo.GetRedoText(), "g12");
  undo.AddUndoGroup(&owner, new Record(&log, "new"), "new", 0);
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(Names(undo).back(), "new");
  EXPECT_EQ(undo.GetUndoText(), "new");

  // Cost: the oldest groups go while the total exceeds the budget, two always stay.
  undo.Clear();
  undo.SetMemoryBudget(100);
  AddGroups(undo, &owner, &log, 1, 5, 30);
  EXPECT_EQ(undo.GetGroupCount(), 4) << "the fifth group's opening saw 4 x 30 > 100";
  AddGroups(undo, &owner, &log, 10, 3, 500);
  undo.BeginGroup("last", 0);
  EXPECT_EQ(Names(undo), (std::vector<std::string>{"g11", "g12", "last"}))
      << "two kept even when they alone exceed the budget";
  // While a group is open, undo and redo refuse and change nothing.
  undo.AddUndo(&owner, new Record(&log, "half"));
  const int cursor = undo.GetCursor();
  EXPECT_FALSE(undo.Undo());
  EXPECT_FALSE(undo.Redo());
  EXPECT_FALSE(undo.ReopenLastGroup());
  EXPECT_EQ(undo.GetCursor(), cursor);
  EXPECT_TRUE(undo.IsGroupOpen());
  undo.DiscardOpenGroup();
  EXPECT_EQ(undo.GetGroupCount(), 2);
  EXPECT_FALSE(undo.IsGroupOpen());
}

// The change count the save question reads: what moves the document counts, the history's own
// upkeep (an empty group, trimming, removing an owner's records, clearing, a tool's mark) does not.
TEST(CADUndo, ChangeCountFollowsTheDocumentNotTheHistorysUpkeep) {
  std::vector<std::string> log;
  CADRuntimeFixture runtime;
  xUndoManager& undo = *runtime.undo;
  Owner owner, other;
  const struct {
    const char* name;
    std::function<void()> step;
    unsigned long long count;  // afterwards
  } steps[] = {
      {"an empty group", [&] { undo.BeginGroup("empty", 0), undo.EndGroup(); }, 0},
      {"twelve groups with records", [&] { AddGroups(undo, &owner, &log, 1, 12); }, 12},
      {"undo", [&] { ASSERT_TRUE(undo.Undo()); }, 13},
      {"redo", [&] { ASSERT_TRUE(undo.Redo()); }, 14},
      {"another owner's records removed", [&] { undo.RemoveUndoOf(&other); }, 14},
      {"the owner's records removed", [&] { undo.RemoveUndoOf(&owner); }, 14},
      {"cleared", [&] { undo.Clear(); }, 14},
      {"a group that only marks a tool", [&] { undo.AddUndoGroup(&owner, new ToolMarkRecord, "Widget", 0); }, 14},
      {"its undo", [&] { ASSERT_TRUE(undo.Undo()); }, 14},
      {"its redo", [&] { ASSERT_TRUE(undo.Redo()); }, 14},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.step();
    EXPECT_EQ(undo.GetChangeCount(), s.count);
  }
}

TEST(CADUndo, ActiveToolLimitsUndoAndKeepsItsFirstGroup) {
  std::vector<std::string> log;  // outlives the history, whose records write to it
  CADRuntimeFixture runtime;
  xUndoManager& undo = *runtime.undo;
  Owner other;
  AddGroups(undo, &other, &log, 1, 2);

  // A tool that keeps no record anywhere: no undo while it is active.
  struct QuietTool : xWidget {
    QuietTool() : xWidget(false) {}
  };
  struct Factory : IxToolFactory {
    bool BuildTool(int id, xObject*, std::unique_ptr<xWidget>& widget) override {
      if (id == 1) widget = std::make_unique<QuietTool>();
      if (id == 2) widget = std::make_unique<xWidget>(true);
      return true;
    }
  };
  runtime.mode->SetToolFactory(std::make_unique<Factory>());
  ASSERT_TRUE(runtime.mode->SetTool(1));
  EXPECT_FALSE(undo.CanUndo());

  // A tool with its own first group: that group cannot be undone, one later group can.
  ASSERT_TRUE(runtime.mode->SetTool(2));
  xWidget* tool = runtime.mode->GetActiveWidget();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(undo.GetUndoText(), "");
  EXPECT_FALSE(undo.CanUndo());
  undo.AddUndoGroup(tool, new Record(&log, "step"), "step", 0);
  EXPECT_TRUE(undo.CanUndo());
  EXPECT_TRUE(undo.Undo());
  EXPECT_FALSE(undo.Undo()) << "the tool's first group stays";
  EXPECT_TRUE(undo.Redo()) << "redo is not limited";

  // The count trim skips the tool's first group while the tool is active.
  undo.Clear();
  undo.AddUndoGroup(tool, new Record(&log, "first"), "first", 0);
  AddGroups(undo, &other, &log, 20, 12);
  EXPECT_EQ(Names(undo).front(), "first");

  // Ending the tool removes its records; groups it filled go.
  runtime.mode->SetTool(0);
  EXPECT_NE(Names(undo).front(), "first");
}

TEST(CADUndo, RemoveUndoOfKeepsTheCursorsPlace) {
  std::vector<std::string> log;  // outlives the history, whose records write to it
  CADRuntimeFixture runtime;
  xUndoManager& undo = *runtime.undo;
  Owner a, b;
  undo.AddUndoGroup(&a, new Record(&log, "a1"), "a1", 0);
  undo.AddUndoGroup(&b, new Record(&log, "b1"), "b1", 0);
  undo.BeginGroup("mixed", 0);
  undo.AddUndo(&a, new Record(&log, "a2"));
  undo.AddUndo(&b, new Record(&log, "b2"), true);
  undo.EndGroup();
  undo.AddUndoGroup(&b, new Record(&log, "b3"), "b3", 0);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(undo.GetCursor(), 3);

  undo.RemoveUndoOf(&b);
  EXPECT_EQ(Names(undo), (std::vector<std::string>{"a1", "mixed"}));
  EXPECT_EQ(undo.GetCursor(), 2) << "b1 before the cursor went: the cursor moved back by one";
  EXPECT_FALSE(undo.CanRedo());
  log.clear();
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"undo a2"}));

  // An owner's removal while the history itself deletes groups does nothing.
  struct Reentrant : xUndoData {
    explicit Reentrant(const xUndo* owner) : owner(owner) {}
    ~Reentrant() override { GetUndoManager()->RemoveUndoOf(owner); }
    void Undo() override {}
    void Redo() override {}
    const xUndo* owner;
  };
  undo.Clear();
  undo.AddUndoGroup(&a, new Reentrant(&b), "r", 0);
  undo.AddUndoGroup(&b, new Record(&log, "kept"), "kept", 0);
  undo.Undo();
  undo.Undo();
  undo.BeginGroup("drops the tail", 0);
  EXPECT_EQ(Names(undo), (std::vector<std::string>{"drops the tail"}));
  undo.EndGroup();
}

// An object that records what OnSelect told it.
struct Selectable : xVisualObject {
  explicit Selectable(int id) : xVisualObject(QStringLiteral("o"), 0, id) {}
  void OnSelect(bool on) override { selected = on; }
  void LeaveViews() override { ++left; }
  bool selected = false;
  int left = 0;
};

TEST(CADUndo, DocumentRecordsChangeListsAndSelections) {
  CADRuntimeFixture runtime;
  xDocument& doc = *runtime.document;
  xUndoManager& undo = *runtime.undo;
  auto first = std::make_shared<Selectable>(1);
  auto second = std::make_shared<Selectable>(2);
  QSignalSpy objects(doc.GetObservable(), &xObservable::NotifyObjectsChanged);

  undo.AddUndoGroup(&doc, new xDocumentAddVisualObjectUndo(&doc, first), "Add Object", 1);
  undo.AddUndoGroup(&doc, new xDocumentAddVisualObjectUndo(&doc, second), "Add Object", 1);
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  undo.AddUndoGroup(&doc, new xDocumentDeleteVisualObjectUndo(&doc, first), "Delete Object", 1);
  ASSERT_EQ(doc.GetObjects().size(), 1u);
  EXPECT_EQ(first->left, 1) << "a deleted object leaves the views";
  undo.Undo();
  ASSERT_EQ(doc.GetObjects().size(), 2u);
  EXPECT_EQ(doc.GetObjects()[0], first) << "back at its place";
  ASSERT_EQ(objects.count(), 4);
  EXPECT_EQ(objects.at(2).at(0).toInt(), 2);
  EXPECT_EQ(objects.at(3).at(0).toInt(), 1);
  undo.Redo();
  EXPECT_EQ(doc.GetObjects().size(), 1u);

  // A group with refresh kind 1 updates the views after undo and redo, then a view-enter event.
  struct Scene : IxSceneEvent, IxViewEnterEvent {
    void OnViewsUpdated(IxSceneEvent*) override { ++updated; }
    void OnViewsRendered(IxSceneEvent*) override { ++rendered; }
    void OnSceneChanged(IxSceneEvent*) override {}
    void OnViewEnter(IxViewEnterEvent*) override { ++entered; }
    int updated = 0, rendered = 0, entered = 0;
  } scene;
  static_cast<xSceneEventSource&>(*runtime.state).AddListener(&scene);
  static_cast<xViewEnterSource&>(*runtime.mode).AddListener(&scene);
  undo.Undo();
  undo.Redo();
  EXPECT_EQ(scene.updated, 2);
  EXPECT_EQ(scene.rendered, 0);
  EXPECT_EQ(scene.entered, 2);
  static_cast<xSceneEventSource&>(*runtime.state).RemoveListener(&scene);
  static_cast<xViewEnterSource&>(*runtime.mode).RemoveListener(&scene);

  // Selections: every exchange tells each object whether it is selected now.
  undo.Undo();
  undo.AddUndoGroup(&doc, new xDocumentSetSelectionUndo(&doc, {first.get()}, nullptr), "Selection", 0);
  undo.AddUndoGroup(&doc, new xDocumentSetSelectionUndo(&doc, {second.get()}, nullptr), "Selection", 0);
  EXPECT_FALSE(first->selected);
  EXPECT_TRUE(second->selected);
  undo.Undo();
  EXPECT_TRUE(first->selected) << "undo brings the older selection back, and its objects know it";
  EXPECT_FALSE(second->selected);
  EXPECT_EQ(doc.GetSelection(), (xDocument::ObjectSelection{first.get()}));
  undo.Redo();
  EXPECT_EQ(doc.GetSelection(), (xDocument::ObjectSelection{second.get()})) << "redo restores the newer one";
  EXPECT_TRUE(second->selected);

  // Reconstructions move between the list and the records.
  undo.AddUndoGroup(&doc, new xDocumentAddReconstructionUndo(&doc, std::make_unique<NamingReconstruction>(xObjectsGroup::Entries{}, 4)), "Add", 0);
  undo.AddUndoGroup(&doc, new xDocumentSetReconstructionsSelectionUndo(&doc, {doc.GetReconstructions()[0].get()}, nullptr),
                    "Selection", 0);
  undo.AddUndoGroup(&doc, new xDocumentDeleteReconstructionUndo(&doc, 0), "Delete", 0);
  EXPECT_TRUE(doc.GetReconstructions().empty());
  undo.Undo();
  ASSERT_EQ(doc.GetReconstructions().size(), 1u);
  EXPECT_EQ(doc.GetReconstructions()[0]->GetKind(), 4);
  undo.Undo();
  EXPECT_TRUE(doc.GetReconstructionSelection().empty());
  undo.Undo();
  EXPECT_TRUE(doc.GetReconstructions().empty());
  undo.Clear();
}

}  // namespace
