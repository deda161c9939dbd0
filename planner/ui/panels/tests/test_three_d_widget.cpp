// The collapsible "3D VIEW" panel: its geometry from the anchor as template buttons come and go,
// collapsing to the title row with the lower edge kept, and the grid cells the buttons take.

#include "ScaleToScreen.h"
#include "TClickLabel.h"
#include "TThreeDWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QPushButton>

#include <memory>
#include <vector>

namespace {

class ThreeDWidgetTest : public ::testing::TestWithParam<QSize> {
 protected:
  ThreeDWidgetTest() {
    vltest::App();
    SetPrimaryScreenSizeOverride(GetParam());
    parent = std::make_unique<QWidget>();
    parent->resize(2000, 1200);
    panel = new TThreeDWidget(parent.get());
  }
  ~ThreeDWidgetTest() override { SetPrimaryScreenSizeOverride(QSize()); }
  static int W(int v) { return ScaleToScreen(v, "W"); }
  static int H(int v) { return ScaleToScreen(v, "H"); }
  // The cell of an added widget in the grid.
  std::pair<int, int> CellOf(QWidget* widget) const {
    int row = -1, column = -1, rows = 0, columns = 0;
    QGridLayout* grid = panel->GetContrastLayout();
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
    return {row, column};
  }

  std::unique_ptr<QWidget> parent;
  TThreeDWidget* panel = nullptr;
};

}  // namespace

TEST_P(ThreeDWidgetTest, GrowsUpwardsByRowsAndKeepsItsLowerEdge) {
  const double x = 1700.4;
  const double y = 1000.7;
  EXPECT_TRUE(panel->IsExpanded());
  EXPECT_EQ(panel->ExpandLabel()->property("arrowImage").toString(), "treeview-arrow-down.png");
  panel->PlaceAt(x, y);
  // A fresh panel already has one row of H(30) above the base height (n = 4).
  const QRect fresh(int(x - W(250)), int(y - H(30) - H(170)), W(240), H(120) + H(30));
  EXPECT_EQ(panel->geometry(), fresh);
  const int lowerEdge = fresh.top() + fresh.height();
  EXPECT_LE(std::abs(lowerEdge - int(y - H(50))), 1);

  std::vector<std::unique_ptr<QPushButton>> buttons;
  const struct {
    int rows;  // of H(30) above the base
    std::pair<int, int> cell;
  } steps[] = {{2, {2, 0}}, {2, {2, 1}}, {3, {3, 0}}};
  for (const auto& step : steps) {
    buttons.push_back(std::make_unique<QPushButton>());
    panel->AddWidget(buttons.back().get());
    EXPECT_EQ(CellOf(buttons.back().get()), step.cell);
    EXPECT_EQ(buttons.back()->height(), 27);
    EXPECT_EQ(panel->height(), H(120) + H(30) * step.rows) << step.rows;
    EXPECT_LE(std::abs(panel->y() + panel->height() - lowerEdge), 1);
  }

  // Collapsed: only the title row, W(240) x H(35), the lower edge where it was.
  panel->expandLblClicked();
  EXPECT_FALSE(panel->IsExpanded());
  EXPECT_EQ(panel->geometry(), QRect(int(x - W(250)), int(y - H(85)), W(240), H(35)));
  EXPECT_LE(std::abs(panel->y() + panel->height() - lowerEdge), 1);
  EXPECT_EQ(panel->ExpandLabel()->property("arrowImage").toString(), "treeview-arrow.png");
  EXPECT_TRUE(panel->GetContrastPanel()->isHidden());
  EXPECT_TRUE(panel->GetButtonRow()->isHidden());
  panel->expandLblClicked();
  EXPECT_EQ(panel->height(), H(120) + H(30) * 3);
  EXPECT_FALSE(panel->GetContrastPanel()->isHidden());

  // Cleared: the size of a fresh panel, and the next button in row 2, column 0 again; the buttons
  // themselves stay with their owner.
  panel->ClearWidgets();
  EXPECT_EQ(panel->geometry(), fresh);
  EXPECT_EQ(buttons.front()->parent(), panel->GetContrastPanel());
  auto again = std::make_unique<QPushButton>();
  panel->AddWidget(again.get());
  EXPECT_EQ(CellOf(again.get()), std::make_pair(2, 0));
  for (auto& button : buttons) button->setParent(nullptr);
  again->setParent(nullptr);
}

TEST_P(ThreeDWidgetTest, CompactControlsTakeTheFirstTwoRows) {
  QWidget* editor = new QWidget;
  QWidget* shading = new QWidget;
  panel->PlaceCompactControls(editor, shading);
  EXPECT_EQ(editor->parentWidget(), panel->GetContrastPanel());
  EXPECT_EQ(CellOf(editor), std::make_pair(0, 0));
  EXPECT_EQ(CellOf(shading), std::make_pair(1, 0));
  int row, column, rows, columns;
  panel->GetContrastLayout()->getItemPosition(panel->GetContrastLayout()->indexOf(shading), &row, &column, &rows,
                                              &columns);
  EXPECT_EQ(columns, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, ThreeDWidgetTest, ::testing::Values(QSize(1920, 1080), QSize(2560, 1440)));
