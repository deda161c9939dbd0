// The shared helpers of the planner's toolbars and dialogs: menu actions, the OK/Cancel question
// on the chooser dialog, number texts, the override cursor, progress steps and the trace.

#include "ChooserDialog.h"
#include "ConfirmDialog.h"
#include "KitTestSupport.h"
#include "MenuActions.h"
#include "MenuTextChecks.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "UiHelpers.h"
#include "VLImportExporForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Two actions carry the value 2, so the test also settles a duplicate: the first one added is the
// one checked. An action gets checkable by being given the group; without one it stays a plain
// entry.
TEST(PlannerUiHelpers, MenuActionsCarryTheirDataAndCheckByIt) {
  vltest::App();
  QMenu menu;
  QActionGroup group(&menu);
  QAction* plain = AddMenuAction(&menu, QIcon(), "Plain", 7);
  QAction* a = AddMenuAction(&menu, QIcon(), "A", 1, &group);
  QAction* b = AddMenuAction(&menu, QIcon(), "B", 2, &group);
  QAction* b2 = AddMenuAction(&menu, QIcon(), "B again", 2, &group);
  EXPECT_EQ(menu.actions(), (QList<QAction*>{plain, a, b, b2}));
  EXPECT_EQ(plain->parent(), &menu);
  EXPECT_FALSE(plain->isCheckable());
  EXPECT_EQ(plain->data().toInt(), 7);
  EXPECT_TRUE(b->isCheckable());

  // The rows run in order on one group, each starting from what the row before left checked. After
  // 1 has checked A, the unknown 9 must leave A checked, and the last 2 must move the check back
  // to B.
  const struct {
    int value;
    QAction* checked;  // the group's checked action afterwards
  } cases[] = {{2, b}, {1, a}, {9, a}, {2, b}};  // 9: no action carries it, nothing changes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CheckActionByData(&group, c.value);
    EXPECT_EQ(group.checkedAction(), c.checked);
  }
  EXPECT_FALSE(b2->isChecked());
}

// A menu of fixed width grows to its whole texts and keeps its designed width as the least; it
// follows its entries when it is about to show (a longer entry widens it, a shorter one gives the
// room back down to the designed width); a menu without a fixed width is left to Qt.
TEST(PlannerUiHelpers, FixedWidthMenusGrowToTheirWholeTexts) {
  vltest::App();
  QMenu menu;
  menu.setStyleSheet(DarkMenuStyleSheet());
  QAction* fits = menu.addAction("Info");
  menu.addSeparator();
  QAction* wide = menu.addAction("An entry far too wide for the menu's fixed width");
  QMenu sub;
  menu.addAction("A submenu")->setMenu(&sub);
  // This sets the minimum and the maximum width both to 200, which is what marks the menu as fixed
  // and gives its designed width. It has to come before the fit.
  menu.setFixedWidth(200);
  FitMenuWidth(&menu);
  const QFontMetrics metrics(menu.font());
  // Reads the actions anew on each call, so a text changed later is measured too. Separators carry
  // no text and are passed over.
  const auto textsFit = [&] {
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      EXPECT_LE(metrics.horizontalAdvance(action->text()), MenuTextRoom(&menu)) << action->text().toStdString();
    }
  };
  EXPECT_GT(menu.width(), 200);
  // The widened menu must still be a fixed one, with both limits moved together.
  EXPECT_EQ(menu.minimumWidth(), menu.maximumWidth());
  textsFit();
  // Room is made by widening alone: the texts themselves are neither cut nor elided.
  EXPECT_EQ(fits->text(), "Info");
  EXPECT_EQ(wide->text(), "An entry far too wide for the menu's fixed width");

  // The second row starts from the width the first one left, so it shows that the menu also
  // shrinks. With "Short" in place no entry needs more than the designed width, and the menu ends
  // at exactly 200.
  const struct {
    const char* text;
    bool wider;  // than the designed 200 pixels
  } texts[] = {{"An entry even wider than the one before it, far too wide", true}, {"Short", false}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    wide->setText(t.text);
    // There is no call to FitMenuWidth here: showing the menu has to refit it by itself. popup
    // returns at once, where exec would block the test, and the hide at the end makes the next
    // popup a new showing.
    menu.popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.width() > 200, t.wider);
    EXPECT_GE(menu.width(), 200);
    textsFit();
    menu.hide();
  }

  // A sheet that draws its entries at a fixed width draws the widened menu's entries as wide.
  QMenu drawnFixed;
  drawnFixed.setAttribute(Qt::WA_TranslucentBackground);
  // The sheet itself gives the entries 190 pixels, so widening only the menu would leave them at
  // their old width with the text cut.
  drawnFixed.setStyleSheet("QMenu { background: transparent; border: none; }"
                           "QMenu::item { background: #464646; height: 44px; width: 190px; padding-left: 35px; }");
  drawnFixed.addAction("An entry far too wide for the entries' fixed width");
  drawnFixed.setFixedWidth(190);
  FitMenuWidth(&drawnFixed);
  EXPECT_EQ(vltest::ExpectMenuTextsWhole(&drawnFixed, MenuTextRoom, kMenuTextMargin), 1);
  // Fitted again (on showing), it keeps one fitted rule.
  EXPECT_EQ(vltest::ExpectMenuTextsWhole(&drawnFixed, MenuTextRoom, kMenuTextMargin), 1);
  // The words "fitted entries" mark the rule that the fit adds to the sheet. A fit that appended
  // without replacing its earlier rule would raise this count with every showing.
  EXPECT_EQ(drawnFixed.styleSheet().count("fitted entries"), 1);

  QMenu free;
  free.addAction("An entry far too wide for any fixed width");
  // Taken before the fit, to compare with afterwards. A menu never given a fixed width has
  // different minimum and maximum widths, and the fit must leave both that and the size hint
  // alone.
  const int natural = free.sizeHint().width();
  FitMenuWidth(&free);
  EXPECT_NE(free.minimumWidth(), free.maximumWidth());
  EXPECT_EQ(free.sizeHint().width(), natural);
}

// The dark menu look replaced three hand-written sheets; a menu must look the same on it as on
// the sheets it replaced (25-pixel items, 2-pixel separators in the toolbars' menus and 1-pixel
// ones in the image tool bars' menus).
TEST(PlannerUiHelpers, DarkMenuLooksAsTheSheetsItReplaced) {
  vltest::App();
  // Indexed by separator height less one: the sheet with 1-pixel separators first, the one with
  // 2-pixel separators second.
  const QString before[2] = {
      "QMenu {icon-size: 25px; background: black; color: white; border: 1px solid gray;}QMenu::separator "
      "{ height: 1px; background: gray; margin-left: 5px; margin-right: 3px; margin-down: 3px; margin-up: "
      "3px;}QMenu::item::selected{height: 25px; background: gray; color: white}QMenu::item{height: 25px; "
      "background: black; color: white}",
      "QMenu {icon-size: 25px; background: black; color: white; border: 1px solid gray;}QMenu::separator "
      "{ height: 2px; background: gray; margin-left: 5px; margin-right: 3px; margin-down: 3px; margin-up: "
      "3px;}QMenu::item::selected{height: 25px; background: gray; color: white}QMenu::item{height: 25px; "
      "background: black; color: white}"};
  // Draws a menu without showing it. One entry is made active so that the ::selected rule is in
  // the picture as well, and the menu is polished before its size is asked, so that the sheet
  // counts in the size.
  auto picture = [](const QString& sheet) {
    QMenu menu;
    menu.setStyleSheet(sheet);
    menu.addAction("Save Project");
    menu.addSeparator();
    QAction* chosen = menu.addAction("Export STL");
    menu.setActiveAction(chosen);
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    return menu.grab().toImage();
  };
  for (int separator : {1, 2}) {
    SCOPED_TRACE(separator);
    const QImage expected = picture(before[separator - 1]);
    // Two null images compare equal, so without this check the comparison below could pass with
    // nothing drawn.
    EXPECT_FALSE(expected.isNull());
    EXPECT_EQ(picture(DarkMenuStyleSheet(separator)), expected);
  }
  EXPECT_EQ(DarkMenuStyleSheet(), DarkMenuStyleSheet(2));
}

TEST(PlannerUiHelpers, NumbersCursorProgressAndTrace) {
  vltest::App();
  // The expected texts keep six significant digits whatever the pattern: "0.00" still gives
  // 3.14159. 1234567 has seven digits before the point and so turns to the exponent form,
  // 1.23457e+06.
  const struct {
    const char* pattern;
    double value;
    const char* text;
  } numbers[] = {{"0.00", 3.14159265, "3.14159"}, {"0", 1234567.0, "1.23457e+06"}, {"", 0.5, "0.5"}, {"0.0", -2.0, "-2"}};
  for (const auto& n : numbers) EXPECT_EQ(FormatNumber(n.pattern, n.value), n.text);

  // Qt keeps override cursors on a stack. This pushes the one entry that both calls below must
  // reuse, since the single restore further down has to leave the stack empty.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  SetOverrideCursorShape(Qt::WaitCursor);
  SetOverrideCursorShape(Qt::CrossCursor);  // replaces, does not stack
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  QProgressBar bar;
  bar.setRange(0, 100);
  bar.setValue(10);
  // The number is a step added to the present value, not a new value: 10 + 25 = 35. A null bar is
  // accepted below.
  UpdateProgressBar(&bar, 25);
  EXPECT_EQ(bar.value(), 35);
  UpdateProgressBar(nullptr, 25);

  // The trace goes to the planner's text log, nowhere else.
  TSimpleLogger* log = CreateGlobalLogger("trace.txt");
  ASSERT_NE(log, nullptr);
  WriteTimeLog("SetSTLFileName::/tmp/a b.stl");
  // The switch belongs to no object here, so it outlasts the test unless it is turned on again
  // below.
  SetTimeLogEnabled(false);
  WriteTimeLog("not written");
  SetTimeLogEnabled(true);
  // The file is read while the logger still exists, so a line must be written out by the time
  // WriteTimeLog returns, not wait for the logger to close.
  QFile file(log->Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("SetSTLFileName::/tmp/a b.stl"));
  EXPECT_FALSE(text.contains("not written"));
}

TEST(PlannerUiHelpers, ConfirmQuestionGoesToTheInstalledSink) {
  vltest::App();
  for (const int answer : {int(QMessageBox::Yes), int(QMessageBox::No)}) {
    // A new recorder for each answer, so exactly one message is expected in each pass. Its answer
    // must come back unchanged as the result of the dialog call.
    vltest::MessageRecorder recorder(answer);
    QWidget parent;
    EXPECT_EQ(ShowConfirmDialog(&parent, "Delete", "Delete the implant?", QMessageBox::Yes | QMessageBox::No), answer);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    const vl::MessageRequest& asked = recorder.Messages().front();
    EXPECT_EQ(asked.kind, vl::MessageKind::Question);
    EXPECT_EQ(asked.text, "Delete the implant?");
    EXPECT_EQ(asked.parent, &parent);
    EXPECT_EQ(asked.buttons, int(QMessageBox::Yes | QMessageBox::No));
  }
}

// Runs `press` on the chooser dialog once its event loop runs; no message sink meanwhile, so the
// question shows on the chooser itself.
class ChooserRun {
 public:
  // The hook only notes the dialog and queues the press; the zero timer fires once events are
  // processed again. With the dialog as the timer's context, the press is dropped if the dialog
  // goes first.
  explicit ChooserRun(std::function<void(QDialog*)> press) {
    sink_ = vl::SetMessageSink(vl::MessageSink());
    vl::kit::SetChooserDialogHook([this, press](QDialog* dialog) {
      seen = dialog;
      QTimer::singleShot(0, dialog, [dialog, press] { press(dialog); });
    });
  }
  ~ChooserRun() {
    // The hook holds this object's address, so it must be gone before the object is. Then the sink
    // that was installed before the run is put back.
    vl::kit::SetChooserDialogHook(nullptr);
    vl::SetMessageSink(std::move(sink_));
  }
  // A copy would clear the hook and put a sink back a second time, and the hook would still point
  // to the first object.
  ChooserRun(const ChooserRun&) = delete;
  ChooserRun& operator=(const ChooserRun&) = delete;
  // Stays null when no chooser came up. After the run it may only be compared with null, as the
  // dialog may be gone.
  QDialog* seen = nullptr;

 private:
  vl::MessageSink sink_;
};

TEST(PlannerUiHelpers, ConfirmDialogShowsOkAndCancelOnTheChooser) {
  vltest::App();
  kittest::StyleSheetWarningsFail strict;
  QWidget window;
  window.resize(1000, 700);
  window.show();

  // Filled while the chooser is up and checked after the call has returned.
  struct Seen {
    QString title;
    QStringList captions;
    bool lowerHidden = false;
    bool closeHasNoText = false;
    int layers = 0;
    QSize size;
  };
  // Closing the chooser counts as No, the same as Cancel.
  const struct {
    const char* press;  // "upperLeftBtn", "upperRightBtn" or "closeBtn"
    int expected;
  } cases[] = {{"upperLeftBtn", QMessageBox::Yes}, {"upperRightBtn", QMessageBox::No}, {"closeBtn", QMessageBox::No}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    Seen seen;
    const QString target = c.press;
    ChooserRun run([&](QDialog* dialog) {
      seen.title = dialog->findChild<QLabel*>("titleLabel")->text();
      for (const char* name : {"upperLeftBtn", "upperRightBtn"})
        seen.captions << dialog->findChild<TVLButton*>(name)->GetCaption();
      seen.lowerHidden = dialog->findChild<TVLButton*>("lowerLeftBtn")->isHidden() &&
                         dialog->findChild<TVLButton*>("lowerRightBtn")->isHidden();
      seen.closeHasNoText = dialog->findChild<QToolButton*>("closeBtn")->text().isEmpty();
      // The layers are direct children of the window, not of the dialog, and are recognised by
      // their style sheets.
      for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->styleSheet() == vl::kit::ChooserDimStyle() || child->styleSheet() == vl::kit::ChooserBandStyle())
          ++seen.layers;
      seen.size = dialog->size();
      // Comes last because the click ends the dialog; everything above has to be read before it.
      dialog->findChild<QToolButton*>(target)->click();
    });
    // The chooser shows the question as its title, so the title passed here appears nowhere. Yes
    // and No are answered through buttons that read OK and Cancel.
    EXPECT_EQ(ShowConfirmDialog(&window, "Never shown", "Delete the implant?", QMessageBox::Yes | QMessageBox::No),
              c.expected);
    ASSERT_NE(run.seen, nullptr);
    EXPECT_EQ(seen.title, "Delete the implant?");
    EXPECT_EQ(seen.captions, (QStringList{"OK", "Cancel"}));
    EXPECT_TRUE(seen.lowerHidden);
    EXPECT_TRUE(seen.closeHasNoText);
    EXPECT_EQ(seen.layers, 2);
    EXPECT_EQ(seen.size, QSize(620, 300));
    // Both layers go with the dialog.
    int left = 0;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (child->styleSheet() == vl::kit::ChooserDimStyle() || child->styleSheet() == vl::kit::ChooserBandStyle())
        ++left;
    EXPECT_EQ(left, 0);
  }
}

TEST(PlannerUiHelpers, ChooserPlacesFourButtonsAndClosesBeforeTheCallback) {
  vltest::App();
  QWidget window;
  window.resize(800, 600);
  window.show();
  QStringList events;
  bool closedFirst = false;
  QDialog* shown = nullptr;
  QList<ChooserButton> buttons;
  const char* texts[] = {"STL", "PLY", "OBJ", "OFF"};
  // The third member is the button's place, counted from upper left, upper right, lower left to
  // lower right. 3 - i reverses the list: STL (i = 0) goes to place 3, lower right, and OFF (i =
  // 3) to place 0, upper left. The callback takes i by value because it runs after the loop has
  // ended.
  for (int i = 0; i < 4; ++i)
    buttons.append({texts[i], QString(), 3 - i, [&, i] {
                      events << texts[i];
                      // When the callback runs, the chooser must already be hidden but still
                      // exist, as it is asked here through its pointer.
                      closedFirst = shown != nullptr && !shown->isVisible();
                    }});
  ChooserRun run([&](QDialog* dialog) {
    shown = dialog;
    for (const char* name : {"upperLeftBtn", "upperRightBtn", "lowerLeftBtn", "lowerRightBtn"}) {
      auto* button = dialog->findChild<TVLButton*>(name);
      // A button without the dialogButton flag would add "!" to its text, so the plain names
      // expected below also prove the flag on all four.
      events << QString(name) + "=" + button->GetCaption() + (button->dialogButton ? "" : "!");
    }
    dialog->findChild<TVLButton*>("lowerLeftBtn")->click();
  });
  ShowChooserDialog(&window, "Export as", buttons);
  // The click on the lower left button, place 2, runs the callback of PLY (i = 1), and no other
  // callback may add to the list.
  EXPECT_EQ(events, (QStringList{"upperLeftBtn=OFF", "upperRightBtn=OBJ", "lowerLeftBtn=PLY", "lowerRightBtn=STL", "PLY"}));
  EXPECT_TRUE(closedFirst);
}

}  // namespace
