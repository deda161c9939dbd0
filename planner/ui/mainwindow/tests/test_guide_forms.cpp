// The surgical-guide and undercut forms as generated: the widget trees with their object names,
// texts, sizes and style sheets, the placeholder panels in their grid rows, and the form texts
// before the main window dresses anything.
#include "TestSupport.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_modelUndercutFrm.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLayout>
#include <QToolButton>

namespace {

struct Expected {
  const char* name;
  const char* text;   // for labels and buttons; null: none checked
  int fixedHeight;    // 0: not fixed
  const char* style;  // null: not checked
};

// The named child of `root` with the expected text, fixed height and style sheet.
void ExpectWidget(QWidget* root, const Expected& e) {
  SCOPED_TRACE(e.name);
  QWidget* widget = root->findChild<QWidget*>(QString::fromLatin1(e.name));
  ASSERT_NE(widget, nullptr);
  auto* label = qobject_cast<QLabel*>(widget);
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (e.text && label) {
    EXPECT_EQ(label->text(), QString::fromUtf8(e.text));
  }
  if (e.text && button) {
    EXPECT_EQ(button->text(), QString::fromUtf8(e.text));
  }
  if (e.fixedHeight) {
    EXPECT_EQ(widget->minimumHeight(), e.fixedHeight);
    EXPECT_EQ(widget->maximumHeight(), e.fixedHeight);
  }
  if (e.style) {
    EXPECT_EQ(widget->styleSheet(), QString::fromUtf8(e.style));
  }
  EXPECT_TRUE(widget->isEnabled());
  if (button) {
    EXPECT_FALSE(button->isChecked());
  }
}

// The placeholder's own layout: only its empty nested layout (or nothing at all).
void ExpectEmptyPlaceholder(QWidget* panel, bool nested) {
  ASSERT_NE(panel, nullptr);
  SCOPED_TRACE(panel->objectName().toStdString());
  ASSERT_NE(panel->layout(), nullptr);
  ASSERT_EQ(panel->layout()->count(), nested ? 1 : 0);
  if (nested) {
    QLayout* inner = panel->layout()->itemAt(0)->layout();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count(), 0);
  }
}

// The grid row of a widget in the grid that holds it (directly or in a nested layout), -1 none.
int GridRow(QGridLayout* grid, QWidget* widget) {
  for (int i = 0; i < grid->count(); ++i) {
    QLayoutItem* item = grid->itemAt(i);
    const bool here = item->widget() == widget || (item->layout() && item->layout()->indexOf(widget) >= 0);
    if (!here) continue;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    return row;
  }
  return -1;
}

}  // namespace

TEST(GuideForms, SurgicalGuideFormTree) {
  vltest::App();
  QWidget host;
  Ui_createSurgicalGuideFrm form;
  form.setupUi(&host);
  EXPECT_EQ(host.objectName(), "createSurgicalGuideFrm");
  EXPECT_EQ(host.windowTitle(), "Form");
  EXPECT_EQ(host.size(), QSize(400, 390));
  EXPECT_EQ(form.modelBitesplintPnl->parentWidget(), &host);
  EXPECT_EQ(form.modelBitesplintPnl->styleSheet(), "color: white;");
  const Expected widgets[] = {
      {"label_89", "Define Scan for Surgical Guide", 0, "color: #ff8c3c; \nbackground-color: transparent;\n"},
      {"toolButton_2", "i", 15, "color: #ff8c3c; \nbackground-color: transparent;\nborder: none;\n"},
      {"label_25", "", 1, "border-top: 1px solid #ff8c3c; \n\n"},
      {"modelBiteCancelBiteMargin", "...", 32, nullptr},
      {"modelBiteSelectBiteMargin", "...", 32, nullptr},
      {"label_88", "Surgical guide parameters", 0, "color: white; \nbackground-color: transparent;\n"},
      {"label_90", "", 1, "border-top: 1px solid white;"},
      {"modelBitesplintCancelBtn", "...", 32, nullptr},
      {"modelBitesplintApplyBtn", "...", 32, nullptr},
  };
  for (const Expected& e : widgets) ExpectWidget(&host, e);
  EXPECT_TRUE(form.label_89->wordWrap());
  EXPECT_EQ(form.label_89->font().family(), "Segoe UI Semibold");
  for (TVLButton* button : {form.modelBiteCancelBiteMargin, form.modelBiteSelectBiteMargin,
                            form.modelBitesplintCancelBtn, form.modelBitesplintApplyBtn}) {
    EXPECT_EQ(button->parentWidget(), form.modelBitesplintPnl);
    EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  }
  // The six rows sit in grid rows 2 to 7 (0 and 1 stay empty), each with only its empty layout.
  QWidget* const rows[] = {form.biteSplintSmoothingPnl, form.biteSplintOcclThickPnl,
                           form.biteSplintPeriThickPnl, form.sleeveOffsetPnl,
                           form.implantSleeveSupportPnl, form.pinSleeveSupportPnl};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(GridRow(form.gridLayout_2, rows[i]), i + 2);
    EXPECT_EQ(rows[i]->minimumHeight(), 10);
    ExpectEmptyPlaceholder(rows[i], true);
  }

  // A host that has a name keeps it.
  QWidget named;
  named.setObjectName("guideHost");
  Ui_createSurgicalGuideFrm second;
  second.setupUi(&named);
  EXPECT_EQ(named.objectName(), "guideHost");
}

TEST(GuideForms, UndercutFormTree) {
  vltest::App();
  QWidget host;
  Ui_modelUndercutFrm form;
  form.setupUi(&host);
  EXPECT_EQ(host.objectName(), "modelUndercutFrm");
  EXPECT_EQ(host.windowTitle(), "Form");
  EXPECT_EQ(host.size(), QSize(400, 682));
  EXPECT_EQ(form.modelUndercutPnl->styleSheet(),
            "\n/*        background-color: rgb(19, 19, 19); */\n        color: white;");
  const Expected widgets[] = {
      {"label_79", "Define Scan for Block Out", 0,
       "color: #ff8c3c; \nbackground-color: transparent;\n/* border-bottom: 1px solid #ff8c3c; */\n"},
      {"label_4", "i", 0, "color: #ff8c3c; \nbackground-color: transparent;\nborder: none;"},
      {"label_23", "", 1, "border-top: 1px solid #ff8c3c; \nbackground-color: transparent;"},
      {"btnSelectGuideSource", "Choose scan", 32, nullptr},
      {"label_69", "Insert Direction/Block Out", 0, "color: #ff8c3c; \nbackground-color: transparent;\n"},
      {"toolButton_8", "i", 15, "color: #ff8c3c; \nbackground-color: transparent;\nborder: none;"},
      {"label_70", "", 1, "border-top: 1px solid #ff8c3c; background: transparent;"},
      {"insertDirectionFromViewBtn", "...", 32, nullptr},
      {"label", "Block Out Parameter", 0, ""},
      {"label_3", "i", 0, ""},
      {"label_2", "", 1, "border-top: 1px solid white;"},
      {"modelUndercutCancelBtn", "...", 32, nullptr},
      {"modelUndercutApplyBtn", "...", 32, nullptr},
  };
  for (const Expected& e : widgets) ExpectWidget(&host, e);
  EXPECT_EQ(form.label_79->maximumHeight(), 15);
  for (QLabel* mark : {form.label_4, form.label_3}) {
    EXPECT_EQ(mark->minimumWidth(), 15);
    EXPECT_EQ(mark->maximumWidth(), 15);
    EXPECT_EQ(mark->alignment(), Qt::AlignCenter);
  }
  // Five rows in grid rows 0 to 4; the last sits in an extra layout and has no nested one.
  const struct {
    QWidget* panel;
    int minimumHeight;
    bool nested;
  } rows[] = {{form.bottomSideOffsetPnl, 10, true},
              {form.bottomSideAnglePnl, 9, true},
              {form.bottomSideUppercutsPnl, 10, true},
              {form.biteSplintBottomSmoothingPnl, 10, true},
              {form.biteSplintMillingDiamPnl, 10, false}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GridRow(form.gridLayout_4, rows[i].panel), i);
    EXPECT_EQ(rows[i].panel->minimumHeight(), rows[i].minimumHeight);
    ExpectEmptyPlaceholder(rows[i].panel, rows[i].nested);
  }
  EXPECT_EQ(form.gridLayout_4->indexOf(form.biteSplintMillingDiamPnl), -1) << "inside its own layout";
}
