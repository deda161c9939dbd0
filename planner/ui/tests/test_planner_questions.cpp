// The planner's small questions over the dimmed main window: the nerve reset, the kind of an
// imported scan and the matching choice; and the orientation strip's button row.  Each dialog is
// answered from the modal runner the way a user would: a button, the close button or Escape.

#include "GlobalSettings.h"
#include "MessageSink.h"
#include "PlannerHost.h"
#include "TImportObjectProperties.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TModalRunner.h"
#include "TNerveDeleteDlg.h"
#include "TObjectType.h"
#include "TOrientationWidget.h"
#include "TSelectMatchingDialog.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Installs a dialog runner for the test's scope.
class Answer {
 public:
  // SetDialogRunner hands back the runner it replaces. The destructor reinstalls that one, so
  // Answers that overlap must end in reverse order of creation, as nested scopes do.
  explicit Answer(std::function<int(QDialog&)> answer) : previous_(TModalRunner::SetDialogRunner(std::move(answer))) {}
  ~Answer() { TModalRunner::SetDialogRunner(previous_); }
  // A copy would put the previous runner back a second time, possibly over one installed in
  // between.
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;

 private:
  TModalRunner::DialogRunner previous_;
};

// The ways out of a dialog: a named button, or Escape.
int Leave(QDialog& dialog, const char* button) {
  // A name that matches no button falls through: the dialog stays as it is and its current result
  // is returned, so a misspelt name looks like a dismissal.
  if (!button) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
  } else if (auto* b = dialog.findChild<QAbstractButton*>(button)) {
    b->click();
  }
  return dialog.result();
}

// Runs each question over a real, shown main window. A failed assertion in SetUp skips the test
// body but still runs TearDown, where deleting a null frmmainform does nothing.
class PlannerQuestions : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // Keeps the text and gives every request the same answer, so a message box cannot stop the
    // test to wait for a user.
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      messages << r.text;
      return 0x00000400;
    });
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    frmmainform->show();
    // The tests compare dialog positions with the window's geometry, so the window must be on
    // screen before a question opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
  }
  void TearDown() override {
    // The window goes before the sink is restored, so messages sent during its destruction still
    // reach the recorder. The host is a fixture member and outlives the window.
    delete frmmainform;
    vl::SetMessageSink(previousSink);
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vl::MessageSink previousSink;
  QStringList messages;
};

// The question names its side, only "Yes" agrees, and the two layers stand over the window only
// while it is asked.
TEST_F(PlannerQuestions, NerveResetAsksAboutItsSideAndOnlyYesAgrees) {
  const struct {
    bool right;
    const char* button;  // null: Escape
    bool agreed;
  } cases[] = {{true, "okButton", true},      {false, "okButton", true}, {true, "cancelButton", false},
               {false, "closeBtn", false},    {true, nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.right ? "right " : "left ") + (c.button ? c.button : "Escape"));
    QString question;
    QRect dialogArea;
    std::vector<QRect> layers;
    // The runner is called while the question is open, the one moment its layers can be measured.
    // It writes to the locals above by reference; being declared after them, it is uninstalled
    // before they go.
    const Answer answer([&](QDialog& dialog) {
      if (auto* label = dialog.findChild<QLabel*>("label")) question = label->text();
      dialogArea = QRect(frmmainform->mapFromGlobal(dialog.pos()), dialog.size());
      // The style sheet prefix stops before the alpha value, so layers of different darkness both
      // match. They are collected in child order, which the checks on layers[0] and layers[1] rely
      // on.
      for (QWidget* child : frmmainform->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->styleSheet().startsWith("QWidget { background-color: rgba(0,0,0"))
          layers.push_back(child->geometry());
      return Leave(dialog, c.button);
    });
    EXPECT_EQ(TNerveDeleteDlg().ShowNerveDeleteDialog(c.right), c.agreed);
    EXPECT_EQ(question, c.right ? "Do you want to cancel the right nerve?" : "Do you want to cancel the left nerve?");
    // On a 1920 x 1080 window: the dialog at (660, 340), the band over rows 340 to 739.
    const int w = frmmainform->width();
    const int h = frmmainform->height();
    // Halves round up: a height of 901 gives 450.5, then 451, so top is 251, where integer
    // division would give 250.
    const int top = qRound(h / 2.0) - 200;
    // The dialog is 650 wide but starts 300 left of the middle, so it sits 25 pixels right of
    // centre: on a 1920 wide window it spans 660 to 1309, around 985 and not 960.
    EXPECT_EQ(dialogArea, QRect(qRound(w / 2.0) - 300, top, 650, 225));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], QRect(0, 0, w, h));
    EXPECT_EQ(layers[1], QRect(0, top, w, 400));
  }
  // Both layers went with their dialogs.
  for (QWidget* child : frmmainform->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(child->isVisible() && child->styleSheet().startsWith("QWidget { background-color: rgba(0,0,0"));
}

// Reset with neither side chosen asks nothing, says what to do and keeps both canals.
TEST_F(PlannerQuestions, NerveResetWithNoSideChosenKeepsTheNerves) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TObject3D* left = items->AddObject(_NERVE, _LEFT_NERVE);
  ASSERT_NE(left, nullptr);
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui.btnLeftNerve), static_cast<QAbstractButton*>(ui.btnRightNerve)}) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity goes
    // first. The blocked signals keep the change from running whatever is connected to the
    // buttons.
    const QSignalBlocker block(b);
    b->setAutoExclusive(false);
    b->setChecked(false);
  }
  int asked = 0;
  // Agrees if a question does appear, so an unwanted one would be counted and also acted upon, not
  // hidden by a dismissal.
  const Answer answer([&](QDialog& dialog) {
    ++asked;
    return Leave(dialog, "okButton");
  });
  frmmainform->ResetNerve(false);
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("left or the right nerve")) << messages[0].toStdString();
  // Compares the pointer, so a nerve deleted and made anew at another address would fail too.
  EXPECT_EQ(items->FindItemOfKind(_NERVE, _LEFT_NERVE), left);
}

TEST_F(PlannerQuestions, TheScanKindIsAppliedFromTheListOrLeftAloneOnEscape) {
  const struct {
    int row;             // -1: untouched
    bool doubleClick;
    const char* button;  // null: Escape (unless double-clicked)
    bool applied;
    const char* kind;
  } cases[] = {{-1, false, "okButton", true, "Anatomy data for surgical guide"},
               {2, true, nullptr, true, "Soft tissue"},
               {5, false, "okButton", true, "Face Scan"},
               {3, false, nullptr, false, "unchanged"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The stored value 7 and the argument 5 differ from each other and from the 0 an applied
    // answer writes, so the checks show whether each was written or left alone.
    GlobalSettings()->setValue("ImportObjectProperties/MaintainFileRefSystem", 7);
    QRect dialogArea;
    const Answer answer([&](QDialog& dialog) {
      dialogArea = QRect(frmmainform->mapFromGlobal(dialog.pos()), dialog.size());
      auto* list = dialog.findChild<QListWidget*>("listWidget");
      if (!list) return int(QDialog::Rejected);
      if (c.row >= 0) list->setCurrentRow(c.row);
      // The signal alone must close the dialog with its answer applied; no button is pressed on
      // this path.
      if (c.doubleClick) {
        emit list->itemDoubleClicked(list->item(c.row));
        return dialog.result();
      }
      return Leave(dialog, c.button);
    });
    QString kind = "unchanged";
    int maintain = 5;
    EXPECT_EQ(TImportObjectProperties().ShowImportObjectDialog(kind, maintain), c.applied);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(maintain, c.applied ? 0 : 5);
    EXPECT_EQ(GlobalSettings()->value("ImportObjectProperties/MaintainFileRefSystem").toInt(), c.applied ? 0 : 7);
    // On a 1920 x 1080 window this is (650, 307): 960 - 310 and 540 - 233.
    EXPECT_EQ(dialogArea, QRect(qRound(frmmainform->width() / 2.0) - 310, qRound(frmmainform->height() / 2.0) - 233,
                                620, 465));
  }
}

// Scans named by their file ask nothing; others ask, and a dismissed question names "Object".
TEST_F(PlannerQuestions, ScansAreNamedByTheirFileOrByTheQuestion) {
  // The file name match is case-sensitive: "UpperJaw" is recognised, "upperjaw" leads to the
  // question. In the rows that ask nothing, the -1 plays no part.
  const struct {
    const char* file;
    int row;  // the answer: a row applied, or -1 for Escape
    const char* name;
    int code;
    bool asked;
  } cases[] = {{"/scans/Case7_UpperJaw.stl", -1, "UpperJaw", 29, false},
               {"/scans/Case7_LowerJaw.stl", -1, "LowerJaw", 29, false},
               {"/scans/Case7-Face-front.obj", -1, "Face Scan", 33, false},
               {"/scans/upperjaw.stl", -1, "Object", 33, true},
               {"/scans/model.stl", 0, "Anatomy data for surgical guide", 29, true},
               {"/scans/model.stl", 1, "Setup/Waxup", 33, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    bool asked = false;
    const Answer answer([&](QDialog& dialog) {
      asked = true;
      auto* list = dialog.findChild<QListWidget*>("listWidget");
      if (list && c.row >= 0) list->setCurrentRow(c.row);
      return Leave(dialog, c.row >= 0 ? "okButton" : nullptr);
    });
    // None of the expected codes is 0, so the call has to set the code even when the question is
    // dismissed.
    int code = 0;
    EXPECT_EQ(TLayoutManager::ScanNameFromFile(c.file, code), c.name);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(asked, c.asked);
  }
}

// Only the offered choices can be made; closing in any way answers "closed".
TEST_F(PlannerQuestions, TheMatchingChoiceOffersOnlyWhatCanBeDone) {
  // last decides whether button 1 is enabled and select does so for button 2; buttons 0 and 3 are
  // enabled in every case.
  const struct {
    bool last, select;
    int press;  // 0-3 a choice, 4 the close button, -1 Escape
    int result;
  } cases[] = {{false, false, 0, TSelectMatchingDialog::kRematch},
               {false, false, 1, TSelectMatchingDialog::kClosed},  // not offered: the click does nothing
               {false, false, 2, TSelectMatchingDialog::kClosed},
               {false, false, 3, TSelectMatchingDialog::kUseOriginalPosition},
               {true, true, 1, TSelectMatchingDialog::kUseLastMatching},
               {true, true, 2, TSelectMatchingDialog::kSelectObject},
               {true, true, 4, TSelectMatchingDialog::kClosed},
               {true, true, -1, TSelectMatchingDialog::kClosed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.last << c.select << " press " << c.press);
    std::vector<bool> enabled;
    QString title;
    const Answer answer([&](QDialog& dialog) {
      // The cast is unchecked and relies on Choose opening a TSelectMatchingDialog and no other
      // dialog first.
      auto& matching = static_cast<TSelectMatchingDialog&>(dialog);
      for (int i = 0; i < 4; ++i) enabled.push_back(matching.Button(i)->isEnabled());
      if (auto* label = dialog.findChild<QLabel*>("titleLabel")) title = label->text();
      if (c.press < 0) QTest::keyClick(&dialog, Qt::Key_Escape);
      else if (c.press < 4) QTest::mouseClick(matching.Button(c.press), Qt::LeftButton);
      else matching.CloseButton()->click();
      // After a click on a disabled button the dialog is still open here; its untouched result
      // must come out of Choose as kClosed.
      return dialog.result();
    });
    EXPECT_EQ(TSelectMatchingDialog::Choose(c.last, c.select), c.result);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(enabled, (std::vector<bool>{true, c.last, c.select, true}));
    EXPECT_EQ(title, "What do you want to do with the imported object?");
  }
}

TEST(OrientationStrip, AddWidgetAppendsOnceInOrderOnTheBlackPanel) {
  vltest::App();
  // The strip is declared before the buttons so that it is destroyed last. AddWidget makes them
  // children of its panel, and a parent destroyed first would delete these stack objects.
  TOrientationWidget strip;
  QToolButton front, back;
  strip.AddWidget(&front);
  strip.AddWidget(&back);
  // Adding front again must leave it at index 0. A plain Qt box layout would move it to the end
  // with the count still 2, so the order is checked as well.
  strip.AddWidget(&front);
  ASSERT_EQ(strip.ButtonRow()->count(), 2);
  EXPECT_EQ(strip.ButtonRow()->itemAt(0)->widget(), &front);
  EXPECT_EQ(strip.ButtonRow()->itemAt(1)->widget(), &back);
  EXPECT_EQ(front.parentWidget(), strip.InnerPanel());
  EXPECT_EQ(strip.InnerPanel()->styleSheet(), "background-color: black;");
  // A null widget is ignored and adds no empty entry to the row.
  strip.AddWidget(nullptr);
  EXPECT_EQ(strip.ButtonRow()->count(), 2);
}

}  // namespace
