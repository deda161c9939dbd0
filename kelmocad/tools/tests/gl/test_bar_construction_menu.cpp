// Tool 66's context menu on a provisional's bar in a 3D view seen from above, reached by the right
// mouse button as the view sends it: a right release on a control point (or on the bar's curve,
// the nearest point) opens the menu on that point, elsewhere nothing opens.  The entries and their
// order; the panel's four callbacks get the point's index and the index is reset after each;
// "Apply To All" and "Paste" are one undo group "Bar Construction" each that undo restores, and
// one "Copy" serves one "Paste".
#include "BarToolScene.h"
#include "xParametricCrossSection.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace {

struct BarMenu : BarToolScene {
  ~BarMenu() override {
    if (tool && tool->GetContextMenu()) tool->GetContextMenu()->hide();
  }
  // A right click at a pixel through the tool, as the view sends it.
  bool RightClick(const std::array<int, 2>& p) {
    tool->OnRightButtonDown(p[0], p[1], 0, scene.view);
    const bool handled = tool->OnRightButtonUp(p[0], p[1], 0, scene.view);
    vltest::Settle();
    return handled;
  }
  QAction* Entry(const QString& text) const {
    for (QAction* a : tool->GetContextMenu()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }
  // Opens the menu on control point `index` by a right click on it and picks the entry.
  void Choose(int index, const QString& text) {
    ASSERT_TRUE(RightClick(PixelOf(Bar().ControlPoints[size_t(index)])));
    ASSERT_EQ(tool->GetMenuPointIndex(), index);
    ASSERT_TRUE(tool->GetContextMenu()->isVisible());
    QAction* action = Entry(text);
    ASSERT_NE(action, nullptr) << text.toStdString();
    tool->GetContextMenu()->hide();
    action->trigger();
    EXPECT_EQ(tool->GetMenuPointIndex(), -1) << "every entry resets the point";
  }
};

}  // namespace

TEST_F(BarMenu, ARightClickOnAPointOrTheCurveOpensTheMenuOnThatPoint) {
  // The menu pops up with a pointer grab, which a popup of another test on a shared screen may hold.
  if (!vltest::OnOwnXScreen()) return;
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(Bar().ControlPoints.size(), 5u);
  std::vector<std::string> texts;
  for (QAction* a : tool->GetContextMenu()->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"Edit Cross-Section", "-", "Load From File", "Load From Library",
                                             "Save To Library", "-", "Apply To All", "Copy", "Paste"}));
  EXPECT_FALSE(Entry("Paste")->isVisible()) << "nothing copied yet";

  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(RightClick(PixelOf(Bar().ControlPoints[size_t(i)])));
    EXPECT_EQ(tool->GetMenuPointIndex(), i);
    EXPECT_TRUE(tool->GetContextMenu()->isVisible());
    tool->GetContextMenu()->hide();
  }
  // On the curve a little before point 3: point 3; far from the bar nothing opens.
  const auto& a = Bar().ControlPoints[2];
  const auto& b = Bar().ControlPoints[3];
  const xIBar::Point near3{{0.2f * a[0] + 0.8f * b[0], 0.2f * a[1] + 0.8f * b[1], 0.2f * a[2] + 0.8f * b[2]}};
  EXPECT_TRUE(RightClick(PixelOf(near3)));
  EXPECT_EQ(tool->GetMenuPointIndex(), 3);
  tool->GetContextMenu()->hide();
  const auto far = scene.Pixel(a[0], a[1] + 12.0, a[2]);
  EXPECT_FALSE(RightClick(far));
  EXPECT_EQ(tool->GetMenuPointIndex(), -1);
  EXPECT_FALSE(tool->GetContextMenu()->isVisible());
}

TEST_F(BarMenu, ThePanelsCallbacksGetThePointsIndex) {
  // The menu pops up with a pointer grab, which a popup of another test on a shared screen may hold.
  if (!vltest::OnOwnXScreen()) return;
  ASSERT_NE(tool, nullptr);
  std::vector<std::pair<std::string, int>> calls;
  tool->editCallback = [&calls](int i) { calls.emplace_back("edit", i); };
  tool->fileCallback = [&calls](int i) { calls.emplace_back("file", i); };
  tool->libraryCallback = [&calls](int i) { calls.emplace_back("library", i); };
  tool->saveCallback = [&calls](int i) { calls.emplace_back("save", i); };
  Choose(1, "Edit Cross-Section");
  Choose(2, "Load From File");
  Choose(3, "Load From Library");
  Choose(4, "Save To Library");
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"edit", 1}, {"file", 2}, {"library", 3}, {"save", 4}}));
  // A callback the panel did not set is skipped; the point is reset all the same.
  tool->saveCallback = nullptr;
  Choose(0, "Save To Library");
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(BarMenu, ApplyToAllAndCopyPasteAreUndoableBarConstructionSteps) {
  // The menu pops up with a pointer grab, which a popup of another test on a shared screen may hold.
  if (!vltest::OnOwnXScreen()) return;
  ASSERT_NE(tool, nullptr);
  xIBar& bar = Bar();
  bar.SetCrossSection(3, xParametricCrossSection::MakeCircle(3.0f));
  const auto before = bar.GetCrossSections();
  double barBefore[6];
  bar.GetBarPolyData()->GetBounds(barBefore);

  Choose(3, "Apply To All");
  ASSERT_EQ(bar.GetCrossSections().size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(bar.GetCrossSection(i).IsEquivalentTo(xParametricCrossSection::MakeCircle(3.0f))) << i;
  EXPECT_EQ(scene.runtime.undo->GetUndoText(), "Bar Construction");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(bar.GetCrossSections(), before) << "undo gives the sections back";
  double shown[6];
  tool->GetBarMesh()->GetBounds(shown);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(shown[k], barBefore[k], 1e-9) << "the tool shows the restored bar";

  Choose(3, "Copy");
  EXPECT_TRUE(Entry("Paste")->isVisible());
  Choose(1, "Paste");
  EXPECT_TRUE(bar.GetCrossSection(1).IsEquivalentTo(bar.GetCrossSection(3)));
  EXPECT_FALSE(bar.GetCrossSection(0).IsEquivalentTo(bar.GetCrossSection(3)));
  EXPECT_FALSE(Entry("Paste")->isVisible()) << "one copy serves one paste";
  EXPECT_EQ(tool->GetCopiedCrossSection(), nullptr);
  EXPECT_EQ(scene.runtime.undo->GetUndoText(), "Bar Construction");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(bar.GetCrossSections(), before);
}
