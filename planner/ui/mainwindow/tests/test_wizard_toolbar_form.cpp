// The wizard bar and the panoramic-curve and nerve pages as the form builds them: every widget
// with its class, parent, form text, size limits and style sheet (one table per panel), the sizes
// the layout engine gives the bar's buttons, the empty slider hosts, and the drawing-mode group.
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Each test builds the form with setupUi on a fresh QMainWindow and compares the finished widgets
// with the expected values, so no widget state passes from one test to the next. CheckRows does
// this for the two tree tests, taking one table row per widget and finding it by object name; the
// other tests build their own form and reach widgets through its members. The window is never
// shown, so the test that needs real sizes runs the layouts by hand. The constant is Qt's own
// largest widget size (QWIDGETSIZE_MAX, 2^24 - 1), which a maximum holds when none was set.
constexpr int kNoLimit = 16777215;

// One expected widget. For text and styleSheet, nullptr and "" differ: nullptr skips the
// comparison, while "" demands that the widget's string is empty. Rows are brace-initialised by
// position, so a new field has to be added to every row of both tables or go last with a default.
struct WidgetRow {
  const char* name;
  const char* className;
  const char* parentName;
  const char* text;  // nullptr: not a labelled widget
  QSize minimum;
  QSize maximum;
  const char* styleSheet;  // nullptr: not checked
};

// Runs the rows against a form built on a fresh window.
void CheckRows(const std::vector<WidgetRow>& rows) {
  // The application object has to exist before the first widget: Qt aborts when a QWidget is
  // constructed without one.
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  for (const WidgetRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The search is recursive and limited to widgets, so a layout or spacer of the same name does
    // not count. Demanding exactly one hit catches both a missing widget and a name used twice.
    const QList<QWidget*> found = window.findChildren<QWidget*>(QString::fromLatin1(row.name));
    // A failed ASSERT returns from this helper, so the rows after a missing or doubled widget are
    // not checked in that run. The EXPECT lines below let the loop go on.
    ASSERT_EQ(found.size(), 1);
    QWidget* widget = found.front();
    // inherits also accepts derived classes, so a "QWidget" row passes for a widget of any class;
    // the message prints the actual one.
    EXPECT_TRUE(widget->inherits(row.className)) << widget->metaObject()->className();
    ASSERT_NE(widget->parentWidget(), nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), row.parentName);
    if (row.text) {
      // Text is compared just for labels and buttons. A row that gives a text for another kind of
      // widget would pass without that text being looked at.
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        EXPECT_EQ(label->text(), row.text);
      }
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        EXPECT_EQ(button->text(), row.text);
      }
    }
    // The limits are compared as stored, each on its own. That is why the undo and redo rows can
    // state a minimum width of 51 beside a maximum of 47.
    EXPECT_EQ(widget->minimumSize(), row.minimum);
    EXPECT_EQ(widget->maximumSize(), row.maximum);
    if (row.styleSheet) {
      EXPECT_EQ(widget->styleSheet(), row.styleSheet);
    }
  }
}

// A minimum of 0 x 0 is Qt's default and means that no minimum was set.
const QSize kNone(0, 0);
const QSize kUnlimited(kNoLimit, kNoLimit);
// Maximum of the separator lines. Paired with a minimum of QSize(0, 1) it pins the height to one
// pixel and leaves the width free.
const QSize kRule(kNoLimit, 1);
constexpr char kWhiteRule[] = "color:white;\nbackground-color: transparent;\nborder-bottom: 1px solid white;";

// The parent column spells out the nesting, for example undoBtn in undoRedoWidget in
// pnlVLWizardToolbar in pnlParent. Each row is looked up by name, so the order of the rows has no
// effect on the result.
TEST(WizardToolbarForm, WizardBarTree) {
  CheckRows({
      {"pnlVLWizardToolbar", "QWidget", "pnlParent", nullptr, kNone, kUnlimited,
       "QWidget#pnlVLWizardToolbar\n{\n\tbackground-color: rgba(0, 0, 0, 92%);\n}\n"},
      {"vlTitleStatus", "QWidget", "pnlVLWizardToolbar", nullptr, kNone, kUnlimited, ""},
      {"vlInfoTitle", "QLabel", "vlTitleStatus", "WIZARD", QSize(0, 30), QSize(kNoLimit, 30),
       "color:white;\nbackground-color: transparent;\n"},
      {"label_20", "QLabel", "vlTitleStatus", "", QSize(0, 1), kRule, kWhiteRule},
      {"wizardExplanationLbl", "QLabel", "vlTitleStatus", "3D Settings", QSize(0, 15), QSize(kNoLimit, 15),
       "QLabel\n{\n\tcolor: #a0a0a0; \n\tbackground-color: transparent;\n}"},
      {"pnlSettings", "QWidget", "pnlVLWizardToolbar", nullptr, QSize(0, 20), kUnlimited, ""},
      {"undoRedoWidget", "QWidget", "pnlVLWizardToolbar", nullptr, QSize(0, 25), kUnlimited, ""},
      {"undoBtn", "TVLButton", "undoRedoWidget", "...", QSize(51, 25), QSize(47, 25), nullptr},
      {"redoBtn", "TVLButton", "undoRedoWidget", "...", QSize(51, 25), QSize(47, 25), nullptr},
      {"backNextWidget", "QWidget", "pnlVLWizardToolbar", nullptr, QSize(0, 51), QSize(kNoLimit, 51), ""},
      {"lineAboveNextBack", "QLabel", "backNextWidget", "", QSize(0, 1), kRule, kWhiteRule},
      {"spacerWidget_3", "QWidget", "backNextWidget", nullptr, kNone, kUnlimited, ""},
      {"backVLBtn", "TVLButton", "backNextWidget", "", QSize(0, 32), QSize(kNoLimit, 32), nullptr},
      {"nextVLBtn", "TVLButton", "backNextWidget", "", QSize(0, 32), QSize(kNoLimit, 32), nullptr},
      {"label_22", "QLabel", "pnlVLWizardToolbar", "", QSize(0, 1), kRule, kWhiteRule},
  });
}

// Both pages are children of pnlParent, and every other row names its page as direct parent:
// layouts inside a page arrange widgets but never become their parent.
TEST(WizardToolbarForm, NerveAndCurvePageTrees) {
  // Together with buttonMax this fixes the height at 32 pixels and lets the width follow the page.
  const QSize button(0, 32);
  const QSize buttonMax(kNoLimit, 32);
  CheckRows({
      {"pnlWizardDrawNervesOuter", "QWidget", "pnlParent", nullptr, QSize(0, 300), kUnlimited,
       "QWidget#pnlWizardDrawNervesOuter\n{\n\tcolor: white;\n}"},
      {"label_65", "QLabel", "pnlWizardDrawNervesOuter", "Draw nerve", kNone, kUnlimited,
       "QLabel\n{\n\tcolor: #ff8c3c; \n}"},
      {"toolButton_4", "QToolButton", "pnlWizardDrawNervesOuter", "i", QSize(0, 11), QSize(kNoLimit, 11),
       "color: #ff8c3c; \nborder: none;"},
      {"label_66", "QLabel", "pnlWizardDrawNervesOuter", "", QSize(0, 1), kRule, "border-top: 1px solid #ff8c3c;"},
      {"label", "QLabel", "pnlWizardDrawNervesOuter",
       "Select right or left nerve and draw it by clicking on the images. Use mouse wheel to change the Pano "
       "Curve.",
       kNone, kUnlimited, "color: white;\nbackground-color: transparent;"},
      {"label_14", "QLabel", "pnlWizardDrawNervesOuter", "Draw right and left nerve", kNone, kUnlimited,
       "color: white;\n"},
      {"label_21", "QLabel", "pnlWizardDrawNervesOuter", "", QSize(0, 1), kRule, "border-bottom: 1px solid white;"},
      {"btnRightNerve", "TVLButton", "pnlWizardDrawNervesOuter", "Right Nerve", button, buttonMax, ""},
      {"btnLeftNerve", "TVLButton", "pnlWizardDrawNervesOuter", "Left Nerve", button, buttonMax, nullptr},
      {"btnLeftReset", "TVLButton", "pnlWizardDrawNervesOuter", "Cancel nerve", button, buttonMax, nullptr},
      {"nerveDiameterPnl", "QWidget", "pnlWizardDrawNervesOuter", nullptr, QSize(0, 25), QSize(kNoLimit, 25), ""},
      {"btnRightReset", "TVLButton", "pnlWizardDrawNervesOuter", "Reset", button, buttonMax, nullptr},
      {"btnAutoMoveToNextNerve", "TVLButton", "pnlWizardDrawNervesOuter", "Move automatically to the next nerve",
       button, buttonMax, nullptr},
      {"label_16", "QLabel", "pnlWizardDrawNervesOuter", "Draw nerve slide by slide", kNone, kUnlimited,
       "color: white;"},
      {"label_23", "QLabel", "pnlWizardDrawNervesOuter", "", QSize(0, 1), kRule, "border-bottom: 1px solid white;"},
      {"btnNerveStep", "TVLButton", "pnlWizardDrawNervesOuter", "Move automatically to the next slide", button,
       buttonMax, nullptr},
      {"nextStepDstPnl", "QWidget", "pnlWizardDrawNervesOuter", nullptr, QSize(0, 20), kUnlimited, ""},

      {"pnlWizardDrawCPR", "QWidget", "pnlParent", nullptr, QSize(0, 500), kUnlimited,
       "QWidget#pnlWizardDrawCPR\n{\n\tbackground-color: rgba(0, 0, 0, 2%);\n\tcolor: white;\n}\n\n"
       "QWidget\n{\n\tbackground-color:  rgba(0, 0, 0, 2%);\n\tcolor: white;\n}"},
      {"label_62", "QLabel", "pnlWizardDrawCPR", "Draw Pano Curve", QSize(0, 11), QSize(kNoLimit, 11),
       "color: #ff8c3c; \nbackground-color: transparent;\n"},
      {"toolButton_3", "QToolButton", "pnlWizardDrawCPR", "i", QSize(0, 11), QSize(kNoLimit, 11),
       "color: #ff8c3c;\nborder: none;"},
      {"label_63", "QLabel", "pnlWizardDrawCPR", "", QSize(0, 1), kRule,
       "color: #ff8c3c; \nbackground-color: transparent;\nborder-top: 1px solid #ff8c3c; "},
      {"label_2", "QLabel", "pnlWizardDrawCPR", "Draw the Pano Curve by using manual mode.", kNone, kUnlimited,
       "color: white;\nbackground-color: transparent;"},
      {"label_64", "QLabel", "pnlWizardDrawCPR", "Select jaw", QSize(0, 11), QSize(kNoLimit, 11), "color: white;"},
      {"label_73", "QLabel", "pnlWizardDrawCPR", "", QSize(0, 1), kRule, "border-top: 1px solid white;"},
      {"btnMaxilla", "TVLButton", "pnlWizardDrawCPR", "Maxilla", button, buttonMax, nullptr},
      {"btnMandible", "TVLButton", "pnlWizardDrawCPR", "Mandible", button, buttonMax, nullptr},
      {"label_61", "QLabel", "pnlWizardDrawCPR", "Draw Mode", QSize(0, 11), QSize(kNoLimit, 11), "color: white;"},
      {"label_72", "QLabel", "pnlWizardDrawCPR", "", QSize(0, 1), kRule, "border-top: 1px solid white;"},
      {"btnDrawManual", "TVLButton", "pnlWizardDrawCPR", "Manual", button, buttonMax, nullptr},
      {"btnDrawAuto", "TVLButton", "pnlWizardDrawCPR", "Auto", button, buttonMax, nullptr},
      {"label_11", "QLabel", "pnlWizardDrawCPR", "Delete Pano Curve", kNone, kUnlimited, ""},
      {"label_12", "QLabel", "pnlWizardDrawCPR", "TextLabel", QSize(0, 1), kRule, "border-top: 1px solid white;"},
      {"btnCPRReset", "TVLButton", "pnlWizardDrawCPR", "Reset", button, buttonMax, nullptr},
      {"label_60", "QLabel", "pnlWizardDrawCPR", "Panorama View Size", kNone, kUnlimited,
       "color: white;\nbackground-color: transparent;"},
      {"label_15", "QLabel", "pnlWizardDrawCPR", "", QSize(0, 1), kRule, "border-top: 1px solid white;"},
      // Empty until the main window captions them.
      {"btnPlus", "TVLButton", "pnlWizardDrawCPR", "", button, buttonMax, nullptr},
      {"btnMinus", "TVLButton", "pnlWizardDrawCPR", "", button, buttonMax, nullptr},
  });
}

TEST(WizardToolbarForm, ButtonStatesFontsAndHosts) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // Checkable and checked as the form leaves them.
  struct State {
    // Points into the form above. The window owns the buttons, so the table must not outlive it.
    QAbstractButton* button;
    bool checkable;
    bool checked;
  };
  // Read before any click. Just the left nerve and the automatic slide step start checked; both
  // jaw buttons and both drawing modes start unchecked although they are checkable.
  const State states[] = {
      {ui.btnRightNerve, true, false}, {ui.btnLeftNerve, true, true},     {ui.btnLeftReset, false, false},
      {ui.btnRightReset, false, false}, {ui.btnNerveStep, true, true},    {ui.btnMaxilla, true, false},
      {ui.btnMandible, true, false},    {ui.btnDrawManual, true, false},  {ui.btnDrawAuto, true, false},
      {ui.btnCPRReset, false, false},   {ui.btnPlus, false, false},       {ui.btnMinus, false, false},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.button->objectName().toStdString());
    EXPECT_EQ(s.button->isCheckable(), s.checkable);
    EXPECT_EQ(s.button->isChecked(), s.checked);
  }
  // family() returns the family that was asked for, not the one the system substitutes, so this
  // holds on machines without that font.
  EXPECT_EQ(ui.vlInfoTitle->font().family(), "Segoe UI Semibold");
  EXPECT_EQ(ui.vlInfoTitle->font().pointSize(), 11);
  EXPECT_EQ(ui.nextVLBtn->font().pointSize(), 8);
  EXPECT_TRUE(ui.label_60->font().bold());
  // Equal factors keep a shared row from favouring one nerve button over the other.
  EXPECT_EQ(ui.btnRightNerve->sizePolicy().horizontalStretch(), 50);
  EXPECT_EQ(ui.btnLeftNerve->sizePolicy().horizontalStretch(), 50);
  // Maximum makes the size hint the upper bound, so spare height is not given to this widget;
  // Expanding, as on pnlSettings below, asks for it.
  EXPECT_EQ(ui.btnMaxilla->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
  EXPECT_EQ(ui.pnlWizardDrawCPR->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
  EXPECT_EQ(ui.pnlSettings->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  // In the form the two step buttons have an empty text, so the tool tip is where their names
  // stand until a caption is set.
  EXPECT_EQ(ui.nextVLBtn->toolTip(), "Next");
  EXPECT_EQ(ui.backVLBtn->toolTip(), "Back");
  // The slider hosts hold no widget.
  for (QWidget* host : {ui.nerveDiameterPnl, ui.nextStepDstPnl}) {
    SCOPED_TRACE(host->objectName().toStdString());
    // The layout has to be there already, empty or not, because its items are walked next.
    ASSERT_NE(host->layout(), nullptr);
    for (int i = 0; i < host->layout()->count(); ++i) {
      // An item is a widget, a nested layout or a spacer. Spacers are accepted, and a nested
      // layout must itself be empty.
      QLayoutItem* item = host->layout()->itemAt(i);
      EXPECT_EQ(item->widget(), nullptr);
      if (QLayout* nested = item->layout()) {
        EXPECT_EQ(nested->count(), 0);
      }
    }
  }
  // QMargins takes left, top, right, bottom. The host is fixed at 25 pixels high, so a top margin
  // of 5 leaves 20 for its content.
  EXPECT_EQ(ui.nerveDiameterPnl->layout()->contentsMargins(), QMargins(0, 5, 0, 0));
  EXPECT_EQ(ui.nextStepDstPnl->layout()->contentsMargins(), QMargins(0, 10, 0, 20));
}

// The layout engine: undo and redo keep 51 x 25 whatever room there is (the minimum wins over the
// smaller maximum); the settings host keeps 20 pixels when empty; the step buttons are 32 high.
TEST(WizardToolbarForm, LayoutGivesTheStatedSizes) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // One narrow, tall panel and one wide, low one, so the fixed sizes are tested with both plenty
  // of height and little.
  for (const QSize size : {QSize(240, 700), QSize(400, 300)}) {
    SCOPED_TRACE(size.width());
    // A hidden window does not lay itself out, so each layout is activated to refresh its cached
    // sizes and then given its rectangle explicitly.
    ui.pnlVLWizardToolbar->setGeometry(QRect(QPoint(0, 0), size));
    ui.pnlVLWizardToolbar->layout()->activate();
    ui.pnlVLWizardToolbar->layout()->setGeometry(ui.pnlVLWizardToolbar->rect());
    // The inner hosts come after the bar's own layout, since that is what gives them the
    // rectangles used here. In the other order the buttons would be placed in stale ones.
    ui.undoRedoWidget->layout()->activate();
    ui.undoRedoWidget->layout()->setGeometry(ui.undoRedoWidget->rect());
    ui.backNextWidget->layout()->activate();
    ui.backNextWidget->layout()->setGeometry(ui.backNextWidget->rect());
    EXPECT_EQ(ui.undoBtn->size(), QSize(51, 25));
    EXPECT_EQ(ui.redoBtn->size(), QSize(51, 25));
    // At the right edge, 10 pixels in.
    EXPECT_EQ(ui.redoBtn->geometry().right(), ui.undoRedoWidget->width() - 1 - 10);
    // A lower bound, not an exact value: this host takes up the height that the fixed parts leave
    // over, which differs between the two sizes.
    EXPECT_GE(ui.pnlSettings->height(), 20);
    EXPECT_EQ(ui.backVLBtn->height(), 32);
    EXPECT_EQ(ui.nextVLBtn->height(), 32);
    // Minimum and maximum are both 51, so the height cannot vary; the 32-pixel buttons leave 19
    // for everything above and below them.
    EXPECT_EQ(ui.backNextWidget->height(), 51);
    // The closing rule ends the panel.
    EXPECT_EQ(ui.label_22->geometry().bottom(), size.height() - 1);
  }
}

TEST(WizardToolbarForm, DrawingModeGroupIsExclusive) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  ASSERT_NE(ui.buttonGroup_2, nullptr);
  // As a child of the window the group is deleted with it. It is no widget, so the row tables
  // cannot cover it.
  EXPECT_EQ(ui.buttonGroup_2->parent(), &window);
  EXPECT_TRUE(ui.buttonGroup_2->exclusive());
  // buttons() lists them in the order they were added, which also decides the ids below.
  EXPECT_EQ(ui.buttonGroup_2->buttons(), (QList<QAbstractButton*>{ui.btnDrawManual, ui.btnDrawAuto}));
  // Qt numbers buttons added without an id from -2 downwards, -1 being kept for "no button".
  // Adding Auto first would swap the two ids.
  EXPECT_EQ(ui.buttonGroup_2->id(ui.btnDrawManual), -2);
  EXPECT_EQ(ui.buttonGroup_2->id(ui.btnDrawAuto), -3);
  // Neither to start; a click checks one, a second click leaves it, the other takes over.
  EXPECT_EQ(ui.buttonGroup_2->checkedButton(), nullptr);
  // click() takes the same toggling path as a mouse click, so the group's rule against unchecking
  // its current button is exercised too.
  ui.btnDrawManual->click();
  EXPECT_TRUE(ui.btnDrawManual->isChecked());
  ui.btnDrawManual->click();
  EXPECT_TRUE(ui.btnDrawManual->isChecked());
  ui.btnDrawAuto->click();
  EXPECT_TRUE(ui.btnDrawAuto->isChecked());
  EXPECT_FALSE(ui.btnDrawManual->isChecked());
  // The jaw buttons are in no group.
  ui.btnMaxilla->click();
  // Both share one parent, so this would also fail if autoExclusive were switched on for them: Qt
  // would then uncheck Maxilla here.
  ui.btnMandible->click();
  EXPECT_TRUE(ui.btnMaxilla->isChecked());
  EXPECT_TRUE(ui.btnMandible->isChecked());
}

TEST(WizardToolbarForm, RetranslationRestoresTheFormTexts) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // The texts are changed first; otherwise a retranslation that did nothing would pass.
  ui.btnMaxilla->setText("Upper");
  ui.vlInfoTitle->setText("Crown step");
  ui.btnPlus->setText("Zoom in");
  ui.retranslateUi(&window);
  // The second call shows that repeating it is harmless: texts are set anew, not appended to.
  ui.retranslateUi(&window);
  EXPECT_EQ(ui.btnMaxilla->text(), "Maxilla");
  EXPECT_EQ(ui.vlInfoTitle->text(), "WIZARD");
  // Retranslating wipes the caption given above, so whoever captions the height buttons has to do
  // it again after each retranslateUi.
  EXPECT_EQ(ui.btnPlus->text(), "");
  EXPECT_EQ(ui.undoBtn->text(), "...");
}

}  // namespace
