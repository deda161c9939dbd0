// The chooser: its form as built, and which action a choice runs (one per tile, once; none when
// the dialog is closed by its close button or by Escape).

#include "ChooserDialog.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "VLImportExporForm.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// Runs `press` on the chooser once its event loop runs.
class ChooserPress {
 public:
  explicit ChooserPress(std::function<void(QDialog*)> press) {
    vl::kit::SetChooserDialogHook([this, press](QDialog* dialog) {
      seen = dialog;
      QTimer::singleShot(0, dialog, [dialog, press] { press(dialog); });
    });
  }
  ~ChooserPress() { vl::kit::SetChooserDialogHook(nullptr); }
  ChooserPress(const ChooserPress&) = delete;
  ChooserPress& operator=(const ChooserPress&) = delete;
  QDialog* seen = nullptr;
};

TEST(ChooserForm, BuildsTheGridTheSizesAndTheTexts) {
  vltest::App();
  QWidget widget;
  VLImportExporForm form;
  form.setupUi(&widget);
  EXPECT_EQ(widget.objectName(), "VLImportExporForm");
  EXPECT_EQ(widget.minimumSize(), QSize(620, 300));
  EXPECT_EQ(widget.maximumSize(), QSize(622, 305));
  EXPECT_EQ(widget.windowTitle(), "Form");
  EXPECT_EQ(form.titleLabel->text(), "What do you want to export");
  EXPECT_EQ(form.closeBtn->text(), "X");
  EXPECT_EQ(form.closeBtn->size(), QSize(18, 18));
  EXPECT_EQ(form.closeBtn->iconSize(), QSize(10, 10));
  EXPECT_EQ(form.titleLabel->maximumHeight(), 18);
  EXPECT_TRUE(form.titleLabel->wordWrap());
  // The tool-button frames are kept in a comment: not in force.
  EXPECT_TRUE(widget.styleSheet().contains("/*\nQToolButton { border: 1px solid #464646; }"));

  // Upper row at grid row 3, lower row at 5, columns 0 and 2 around a 20-pixel gap.
  const struct {
    TVLButton* button;
    int row;
    int column;
  } cells[] = {{form.upperLeftBtn, 3, 0}, {form.upperRightBtn, 3, 2}, {form.lowerLeftBtn, 5, 0}, {form.lowerRightBtn, 5, 2}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    const int index = form.gridLayout->indexOf(c.button);
    ASSERT_GE(index, 0);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    form.gridLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(c.button->size(), QSize(300, 64));
    EXPECT_EQ(c.button->text(), "...");
    EXPECT_EQ(c.button->font().family(), "Segoe UI Semibold");
    EXPECT_EQ(c.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
  // Tab order runs down the left column first.
  EXPECT_EQ(form.upperLeftBtn->nextInFocusChain(), form.lowerLeftBtn);
  EXPECT_EQ(form.lowerLeftBtn->nextInFocusChain(), form.upperRightBtn);
  EXPECT_EQ(form.upperRightBtn->nextInFocusChain(), form.lowerRightBtn);
}

// Each tile runs its own action exactly once, after the dialog has closed; close and Escape run
// none; a position outside 0-3 is skipped; a position given twice keeps only its last action.
TEST(ChooserDialog, RunsTheChosenActionOnceAndNoneWhenClosed) {
  vltest::App();
  QWidget window;
  window.resize(1000, 700);
  window.show();
  struct Case {
    const char* press;  // a tile, "closeBtn" or "Escape"
    std::vector<int> expected;
  } const cases[] = {{"upperLeftBtn", {0}},  {"upperRightBtn", {1}}, {"lowerLeftBtn", {2}},
                     {"lowerRightBtn", {3}}, {"closeBtn", {}},       {"Escape", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    std::vector<int> ran;
    bool hiddenFirst = true;
    QDialog* dialog = nullptr;
    std::vector<ChooserEntry> entries;
    for (int i = 0; i < 4; ++i)
      entries.push_back({QString("Choice %1").arg(i), QString(), i, [&, i] {
                           ran.push_back(i);
                           hiddenFirst = hiddenFirst && dialog != nullptr && !dialog->isVisible();
                         }});
    entries.push_back({"Nowhere", QString(), 4, [&] { ran.push_back(4); }});
    const QString target = c.press;
    ChooserPress press([&](QDialog* shown) {
      dialog = shown;
      if (target == "Escape") {
        QTest::keyClick(shown, Qt::Key_Escape);
      } else if (target == "closeBtn") {
        shown->findChild<QToolButton*>("closeBtn")->click();
      } else {
        TVLButton* tile = shown->findChild<TVLButton*>(target);
        tile->click();
        tile->click();  // a second click while the dialog is closing runs nothing
      }
    });
    ShowChooserDialog(&window, "Which one?", entries);
    ASSERT_NE(press.seen, nullptr);
    EXPECT_EQ(ran, c.expected);
    EXPECT_TRUE(hiddenFirst);
  }

  // Two entries on one position: the later one's action, once.
  std::vector<int> ran;
  ChooserPress press([](QDialog* shown) { shown->findChild<TVLButton*>("upperRightBtn")->click(); });
  ShowChooserDialog(&window, "Twice", std::vector<ChooserEntry>{{"First", QString(), 1, [&] { ran.push_back(1); }},
                                                                {"Second", QString(), 1, [&] { ran.push_back(2); }},
                                                                {"Third", QString(), 0, nullptr}});
  EXPECT_EQ(ran, std::vector<int>{2});
}

// Two entries hide the lower row; three leave the fourth tile showing "..." with no action; the
// box is 620 x 300 in the middle of the parent, over the shade and the band.
TEST(ChooserDialog, LaysOutTheTilesOverTheShadeAndTheBand) {
  vltest::App();
  QWidget window;
  window.setGeometry(0, 0, 1001, 701);
  window.show();
  struct Seen {
    QStringList visible;
    QString fourth;
    QRect box;
    QRect band;
    int layers = 0;
  };
  for (int count : {2, 3}) {
    SCOPED_TRACE(count);
    std::vector<ChooserEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({QString("Choice %1").arg(i), QString(), i, nullptr});
    Seen seen;
    ChooserPress press([&](QDialog* shown) {
      for (TVLButton* tile : shown->findChildren<TVLButton*>())
        if (!tile->isHidden()) seen.visible << tile->objectName();
      seen.fourth = shown->findChild<TVLButton*>("lowerRightBtn")->text();
      seen.box = QRect(shown->pos(), shown->size());
      for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->styleSheet() == vl::kit::ChooserBandStyle()) seen.band = child->geometry();
        if (child->styleSheet() == vl::kit::ChooserBandStyle() || child->styleSheet() == vl::kit::ChooserDimStyle())
          ++seen.layers;
      }
      shown->findChild<TVLButton*>("lowerRightBtn")->click();  // does nothing
      shown->findChild<QToolButton*>("closeBtn")->click();
    });
    ShowChooserDialog(&window, "Layout", entries);
    seen.visible.sort();
    if (count == 2) {
      EXPECT_EQ(seen.visible, (QStringList{"upperLeftBtn", "upperRightBtn"}));
    } else {
      EXPECT_EQ(seen.visible.size(), 4);
      EXPECT_EQ(seen.fourth, "...");
    }
    EXPECT_EQ(seen.layers, 2);
    // Half of 1001 x 701 rounds to 501 x 351.
    EXPECT_EQ(seen.box, QRect(window.mapToGlobal(QPoint(501 - 310, 351 - 150)), QSize(620, 300)));
    EXPECT_EQ(seen.band, QRect(QPoint(0, 351 - 148), QPoint(1000, 351 + 147)));
  }
}

}  // namespace
