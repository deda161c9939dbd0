// The main window form's frame and its 3D panels as setupUi leaves them: the window, the view
// host's column of 26 panels in creation order, their stacking in raise order, the texts of
// retranslateUi, and the tree of the three panels around the 3D view.
#include "MainFormStyles.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

// A layout's items that are not spacers, laid out recursively (nested layouts count by their
// own items).
int WidgetItems(const QLayout* layout) {
  // Adds 1 for a widget and the subtotal of a nested layout, which adds nothing for itself. A row
  // of two widgets, a spacer and a nested layout with one widget gives 2 + 0 + 1 = 3; a layout
  // that holds only empty layouts gives 0, where count() would give 1.
  int count = 0;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    // A widget ends the descent here: it counts once, and what its own inner layout holds is left
    // out. A spacer is neither widget nor layout and falls through both branches.
    if (item->widget()) ++count;
    else if (item->layout()) count += WidgetItems(item->layout());
  }
  return count;
}

// The panels among pnlParent's children, bottom of the stack first.
QList<QWidget*> Stacking(const Ui_TfrmMainFormClass& ui) {
  // Qt keeps sibling widgets in stacking order in the parent's child list, and raise() moves a
  // widget to its end, so walking children() reads the stack from the bottom up. The list also
  // holds pnlParentLayout, which the cast drops, and may hold widgets that are no form panels,
  // which contains() drops.
  const QList<QWidget*> panels = ui.FormPanels();
  QList<QWidget*> stack;
  for (QObject* child : ui.pnlParent->children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && panels.contains(widget)) stack << widget;
  return stack;
}

// Runs setupUi once on a nameless window and once on a named one: the form's name goes only to a
// window that has none, so a name given beforehand survives.
TEST(MainFormFrame, TheWindowGetsItsNameSizeAndTitle) {
  // Qt needs its application object before the first widget is built, so this call stays ahead of
  // the QMainWindow.
  vltest::App();
  for (const QString& given : {QString(), QStringLiteral("plannerWindow")}) {
    QMainWindow window;
    window.setObjectName(given);
    Ui_TfrmMainFormClass ui;
    ui.setupUi(&window);
    EXPECT_EQ(window.objectName(), given.isEmpty() ? QStringLiteral("TfrmMainFormClass") : given);
    // Read before any show(), so this is the size setupUi sets, not one a screen or window manager
    // has cut down.
    EXPECT_EQ(window.size(), QSize(1050, 4095));
    EXPECT_EQ(window.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(window.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(window.windowTitle(), "3D View");
    EXPECT_EQ(window.centralWidget(), ui.centralWidget);
    // Stops the test before itemAt(0), which returns null on an empty layout and would crash the
    // next line.
    ASSERT_EQ(ui.verticalLayout->count(), 1);
    EXPECT_EQ(ui.verticalLayout->itemAt(0)->widget(), ui.pnlParent);
    EXPECT_EQ(ui.verticalLayout->spacing(), 0);
    EXPECT_EQ(ui.verticalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
  }
}

// Checks two separate orders of the same panels: their index in pnlParentLayout, which follows
// FormPanels(), and their place in the parent's child list, which follows RaiseOrder(). Adding or
// moving a panel has to keep both lists in step.
TEST(MainFormFrame, TwentySixPanelsInCreationOrderStackedInRaiseOrder) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  EXPECT_EQ(ui.pnlParentLayout->spacing(), 5);
  EXPECT_EQ(ui.pnlParentLayout->contentsMargins(), QMargins(10, 10, 10, 33));

  const QList<QWidget*> panels = ui.FormPanels();
  ASSERT_EQ(panels.size(), 26);
  // With 26 items in the layout and each panel found at its own index below, there is no room for
  // a spacer or a foreign widget. This holds for the form straight after setupUi; once
  // vl::form::FloatFormPanels has run, the panels are no longer in this layout.
  ASSERT_EQ(ui.pnlParentLayout->count(), 26);
  for (int i = 0; i < panels.size(); ++i) {
    ASSERT_NE(panels[i], nullptr) << "panel " << i + 1;
    SCOPED_TRACE(panels[i]->objectName().toStdString());
    EXPECT_EQ(panels[i]->parentWidget(), ui.pnlParent);
    EXPECT_EQ(ui.pnlParentLayout->indexOf(panels[i]), i);
    EXPECT_EQ(ui.pnlParentLayout->stretch(i), 0);
  }
  // Raising all 26 once leaves them stacked bottom to top in the raise order.
  const QList<QWidget*> raised = ui.RaiseOrder();
  // Sets ignore order and repeats, so this only proves that both lists name the same panels. A
  // panel listed twice in the raise order shows up in the next comparison, because a child occurs
  // once in the stack.
  EXPECT_EQ(QSet<QWidget*>(raised.begin(), raised.end()), QSet<QWidget*>(panels.begin(), panels.end()));
  EXPECT_EQ(Stacking(ui), raised);
  EXPECT_EQ(raised.first(), ui.pnlVLToolbar);
  EXPECT_EQ(raised.last(), ui.changeMeasurementPnl);

  // The toolbar strip: 20 high at least, an invisible border and an empty inner layout.
  EXPECT_EQ(ui.pnlVLToolbar->minimumSize(), QSize(0, 20));
  EXPECT_EQ(ui.pnlVLToolbar->styleSheet(), "border: 1px solid transparent;");
  EXPECT_EQ(ui.pnlVLToolbarLayout->count(), 0);
  EXPECT_EQ(ui.pnlVLToolbarLayout->spacing(), 6);

  // The panels of this frame are created visible.
  for (QWidget* panel : {static_cast<QWidget*>(ui.pnlVLToolbar), ui.freeModellationPnl, ui.generateSrfcPnl,
                         ui.specialModePnl, ui.superpositionControlViewPnl, ui.refAndMatchingScan3DPnl, ui.vl3DPnl,
                         ui.vl3DPnlButtons, ui.widgetVolumeOptions, static_cast<QWidget*>(ui.label1STLRegistration),
                         ui.pnlGenerateSurface})
    EXPECT_FALSE(panel->isHidden()) << panel->objectName().toStdString();
}

TEST(MainFormFrame, RetranslationIsStableAndNeedsNoTranslator) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // Takes a snapshot of the title and of each label and button text. The object name in front of
  // the text shows in a failure which widget changed; combo box entries are not part of it.
  const auto texts = [&] {
    QStringList all{window.windowTitle()};
    for (QLabel* label : window.findChildren<QLabel*>()) all << label->objectName() + "=" + label->text();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      all << button->objectName() + "=" + button->text();
    return all;
  };
  // Has to be taken before the second retranslateUi, as it is what the later snapshot is held
  // against. No widget is added or removed in between, so findChildren returns the same order both
  // times.
  const QStringList first = texts();
  ui.retranslateUi(&window);
  EXPECT_EQ(texts(), first);
  // The actual texts are copied when the table is built, after the second retranslateUi, so they
  // are the retranslated ones. The cmbQuality row covers an entry the snapshot leaves out.
  const struct {
    QString actual;
    const char* expected;
  } cases[] = {{ui.refAndMatchLbl->text(), "3D VIEW OF REFERENCE AND MATCHING SCAN"},
               {ui.lbl3DTop->text(), "3D VIEW"},
               {ui.label1STLRegistration->text(), "PATIENT ANATOMY"},
               {ui.label2STLRegistration->text(), "LOADED FILE"},
               {ui.label3STLRegistration->text(), "SUPERPOSITION"},
               {ui.label_13->text(), "W/L: "},
               {ui.cmbQuality->itemText(3), "Performance Quality"},
               {ui.lblSuperpositionTop->text(), "SUPERPOSITION CONTROL VIEW"}};
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(MainFormFrame, TheThreeDPanelsTree) {
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // Qt's QWIDGETSIZE_MAX, the maximum of a widget without a limit. A minimum of {0, 30} with a
  // maximum of {kMax, 30} thus means a height fixed at 30 and a free width.
  constexpr int kMax = 16777215;
  // One row per widget. In checkable, 1 is a checkable button, 0 a plain one and -1 skips the
  // button checks, so checked is not read in a -1 row.
  const struct {
    QWidget* widget;
    QWidget* parent;
    QSize min, max;
    const char* text;  // nullptr: no text property checked
    int checkable;     // -1: not a button
    bool checked;
  } rows[] = {
      {ui.refAndMatchLbl, ui.refAndMatchingScan3DPnl, {0, 30}, {kMax, 30}, "3D VIEW OF REFERENCE AND MATCHING SCAN", -1, false},
      {ui.label_32, ui.refAndMatchingScan3DPnl, {0, 1}, {kMax, 1}, "", -1, false},
      {ui.refAndMatchingScanLeft, ui.refAndMatchingScan3DPnlInner, {0, 0}, {kMax, kMax}, nullptr, -1, false},
      {ui.refAndMatchingScanRight, ui.refAndMatchingScan3DPnlInner, {0, 0}, {kMax, kMax}, nullptr, -1, false},
      {ui.label_33, ui.refAndMatchingScan3DPnl, {0, 1}, {kMax, 1}, "", -1, false},
      {ui.refAndMatchingScan3DButtonsPnl, ui.refAndMatchingScan3DPnl, {0, 50}, {kMax, 50}, nullptr, -1, false},
      {ui.lbl3DTop, ui.vl3DPnl, {0, 30}, {kMax, 30}, "3D VIEW", -1, false},
      {ui.label_18, ui.vl3DPnl, {0, 1}, {kMax, 1}, "", -1, false},
      {ui.vl3DPnlInner, ui.vl3DPnl, {0, 0}, {kMax, kMax}, nullptr, -1, false},
      {ui.line_2, ui.vl3DPnl, {0, 0}, {kMax, 1}, nullptr, -1, false},
      {ui.view3DButtonsPnl, ui.vl3DPnl, {0, 51}, {kMax, 51}, nullptr, -1, false},
      {ui.vl3DPnlButtons, ui.pnlParent, {0, 40}, {kMax, 40}, nullptr, -1, false},
      {ui.showHideVolume3DWidget, ui.vl3DPnlButtons, {50, 32}, {kMax, 32}, nullptr, -1, false},
      {ui.showHideVolume3D, ui.showHideVolume3DWidget, {32, 32}, {32, kMax}, "", 1, true},
      {ui.bonesBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "", 1, false},
      {ui.xRayBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "", 1, true},
      {ui.softTissueBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "", 1, false},
      {ui.teethBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "", 1, false},
      {ui.exampleSettingsPnl, ui.vl3DPnlButtons, {150, 0}, {200, kMax}, nullptr, -1, false},
      {ui.contrastSettingsPnl, ui.vl3DPnlButtons, {150, 0}, {200, kMax}, nullptr, -1, false},
      {ui.sculptingBtn, ui.vl3DPnlButtons, {24, 24}, {24, 24}, "...", 0, false},
      {ui.scout3DBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "...", 1, false},
      {ui.scout3DBtnPlane, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "...", 1, false},
      {ui.headTopBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, ">", 0, false},
      {ui.headBottomBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, ">", 0, false},
      {ui.headLeftBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, ">", 0, false},
      {ui.headRightBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, ">", 0, false},
      {ui.headFrontBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, ">", 0, false},
      {ui.headBackBtn, ui.vl3DPnlButtons, {32, 32}, {32, 32}, "<", 0, false},
  };
  for (const auto& row : rows) {
    ASSERT_NE(row.widget, nullptr);
    SCOPED_TRACE(row.widget->objectName().toStdString());
    EXPECT_EQ(row.widget->parentWidget(), row.parent);
    EXPECT_EQ(row.widget->minimumSize(), row.min);
    EXPECT_EQ(row.widget->maximumSize(), row.max);
    if (row.text) {
      // Reading the text as a property serves labels and buttons alike without a cast. A widget
      // without that property yields an empty string too, so an expected "" would pass on it; such
      // rows carry nullptr instead.
      EXPECT_EQ(row.widget->property("text").toString(), QString::fromUtf8(row.text));
    }
    if (row.checkable >= 0) {
      auto* button = qobject_cast<QAbstractButton*>(row.widget);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->isCheckable(), row.checkable == 1);
      EXPECT_EQ(button->isChecked(), row.checked);
      // With autoExclusive on, checking one checkable button would uncheck its siblings under the
      // same parent, for example xRayBtn when bonesBtn is pressed.
      EXPECT_FALSE(button->autoExclusive());
      EXPECT_TRUE(button->icon().isNull()) << "icons come at run time";
      EXPECT_TRUE(button->toolTip().isEmpty());
    }
  }
  // The bar's order, left to right, with its two spacers.
  const QList<QWidget*> bar = {ui.showHideVolume3DWidget, ui.bonesBtn,   ui.xRayBtn,       ui.softTissueBtn,
                               ui.teethBtn,               nullptr,       ui.exampleSettingsPnl,
                               ui.contrastSettingsPnl,    nullptr,       ui.sculptingBtn,  ui.scout3DBtn,
                               ui.scout3DBtnPlane,        ui.headTopBtn, ui.headBottomBtn, ui.headLeftBtn,
                               ui.headRightBtn,           ui.headFrontBtn, ui.headBackBtn};
  // The panel's own layout holds a single item, the nested row with the buttons, so the order is
  // checked one level down.
  ASSERT_EQ(ui.vl3DPnlButtons->layout()->count(), 1);
  QLayout* row = ui.vl3DPnlButtons->layout()->itemAt(0)->layout();
  ASSERT_NE(row, nullptr);
  // 16 widgets and 2 spacers make 18 items. The loop relies on this count, since itemAt returns
  // null past the end.
  ASSERT_EQ(row->count(), bar.size());
  for (int i = 0; i < bar.size(); ++i) {
    if (bar[i]) {
      EXPECT_EQ(row->itemAt(i)->widget(), bar[i]) << i;
    } else {
      // A null entry in the list stands for a spacer, here at index 5 and 8, on either side of the
      // two settings panels.
      EXPECT_NE(row->itemAt(i)->spacerItem(), nullptr) << i;
    }
  }
  EXPECT_EQ(row->spacing(), 5);
  EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 10, 0));

  // The layouts the form leaves empty for the running system.
  for (QLayout* empty : std::initializer_list<QLayout*>{
           ui.refAndMatchingScan3DButtonsPnl->layout(), ui.refAndMatchingScanLeftLayout,
           ui.refAndMatchingScanRightLayout, ui.vl3DPnlInnerLayout, ui.view3DButtonsPnlLayout,
           ui.exampleSettingsPnlLayout, ui.contrastSettingsPnlLayout})
    EXPECT_EQ(WidgetItems(empty), 0);

  // Fonts and the look the Parts' style sheets give.
  for (QLabel* title : {static_cast<QLabel*>(ui.lbl3DTop), ui.refAndMatchLbl}) {
    // QFont::family() gives the family that was asked for, not the one the system substitutes, so
    // this passes on a machine without the font.
    EXPECT_EQ(title->font().family(), "Segoe UI Semibold");
    EXPECT_EQ(title->font().pointSize(), 11);
  }
  for (TVLButton* button : {ui.bonesBtn, ui.headTopBtn, ui.headBackBtn})
    EXPECT_EQ(button->font().pointSize(), 11);
  EXPECT_EQ(ui.refAndMatchingScan3DPnl->styleSheet(), vl::form::kDarkPanel);
  EXPECT_EQ(ui.lbl3DTop->styleSheet(), vl::form::kWhiteLabelWithToolTip);
  EXPECT_EQ(ui.label_33->styleSheet(), vl::form::kWhiteRuleBottom);
  // The selector with the object name limits the rule to this panel. Without it the style would
  // reach the buttons inside as well, and renaming the panel would make the rule match nothing.
  EXPECT_TRUE(ui.vl3DPnlButtons->styleSheet().startsWith("QWidget#vl3DPnlButtons"));
  EXPECT_EQ(ui.line_2->frameShape(), QFrame::HLine);
}

// Laid out and shown, the fixed heights come out as designed.
TEST(MainFormFrame, FixedHeightsHoldInTheLaidOutColumn) {
  // The other tests in this group read limits on a form that is never shown; this one reads the
  // geometry the layouts produce from them. Where minimum and maximum agree, as in 40 for
  // vl3DPnlButtons, the result does not depend on how tall the window gets.
  vltest::App();
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  window.show();
  // Lets pending layout and resize events run, so the sizes below are settled.
  QApplication::processEvents();
  EXPECT_EQ(ui.vl3DPnlButtons->height(), 40);
  EXPECT_EQ(ui.view3DButtonsPnl->height(), 51);
  EXPECT_EQ(ui.refAndMatchingScan3DButtonsPnl->height(), 50);
  EXPECT_EQ(ui.lbl3DTop->height(), 30);
  EXPECT_EQ(ui.showHideVolume3DWidget->height(), 32);
  EXPECT_EQ(ui.sculptingBtn->size(), QSize(24, 24));
  EXPECT_EQ(ui.scout3DBtn->size(), QSize(32, 32));
}

}  // namespace
