// The layout manager's two generated sub-forms: their widget trees (class, the layout each widget
// sits in, text), the exclusive button groups, the style rules and texts coming back after a
// re-translation; and the tooth-library panel's dressing.

#include "ResourcePaths.h"
#include "TTeethLibraryStyle.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "Ui_guideToolsForm.h"
#include "Ui_teethLibraryFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QWidget>

namespace {

// One expected widget. The members point at string literals, so a table can be built in place at
// the call and nothing needs freeing.
struct Node {
  // The Qt object name, which CheckTree uses as the lookup key; it has to be unique within the
  // form for the row to reach the intended widget.
  const char* name;
  // Compared through inherits(), so a base class name also passes: "QWidget" accepts any widget,
  // while "TVLButton" demands that class or one derived from it.
  const char* cls;
  const char* layout;  // the layout holding it
  // An empty string is still a check: "" demands an empty text, while nullptr skips the
  // comparison.
  const char* text;    // nullptr: not a text widget
  const char* style;   // nullptr: not checked
};

// The layout that holds the widget (searched through the form's layouts).
QLayout* HoldingLayout(QWidget* form, QWidget* w) {
  // findChildren is recursive, so layouts nested inside other layouts and inside child widgets are
  // found too. indexOf looks at a layout's direct items, so the match is the immediate holder and
  // not an outer layout.
  const QList<QLayout*> layouts = form->findChildren<QLayout*>();
  for (QLayout* l : layouts)
    if (l->indexOf(w) >= 0) return l;
  // A widget that sits in no layout ends up here, and CheckTree stops on the null.
  return nullptr;
}

// The ASSERT macros return from this helper and not from the calling test. After a missing widget
// or layout the remaining rows are skipped, the test is marked failed, and the caller goes on with
// its next statement.
void CheckTree(QWidget* form, const std::vector<Node>& nodes) {
  for (const Node& n : nodes) {
    // Adds the widget name to failure messages, since the line numbers are the same for every row.
    SCOPED_TRACE(n.name);
    auto* w = form->findChild<QWidget*>(n.name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(n.cls)) << w->metaObject()->className();
    QLayout* holder = HoldingLayout(form, w);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->objectName(), n.layout);
    // Text is read from labels and from buttons, check boxes included. A row for another kind of
    // widget, such as a spin box, should carry nullptr here.
    if (n.text) {
      if (auto* label = qobject_cast<QLabel*>(w)) {
        EXPECT_EQ(label->text(), n.text);
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        EXPECT_EQ(button->text(), n.text);
      }
    }
    // styleSheet() returns the rules set on this widget itself, not those inherited from the form,
    // and the match is exact, including spaces and line breaks.
    if (n.style) {
      EXPECT_EQ(w->styleSheet(), n.style);
    }
  }
}

const char* const kWhiteLine = "QLabel { border-top: 1px solid white; }\nQLabel:disabled { border-top: 1px solid gray; }";
const char* const kWhiteLabel = "QLabel { color: white; }\nQLabel:disabled { color: gray; }";
const char* const kInfo = "color: #ff8c3c; border: none; background: transparent;";

// The tree is checked on the freshly built form; the overwriting of texts has to stay behind it.
TEST(SubForms, GuideToolsFormTreeTextsAndRows) {
  // Qt needs its application object before the first QWidget is constructed, so this call comes
  // ahead of the form.
  vltest::App();
  QWidget form;
  Ui_guideToolsForm ui;
  ui.setupUi(&form);
  EXPECT_EQ(form.objectName(), "guideToolsForm");
  EXPECT_EQ(form.windowTitle(), "Form");
  EXPECT_EQ(form.size(), QSize(426, 470));
  EXPECT_TRUE(form.styleSheet().contains("color: white;"));
  CheckTree(&form, {
                       {"abutmentLbl", "QLabel", "verticalLayout", "Abutment", nullptr},
                       {"abutmentLine", "QLabel", "verticalLayout", "", "border-top: 1px solid white;"},
                       {"widget", "QWidget", "verticalLayout", nullptr, nullptr},
                       {"abutmentHeight", "QDoubleSpinBox", "gridLayout", nullptr, nullptr},
                       {"abutmentAngle", "QComboBox", "gridLayout", nullptr, nullptr},
                       {"implantsLbl", "QLabel", "verticalLayout", "Implants sleeve", kWhiteLabel},
                       {"implantsLine", "QLabel", "verticalLayout", "", kWhiteLine},
                       {"setImplantSleevePnl", "QWidget", "verticalLayout", nullptr, nullptr},
                       {"chooseImplantSleeveBtn", "TVLButton", "horizontalLayout", "Add", nullptr},
                       {"setSleeveToAllImplantsBtn", "TVLButton", "horizontalLayout", "Apply to all", nullptr},
                       {"pinsLbl", "QLabel", "verticalLayout", "Pins sleeve", kWhiteLabel},
                       {"pinsLine", "QLabel", "verticalLayout", "", kWhiteLine},
                       {"choosePinSleeveBtn", "TVLButton", "horizontalLayout_2", "Add", nullptr},
                       {"setSleeveToAllPinsBtn", "TVLButton", "horizontalLayout_2", "Apply to all", nullptr},
                       {"label", "QLabel", "verticalLayout_3", "Options", nullptr},
                       {"label_2", "QLabel", "verticalLayout_3", "", kWhiteLine},
                       {"label_3", "QLabel", "horizontalLayout_3", "Show Sleeve Measurements", nullptr},
                       {"btnShowSleeveMeasurements", "QCheckBox", "horizontalLayout_3", "", "spacing: 65px;"},
                   });
  // The rows: the add buttons toggle, the apply buttons do not; both halves share the row evenly.
  EXPECT_TRUE(ui.chooseImplantSleeveBtn->isCheckable());
  EXPECT_TRUE(ui.choosePinSleeveBtn->isCheckable());
  EXPECT_FALSE(ui.setSleeveToAllImplantsBtn->isCheckable());
  // The argument is the item's index in the row. Equal factors, 50 to 50, split the width evenly
  // as far as the size limits of the buttons allow.
  EXPECT_EQ(ui.horizontalLayout->stretch(0), 50);
  EXPECT_EQ(ui.horizontalLayout->stretch(1), 50);
  // Equal minimum and maximum pin the height, so the layout cannot stretch or squeeze the button.
  EXPECT_EQ(ui.chooseImplantSleeveBtn->minimumHeight(), 32);
  EXPECT_EQ(ui.chooseImplantSleeveBtn->maximumHeight(), 32);
  // Right-to-left puts the check indicator at the right end of the widget.
  EXPECT_EQ(ui.btnShowSleeveMeasurements->layoutDirection(), Qt::RightToLeft);
  // The separator is an empty label whose top border is one pixel thick; the height limit leaves
  // room for just that border.
  EXPECT_EQ(ui.abutmentLine->maximumHeight(), 1);
  int left = 0, top = 0, right = 0, bottom = 0;
  ui.verticalLayout->getContentsMargins(&left, &top, &right, &bottom);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(right, 10);
  EXPECT_EQ(bottom, 0);
  // Overwrites all four variables, so the checks on verticalLayout must come before this call.
  ui.horizontalLayout_3->getContentsMargins(&left, &top, &right, &bottom);
  EXPECT_EQ(bottom, 50);

  // A language change sets every text again.
  ui.implantsLbl->setText("x");
  ui.setSleeveToAllPinsBtn->setText("x");
  ui.abutmentLine->setText("x");
  // "x" matches none of the expected texts, so a pass proves that the call wrote them. The line
  // label shows that empty texts are set again as well.
  ui.retranslateUi(&form);
  EXPECT_EQ(ui.implantsLbl->text(), "Implants sleeve");
  EXPECT_EQ(ui.setSleeveToAllPinsBtn->text(), "Apply to all");
  EXPECT_EQ(ui.abutmentLine->text(), "");
}

// The steps share one form and build on each other: the clicks leave a button state that the
// dressing check at the end relies on.
TEST(SubForms, TeethLibraryFormTreeGroupsAndDressing) {
  vltest::App();
  QWidget form;
  Ui_teethLibraryFrm ui;
  ui.setupUi(&form);
  EXPECT_EQ(form.objectName(), "teethLibraryFrm");
  EXPECT_EQ(form.windowTitle(), "Form");
  EXPECT_EQ(form.size(), QSize(400, 561));
  CheckTree(&form, {
                       {"label", "QLabel", "verticalLayout", "Mode: Tooth Placement", "color: #87888a;"},
                       {"label_2", "QLabel", "gridLayout_2", "Tooth Library", "color: #ff8c3c;"},
                       {"libraryToothInfo", "TVLButton", "gridLayout_2", "i", kInfo},
                       {"label_3", "QLabel", "gridLayout_2", "", "border-top: 1px solid #ff8c3c;"},
                       {"loadCustomToothBtn", "TVLButton", "verticalLayout", "Load Custom Tooth Models", nullptr},
                       {"label_4", "QLabel", "gridLayout", "Modify tooth placement", "color: #ff8c3c;"},
                       {"modifyToothPlacementMouse", "TVLButton", "gridLayout", "...", kInfo},
                       {"modifyToothPlacementInfo", "TVLButton", "gridLayout", "i", kInfo},
                       {"label_5", "QLabel", "gridLayout", "", "border-top: 1px solid #ff8c3c;"},
                       {"moveTeethBtn", "TVLButton", "verticalLayout_4", "Move Teeth", nullptr},
                       {"rotateTeethBtn", "TVLButton", "verticalLayout_4", "Rotate Teeth", nullptr},
                       {"scaleTeethBtn", "TVLButton", "verticalLayout_4", "Scale Teeth", nullptr},
                       {"label_6", "QLabel", "gridLayout_3", "Placement Direction", "color: white;"},
                       {"label_7", "QLabel", "gridLayout_3", "", "border-top: 1px solid white;"},
                       {"btnFreely", "TVLButton", "verticalLayout_3", "Freely", nullptr},
                       {"btnHorizontal", "TVLButton", "verticalLayout_3", "Horizontal", nullptr},
                       {"btnVertical", "TVLButton", "verticalLayout_3", "Vertical", nullptr},
                       {"label_62", "QLabel", "gridLayout_32", "Placement Option", "color: white;"},
                       {"label_72", "QLabel", "gridLayout_32", "", "border-top: 1px solid white;"},
                       {"btnMoveAll", "TVLButton", "verticalLayout_32", "Move All Teeth Together", nullptr},
                   });
  // The lines span the title rows.
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  // getItemPosition takes an item index, hence indexOf first. Row 1 puts the line directly under
  // title row 0, across four columns.
  ui.gridLayout->getItemPosition(ui.gridLayout->indexOf(ui.label_5), &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(columnSpan, 4);
  ui.gridLayout_2->getItemPosition(ui.gridLayout_2->indexOf(ui.label_3), &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(columnSpan, 3);

  // Two exclusive groups owned by the form; the first of each starts checked.
  ASSERT_NE(ui.buttonGroup, nullptr);
  ASSERT_NE(ui.buttonGroup_2, nullptr);
  // As a child of the form, the group is deleted together with it.
  EXPECT_EQ(ui.buttonGroup->parent(), &form);
  EXPECT_EQ(ui.buttonGroup->buttons().size(), 3);
  EXPECT_EQ(ui.buttonGroup_2->buttons().size(), 3);
  EXPECT_TRUE(ui.buttonGroup->exclusive());
  // Showing the form activates its layouts, so the buttons have their real size and position
  // before the simulated clicks, which land on the widget's centre by default.
  form.show();
  EXPECT_TRUE(ui.moveTeethBtn->isChecked());
  EXPECT_TRUE(ui.btnFreely->isChecked());
  // The click goes through the normal mouse events, and the exclusive group then unchecks the
  // button that was checked before.
  QTest::mouseClick(ui.rotateTeethBtn, Qt::LeftButton);
  EXPECT_TRUE(ui.rotateTeethBtn->isChecked());
  EXPECT_FALSE(ui.moveTeethBtn->isChecked());
  QTest::mouseClick(ui.btnVertical, Qt::LeftButton);
  EXPECT_TRUE(ui.btnVertical->isChecked());
  EXPECT_FALSE(ui.btnFreely->isChecked());
  EXPECT_TRUE(ui.rotateTeethBtn->isChecked()) << "the groups are independent";
  // The lone option toggles on its own.
  QTest::mouseClick(ui.btnMoveAll, Qt::LeftButton);
  // A second click on the checked button of an exclusive group would leave it checked. That the
  // next click clears this one shows it belongs to no such group.
  EXPECT_TRUE(ui.btnMoveAll->isChecked());
  QTest::mouseClick(ui.btnMoveAll, Qt::LeftButton);
  EXPECT_FALSE(ui.btnMoveAll->isChecked());

  ui.scaleTeethBtn->setText("x");
  ui.label->setText("x");
  ui.retranslateUi(&form);
  EXPECT_EQ(ui.scaleTeethBtn->text(), "Scale Teeth");
  EXPECT_EQ(ui.label->text(), "Mode: Tooth Placement");

  // The panel's dressing: text beside the icon, the move and freely buttons checked again, the
  // check-box and branch pictures of the program folder.
  ui.moveTeethBtn->setChecked(false);
  // The earlier clicks left rotateTeethBtn and btnVertical checked, so moveTeethBtn and btnFreely
  // can be checked afterwards only through this call.
  vl::panels::StyleTeethLibraryPanel(&form, ui);
  for (TVLButton* b : {ui.loadCustomToothBtn, ui.moveTeethBtn, ui.rotateTeethBtn, ui.scaleTeethBtn, ui.btnVertical,
                       ui.btnMoveAll, ui.btnFreely, ui.btnHorizontal})
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << b->objectName().toStdString();
  EXPECT_TRUE(ui.moveTeethBtn->isChecked());
  EXPECT_TRUE(ui.btnFreely->isChecked());
  // The folder string is joined directly to the file name, so it has to end in a way that lets the
  // name follow.
  EXPECT_TRUE(form.styleSheet().contains(ResourceVLFolder() + "check-square-on.png);}"));
  // A style sheet accepts a path to a missing picture, so the text check above would pass without
  // the file; this one looks on disk.
  EXPECT_TRUE(QFileInfo::exists(ResourceVLFolder() + "check-square-on.png"));
  // Pins the check-box rule to the very start of the form's style sheet, so text placed in front
  // of it fails here.
  EXPECT_TRUE(form.styleSheet().startsWith("QCheckBox { background-color: black;"));
}

}  // namespace
