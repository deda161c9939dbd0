// The info box: its lines, its rectangle in a view, hit tests with inclusive edges, moving it
// with the mouse, and the text-size override of a view.

#include "SceneTestSupport.h"
#include "TInfoBox.h"

namespace {

using scenetest::FakePlannerServices;
using scenetest::TestVolume;
using scenetest::ViewPane;

class InfoBox : public ::testing::Test {
 protected:
  InfoBox() : pane(volume.Get()) {}

  TestVolume volume;
  FakePlannerServices services;
  ViewPane pane;
};

TEST_F(InfoBox, LinesOutsideTheRangeAreIgnored) {
  TInfoBox box;
  box.SetLineCount(2);
  box.SetLine("first", 0);
  box.SetLine("ignored", 2);
  box.SetLine("ignored", -1);
  EXPECT_EQ(box.GetLine(0), "first");
  EXPECT_EQ(box.GetLine(1), "");
  EXPECT_FALSE(box.GetLine(1).isNull());
  EXPECT_TRUE(box.GetLine(2).isNull());
  const QString texts[] = {"a", "b"};
  box.SetLines(texts);
  EXPECT_EQ(box.GetLine(1), "b");
  box.SetLineCount(-4);
  EXPECT_EQ(box.GetLineCount(), 0);
}

TEST_F(InfoBox, RectangleHangsBelowAndRightOfTheAnchor) {
  TInfoBox box;
  box.SetLineCount(2);
  box.SetLine("12.5 mm", 0);
  box.SetLine("a longer second line", 1);
  const double anchor[3] = {10.3, 12.6, 4};
  box.SetAnchor(anchor);
  box.Layout(pane.widget);
  const auto p = pane.Screen(anchor);
  EXPECT_EQ(box.GetLeft(), static_cast<int>(p[0]));
  EXPECT_EQ(box.GetTop(), static_cast<int>(p[1]));
  const int widest = pane.widget->TextWidth("a longer second line");
  EXPECT_EQ(box.GetRight(), box.GetLeft() + widest);
  EXPECT_EQ(box.GetBottom(), box.GetTop() + 2 * pane.widget->TextHeight());

  // Edges included.
  EXPECT_TRUE(box.HitTest(box.GetLeft(), box.GetTop(), pane.widget));
  EXPECT_TRUE(box.HitTest(box.GetRight() + 0.9, box.GetBottom() + 0.9, pane.widget));
  EXPECT_FALSE(box.HitTest(box.GetRight() + 1, box.GetTop(), pane.widget));
  EXPECT_FALSE(box.HitTest(box.GetLeft() - 0.1, box.GetTop(), pane.widget));
}

TEST_F(InfoBox, AnEmptyBoxIsOnePixel) {
  TInfoBox box;
  const double anchor[3] = {10, 10, 4};
  box.SetAnchor(anchor);
  const auto p = pane.Screen(anchor);
  EXPECT_TRUE(box.HitTest(p[0], p[1], pane.widget));
  EXPECT_EQ(box.GetRight(), box.GetLeft());
  EXPECT_EQ(box.GetBottom(), box.GetTop());
  EXPECT_FALSE(box.HitTest(p[0] + 1, p[1], pane.widget));
}

TEST_F(InfoBox, MovingFollowsTheMouse) {
  TInfoBox box;
  box.SetLineCount(1);
  box.SetLine("x", 0);
  const double anchor[3] = {10, 10, 4};
  box.SetAnchor(anchor);
  box.Layout(pane.widget);
  const int left = box.GetLeft();
  // The mouse moved 8 pixels right and 4 up: previous - current = (-8, 4).
  box.MoveBy(-8, 4, pane.widget);
  EXPECT_EQ(box.GetLeft(), left + 8);
  double moved[3];
  box.GetAnchor(moved);
  EXPECT_NEAR(moved[0], 12, 1e-9);
  EXPECT_NEAR(moved[1], 9, 1e-9);
  EXPECT_NEAR(moved[2], 4, 1e-9);

  box.MoveBy(-8, 4, nullptr);  // without a view only the rectangle moves
  box.GetAnchor(moved);
  EXPECT_NEAR(moved[0], 12, 1e-9);
  EXPECT_EQ(box.GetLeft(), left + 16);
}

TEST_F(InfoBox, TextSizeOverrideUsesTheOverlayFamily) {
  TInfoBox box;
  box.SetFont(QFont("Serif", 30));
  EXPECT_EQ(box.GetFontFamily(), QFont("Serif", 30).family());
  box.SetLineCount(1);
  pane.widget->SetTextSizeOverrideOn(1);
  box.Layout(pane.widget);
  EXPECT_EQ(pane.widget->GetFont().pointSize(), 15);  // 180 / 12
  EXPECT_EQ(pane.widget->GetFont().family(), services.overlayFont.family());
  pane.widget->SetTextSizeOverrideOn(0);
  box.Layout(pane.widget);
  EXPECT_EQ(pane.widget->GetFont().pointSize(), 30);
}

TEST_F(InfoBox, DrawingNeedsNothingButAView) {
  TInfoBox box;
  box.SetLineCount(1);
  box.SetLine("(empty)", 0);
  box.SetTextColor(Qt::yellow);
  box.Draw(pane.widget);
  box.Draw(nullptr);
  EXPECT_EQ(box.GetTextColor(), QColor(Qt::yellow));
  EXPECT_GT(box.GetWidestLine(), 0);
}

}  // namespace
