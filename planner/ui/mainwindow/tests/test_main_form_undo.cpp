// The main window's undo brackets: the list of ten steps, Undo and Redo with their buttons, the
// failures they report, the steps of destroyed objects and the stack of hidden objects.
#include "../../tests/PlannerHost.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TRenderWindow.h"
#include "TUndoObject.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

// An undo object holding one number, snapshotted like the planning objects do.
class Counter : public TUndoObject {
 public:
  int value = 0;
  int SaveUndoState(int objectCreated) override {
    TUndoObject::SaveUndoState(objectCreated);
    values[static_cast<size_t>(undoIndex)] = value;
    return undoIndex;
  }
  int RestoreUndoState(int index) override {
    value = values[static_cast<size_t>(index)];
    return 1;
  }

 private:
  std::array<int, kUndoRingSize> values{};
};

// The planner window on a small volume, with undo and redo buttons (the form's own once it has
// them).
class UndoWindow {
 public:
  UndoWindow() {
    vltest::App();
    host_ = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    created_ = host_->Create() == 1 && frmmainform;
    if (!created_) return;
    for (const char* name : {"undoBtn", "redoBtn"}) {
      if (!frmmainform->findChild<QAbstractButton*>(name)) {
        auto* button = new QToolButton(frmmainform);
        button->setObjectName(name);
      }
    }
    frmmainform->UpdateUndoInformation(nullptr);
  }
  ~UndoWindow() { delete frmmainform; }
  UndoWindow(const UndoWindow&) = delete;
  UndoWindow& operator=(const UndoWindow&) = delete;

  bool Ready() const { return created_; }
  TfrmMainForm& Form() const { return *frmmainform; }
  QAbstractButton* Button(const char* name) const {
    return frmmainform->findChild<QAbstractButton*>(name);
  }
  // One closed bracket: the counter takes the value.
  void Edit(Counter& counter, int value, const QString& text) const {
    const int index = frmmainform->StartUndoOperation(&counter, text, 0);
    counter.value = value;
    EXPECT_EQ(frmmainform->EndUndoOperation(index, 0), 1);
  }

 private:
  std::unique_ptr<vltest::PlannerHost> host_;
  bool created_ = false;
};

bool Shows(const vltest::MessageRecorder& boxes, const QString& text) {
  for (const vl::MessageRequest& message : boxes.Messages())
    if (message.text.contains(text)) return true;
  return false;
}

}  // namespace

TEST(MainFormUndo, EmptyListDisablesBothButtons) {
  UndoWindow window;
  ASSERT_TRUE(window.Ready());
  EXPECT_EQ(window.Form().UndoIndex(), -1);
  EXPECT_FALSE(window.Button("undoBtn")->isEnabled());
  EXPECT_FALSE(window.Button("redoBtn")->isEnabled());
  EXPECT_EQ(window.Button("undoBtn")->toolTip(), "Nothing to Undo");
  EXPECT_EQ(window.Button("redoBtn")->toolTip(), "Nothing to Redo");
  // Undo and Redo on nothing change nothing and report nothing.
  vltest::MessageRecorder boxes;
  EXPECT_EQ(window.Form().Undo(), 0);
  window.Form().Redo();
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST(MainFormUndo, UndoAndRedoWalkTheStepsAndNameThemInTheToolTips) {
  UndoWindow window;
  ASSERT_TRUE(window.Ready());
  TfrmMainForm& form = window.Form();
  Counter a, b;
  window.Edit(a, 1, "Move Object");
  window.Edit(b, 5, "Add CPR Point");
  window.Edit(a, 2, "Rotate Object");
  EXPECT_EQ(window.Button("undoBtn")->toolTip(), "Undo Rotate Object");
  EXPECT_TRUE(window.Button("undoBtn")->isEnabled());
  EXPECT_FALSE(window.Button("redoBtn")->isEnabled());

  EXPECT_EQ(form.Undo(), 1);
  EXPECT_EQ(a.value, 1);
  EXPECT_EQ(window.Button("undoBtn")->toolTip(), "Undo Add CPR Point");
  EXPECT_EQ(window.Button("redoBtn")->toolTip(), "Redo Rotate Object");
  EXPECT_EQ(form.Undo(), 1);
  EXPECT_EQ(b.value, 0);
  EXPECT_EQ(form.Undo(), 0);  // the oldest step undone: nothing older remains
  EXPECT_EQ(a.value, 0);
  EXPECT_FALSE(window.Button("undoBtn")->isEnabled());

  form.Redo();
  form.Redo();
  form.Redo();
  form.Redo();  // beyond the newest: nothing
  EXPECT_EQ(a.value, 2);
  EXPECT_EQ(b.value, 5);
  EXPECT_EQ(form.UndoIndex(), 2);
}

// The mended fault: two snapshots a step from a ring that held only ten made Undo restore
// slots overwritten by later steps once one object had more than five steps.
TEST(MainFormUndo, TenStepsOfOneObjectUndoAndRedoExactly) {
  UndoWindow window;
  ASSERT_TRUE(window.Ready());
  TfrmMainForm& form = window.Form();
  Counter counter;
  for (int v = 1; v <= 12; ++v) window.Edit(counter, v * 10, "Step " + QString::number(v));
  ASSERT_EQ(form.UndoCount(), TfrmMainForm::kUndoListLimit);
  vltest::MessageRecorder boxes;
  std::vector<int> seen;
  while (form.UndoIndex() >= 0) {
    const int before = form.UndoIndex();
    form.Undo();
    ASSERT_LT(form.UndoIndex(), before);
    seen.push_back(counter.value);
  }
  EXPECT_EQ(seen, (std::vector<int>{110, 100, 90, 80, 70, 60, 50, 40, 30, 20}));
  for (int i = 0; i < TfrmMainForm::kUndoListLimit; ++i) form.Redo();
  EXPECT_EQ(counter.value, 120);
  EXPECT_TRUE(boxes.Messages().empty());
}

// A snapshot slot saved into again outside the list (an object saving on its own) is never
// restored: Undo stops at that step with a message and changes nothing.
TEST(MainFormUndo, AReusedSnapshotSlotIsNeverRestored) {
  UndoWindow window;
  ASSERT_TRUE(window.Ready());
  TfrmMainForm& form = window.Form();
  Counter counter;
  window.Edit(counter, 7, "Edit");
  for (int i = 0; i < TUndoObject::kUndoRingSize; ++i) counter.SaveUndoState(0);
  counter.value = 9;
  vltest::MessageRecorder boxes;
  EXPECT_EQ(form.Undo(), 1);  // undoIndex unchanged: the step is still there
  EXPECT_EQ(form.UndoIndex(), 0);
  EXPECT_EQ(counter.value, 9);
  EXPECT_TRUE(Shows(boxes, "Wrong Undo index!"));
}

struct BracketCase {
  const char* name;
  // Runs on the window with three closed steps of `counter` (values 1, 2, 3); returns what the
  // case checks.
  std::function<void(TfrmMainForm&, Counter&, vltest::MessageRecorder&)> run;
};

TEST(MainFormUndo, BracketEdgeCases) {
  const std::vector<BracketCase> cases = {
      {"eleven brackets keep ten, the oldest dropped",
       [](TfrmMainForm& form, Counter& counter, vltest::MessageRecorder&) {
         for (int v = 4; v <= 11; ++v) {
           const int index = form.StartUndoOperation(&counter, "Step " + QString::number(v), 0);
           counter.value = v;
           form.EndUndoOperation(index, 0);
         }
         EXPECT_EQ(form.UndoCount(), 10);
         EXPECT_EQ(form.UndoIndex(), 9);
         EXPECT_EQ(form.UndoText(0), "Step 2");
       }},
      {"a bracket after two undos drops the undone steps",
       [](TfrmMainForm& form, Counter& counter, vltest::MessageRecorder&) {
         form.Undo();
         form.Undo();
         const int index = form.StartUndoOperation(&counter, "New", 0);
         EXPECT_EQ(index, 1);
         EXPECT_EQ(form.UndoCount(), 2);
         EXPECT_EQ(form.UndoText(1), "New");
         EXPECT_EQ(form.EndUndoOperation(index, 0), 1);
       }},
      {"ending a bracket twice changes nothing the second time",
       [](TfrmMainForm& form, Counter& counter, vltest::MessageRecorder& boxes) {
         const int index = form.StartUndoOperation(&counter, "Twice", 0);
         counter.value = 40;
         EXPECT_EQ(form.EndUndoOperation(index, 0), 1);
         counter.value = 50;
         EXPECT_EQ(form.EndUndoOperation(index, 0), 0);
         EXPECT_TRUE(boxes.Messages().empty());  // only logged
         form.Undo();
         form.Redo();
         EXPECT_EQ(counter.value, 40);
       }},
      {"ending index -1 or the list size is refused",
       [](TfrmMainForm& form, Counter&, vltest::MessageRecorder& boxes) {
         for (int bad : {-1, 3, 1000}) {
           boxes.Clear();
           EXPECT_EQ(form.EndUndoOperation(bad, 1), 0) << bad;
           EXPECT_TRUE(Shows(boxes, "Wrong EndUndoOperation index!")) << bad;
         }
         EXPECT_EQ(form.UndoCount(), 3);
         EXPECT_EQ(form.UndoIndex(), 2);
       }},
      {"a step without a snapshot blocks Undo there",
       [](TfrmMainForm& form, Counter& counter, vltest::MessageRecorder& boxes) {
         TUndoObject plain;
         form.EndUndoOperation(form.StartUndoOperation(&plain, "Plain", 0), 0);
         EXPECT_EQ(form.Undo(), 1);
         EXPECT_EQ(form.UndoIndex(), 3);
         EXPECT_TRUE(Shows(boxes, "Wrong Undo index!"));
         EXPECT_EQ(counter.value, 3);
       }},
      {"a bracket never closed cannot be redone",
       [](TfrmMainForm& form, Counter& counter, vltest::MessageRecorder& boxes) {
         form.StartUndoOperation(&counter, "Open", 0);
         counter.value = 4;
         form.Undo();
         EXPECT_EQ(counter.value, 3);
         form.Redo();
         EXPECT_TRUE(Shows(boxes, "Wrong Redo index!"));
         EXPECT_EQ(form.UndoIndex(), 2);
       }},
      {"a destroyed object takes its steps along",
       [](TfrmMainForm& form, Counter& counter, vltest::MessageRecorder&) {
         auto other = std::make_unique<Counter>();
         form.EndUndoOperation(form.StartUndoOperation(other.get(), "Other 1", 0), 0);
         form.EndUndoOperation(form.StartUndoOperation(&counter, "Mine", 0), 0);
         form.EndUndoOperation(form.StartUndoOperation(other.get(), "Other 2", 0), 0);
         form.Undo();
         form.Undo();  // undoIndex 3: "Other 1" is the step Undo reverts
         form.HideObject(other.get(), "Hide Object", 1);
         other.reset();
         EXPECT_EQ(form.UndoCount(), 4);
         EXPECT_EQ(form.UndoIndex(), 2);  // one step at or before it went
         EXPECT_EQ(form.UndoText(3), "Mine");
         EXPECT_EQ(form.HiddenObjectCount(), 0);
         form.Redo();
         EXPECT_EQ(form.UndoIndex(), 3);
       }},
  };
  for (const BracketCase& c : cases) {
    SCOPED_TRACE(c.name);
    UndoWindow window;
    ASSERT_TRUE(window.Ready());
    Counter counter;
    for (int v = 1; v <= 3; ++v) window.Edit(counter, v, "Step " + QString::number(v));
    vltest::MessageRecorder boxes;
    c.run(window.Form(), counter, boxes);
  }
}

TEST(MainFormUndo, HiddenVolumeComesBackOnceAsAStep) {
  UndoWindow window;
  ASSERT_TRUE(window.Ready());
  TfrmMainForm& form = window.Form();
  TRenderWindow* view = form.GetRenderWindow();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsVolumeVisible());
  // Hidden in its own step, as the 3D view does.
  form.EndUndoOperation(form.StartUndoOperation(view, "Hide DICOM Image", 0), 0);
  view->SetVolumeVisible(0);
  form.HideObject(view, "Hide DICOM Image", 0);
  form.HideObject(view, "Hide DICOM Image", 0);

  EXPECT_EQ(form.ShowLastHiddenObject(), 1);
  EXPECT_TRUE(view->IsVolumeVisible());
  EXPECT_EQ(form.UndoText(form.UndoIndex()), "Show DICOM Image");
  // The volume already shows: the second entry goes without a step.
  const int steps = form.UndoCount();
  EXPECT_EQ(form.ShowLastHiddenObject(), 0);
  EXPECT_EQ(form.HiddenObjectCount(), 0);
  EXPECT_EQ(form.UndoCount(), steps);
  EXPECT_EQ(form.ShowLastHiddenObject(), 0);
  // The shown volume is a step like any other.
  form.Undo();
  EXPECT_FALSE(view->IsVolumeVisible());
}

// Hidden parts of an implant come back as "Show Object" steps, most recently hidden first; the
// buttons of the form run Undo and Redo.
TEST(MainFormUndo, HiddenImplantPartsComeBackAsStepsTheButtonsUndo) {
  UndoWindow window;
  ASSERT_TRUE(window.Ready());
  TfrmMainForm& form = window.Form();
  const double centre[3] = {20, 20, 12};
  TImplant* implant = form.GetItem3DCollection()->AddImplantAtPoint(centre, nullptr);
  ASSERT_NE(implant, nullptr);
  ASSERT_EQ(implant->IsVisible(), 1);
  ASSERT_EQ(implant->IsCenterlineVisible(), 1);

  struct Hide {
    int part;
    std::function<int()> shown;
    std::function<void()> hide;
  };
  const std::vector<Hide> hides = {
      {TImplant::kPickBody, [&] { return implant->IsVisible(); }, [&] { implant->SetVisible(0); }},
      {TImplant::kPickCenterline, [&] { return implant->IsCenterlineVisible(); },
       [&] { implant->SetCenterlineVisible(0); }},
  };
  for (const Hide& h : hides) {
    const int step = form.StartUndoOperation(implant, "Hide Object", 0);
    h.hide();
    form.EndUndoOperation(step, 0);
    form.HideObject(implant, "Hide Object", h.part);
  }
  for (auto it = hides.rbegin(); it != hides.rend(); ++it) {
    SCOPED_TRACE(it->part);
    EXPECT_EQ(it->shown(), 0);
    EXPECT_EQ(form.ShowLastHiddenObject(), 1);
    EXPECT_EQ(it->shown(), 1);
    EXPECT_EQ(form.UndoText(form.UndoIndex()), "Show Object");
  }
  EXPECT_EQ(form.ShowLastHiddenObject(), 0);

  // The undo button takes back the last "Show Object" (the implant, hidden first, hides again),
  // the redo button shows it again.
  window.Button("undoBtn")->click();
  EXPECT_EQ(implant->IsVisible(), 0);
  EXPECT_EQ(implant->IsCenterlineVisible(), 1);
  EXPECT_EQ(window.Button("redoBtn")->toolTip(), "Redo Show Object");
  window.Button("redoBtn")->click();
  EXPECT_EQ(implant->IsVisible(), 1);

  // An unknown hide text or part: the entry goes, nothing is shown; an unknown part still
  // records its step.
  form.HideObject(implant, "Hide Something", 1);
  EXPECT_EQ(form.ShowLastHiddenObject(), 0);
  const int steps = form.UndoCount();
  form.HideObject(implant, "Hide Object", 9);
  EXPECT_EQ(form.ShowLastHiddenObject(), 1);
  EXPECT_EQ(form.UndoCount(), steps + 1);
  EXPECT_EQ(form.HiddenObjectCount(), 0);
}
