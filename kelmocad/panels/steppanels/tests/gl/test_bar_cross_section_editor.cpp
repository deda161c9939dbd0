// The cross-section editor as the bar construction panel opens it from tool 66's "Edit
// Cross-Section": Custom shows the cross-section view (view 6) inside the dialog with the tool's
// editor on the working copy; a square drawn after "Add Polyline" closes the outline, which
// disables the Add buttons, and Apply puts it at the edited control point as one undo step; an
// open outline is refused with "Cross-Section has to be closed!" and the dialog stays; closing
// leaves the bar as it was; the standard shapes follow their sliders and "Apply To All" gives
// every control point the same section.  The dialog with the drawn square is saved as
// "custom_outline_dialog.png" (looked at).
#include "BarPanelFixture.h"

#include "TEditBarCrossSectionWidget.h"
#include "TVLSettingsSlider.h"
#include "xEditCrossSectionWidget.h"
#include "xFrameWidget.h"
#include "xIBar.h"
#include "xParametricCrossSection.h"
#include "xUndoManager.h"
#include "xViewLayout.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QToolButton>

#include <vtkPoints.h>

#include <array>
#include <cmath>

namespace {

struct BarCrossSectionEditor : BarPanelFixture {
  // A click at a world point of the cross-section view, as the view hands it to the tool.
  void Click(xViewWidget* view, double x, double y) {
    const double world[3] = {x, y, 0};
    double display[3];
    view->WorldToDisplay(world, display);
    const int px = int(std::lround(display[0])), py = int(std::lround(display[1]));
    tool->OnMouseMove(px, py, px, py, 0, view, nullptr);
    tool->OnLeftButtonDown(px, py, 0, view);
    tool->OnLeftButtonUp(px, py, 0, view);
  }
  // Opens the editor on `index` through the tool's menu entry, acting on it while it runs.
  void EditThroughMenu(int index, std::function<void(TEditBarCrossSectionWidget*)> act) {
    WhenModal<TEditBarCrossSectionWidget>(std::move(act));
    tool->SetMenuPointIndex(index);
    tool->OnEditCrossSection();
  }
};

TEST_F(BarCrossSectionEditor, ACustomOutlineDrawnInTheDialogIsAppliedToThatControlPointAsOneUndoStep) {
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->editCallback) << "the panel gave tool 66 its handlers";
  ASSERT_GE(Bar()->ControlPoints.size(), 3u);
  const xParametricCrossSection before1 = Bar()->GetCrossSection(1);
  const xParametricCrossSection before0 = Bar()->GetCrossSection(0);
  bool ran = false;
  EditThroughMenu(1, [&](TEditBarCrossSectionWidget* dialog) {
    ran = true;
    ASSERT_NE(dialog->GetWorkingCopy(), nullptr);
    EXPECT_TRUE(dialog->GetWorkingCopy()->IsEquivalentTo(before1)) << "the copy mirrors the bar's section";
    dialog->GetShapeButton(3)->click();
    vltest::Settle();
    EXPECT_TRUE(dialog->GetShapeButton(3)->isChecked());
    EXPECT_FALSE(dialog->GetStandardShapesFrame()->isVisible());
    xFrameWidget* frame = layout->FindFrame(xEditCrossSectionWidget::kViewKind);
    ASSERT_NE(frame, nullptr) << "view 6 exists while the Custom shape is edited";
    EXPECT_TRUE(dialog->isAncestorOf(frame)) << "and stands in the dialog";
    ASSERT_NE(tool->GetCrossSectionEditor(), nullptr);
    EXPECT_EQ(tool->GetCrossSectionEditor()->GetSection(), dialog->GetWorkingCopy());
    EXPECT_TRUE(dialog->GetAddPolylineButton()->isEnabled());
    EXPECT_FALSE(dialog->GetRemoveLastButton()->isEnabled()) << "no piece yet";
    EXPECT_FALSE(dialog->GetClearButton()->isEnabled());

    dialog->GetAddPolylineButton()->click();
    xViewWidget* view = frame->GetView();
    for (const auto& p : std::vector<std::array<double, 2>>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
      Click(view, p[0], p[1]);
    EXPECT_TRUE(dialog->GetWorkingCopy()->IsClosed());
    EXPECT_FALSE(dialog->GetAddPolylineButton()->isEnabled()) << "a closed outline takes no more pieces";
    EXPECT_FALSE(dialog->GetAddArcButton()->isEnabled());
    EXPECT_TRUE(dialog->GetRemoveLastButton()->isEnabled());
    // The dialog as the user sees it, for a person to look at.
    view->UpdateView(false);
    vltest::Settle();
    dialog->grab().save(vltest::TestOutputFolder("bar_cross_section") + "/custom_outline_dialog.png");
    dialog->GetApplyButton()->click();
  });
  ASSERT_TRUE(ran);
  EXPECT_EQ(layout->FindFrame(xEditCrossSectionWidget::kViewKind), nullptr) << "view 6 goes with the dialog";
  EXPECT_EQ(tool->GetCrossSectionEditor(), nullptr);
  const xParametricCrossSection applied = Bar()->GetCrossSection(1);
  EXPECT_EQ(applied.GetShape(), xParametricCrossSection::Custom);
  EXPECT_TRUE(applied.IsClosed());
  ASSERT_EQ(applied.GetObjects().size(), 1u);
  EXPECT_TRUE(Bar()->GetCrossSection(0).IsEquivalentTo(before0)) << "only the edited point changes";
  EXPECT_GT(tool->GetBarMesh()->GetNumberOfPoints(), 0) << "the tool shows the rebuilt bar";

  runtime.undo->Undo();
  EXPECT_TRUE(Bar()->GetCrossSection(1).IsEquivalentTo(before1)) << "one undo step puts the section back";
}

TEST_F(BarCrossSectionEditor, AnOpenOutlineIsRefusedAndClosingLeavesTheBarAsItWas) {
  ASSERT_NE(tool, nullptr);
  const xParametricCrossSection before = Bar()->GetCrossSection(0);
  const int groups = runtime.undo->GetGroupCount();
  bool stayed = false;
  EditThroughMenu(0, [&](TEditBarCrossSectionWidget* dialog) {
    dialog->GetShapeButton(3)->click();
    vltest::Settle();
    xFrameWidget* frame = layout->FindFrame(xEditCrossSectionWidget::kViewKind);
    ASSERT_NE(frame, nullptr);
    dialog->GetAddPolylineButton()->click();
    Click(frame->GetView(), -1, -1);
    Click(frame->GetView(), 1, -1);
    Click(frame->GetView(), 1, 1);
    // A right click ends the polyline open.
    tool->OnRightButtonDown(0, 0, 0, frame->GetView());
    tool->OnRightButtonUp(0, 0, 0, frame->GetView());
    ASSERT_EQ(dialog->GetWorkingCopy()->GetObjects().size(), 1u);
    EXPECT_FALSE(dialog->GetWorkingCopy()->IsClosed());
    dialog->GetApplyToAllButton()->click();
    stayed = dialog->isVisible();
    // Square and back to Custom restarts the editing; one Remove Last takes one piece.
    dialog->GetShapeButton(0)->click();
    EXPECT_EQ(layout->FindFrame(xEditCrossSectionWidget::kViewKind), nullptr);
    dialog->GetShapeButton(3)->click();
    ASSERT_NE(layout->FindFrame(xEditCrossSectionWidget::kViewKind), nullptr);
    dialog->GetRemoveLastButton()->click();
    EXPECT_TRUE(dialog->GetWorkingCopy()->GetObjects().empty());
    dialog->GetCloseButton()->click();
  });
  EXPECT_TRUE(stayed) << "the dialog stays open after the refusal";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Error");
  EXPECT_EQ(messages[0].second, "Cross-Section has to be closed!");
  EXPECT_TRUE(Bar()->GetCrossSection(0).IsEquivalentTo(before));
  EXPECT_EQ(runtime.undo->GetGroupCount(), groups) << "the pieces' steps leave with the editor";
  EXPECT_EQ(layout->FindFrame(xEditCrossSectionWidget::kViewKind), nullptr);
}

TEST_F(BarCrossSectionEditor, StandardShapesFollowTheirSlidersAndApplyToAllGivesEveryPointTheSection) {
  ASSERT_NE(tool, nullptr);
  const int groups = runtime.undo->GetGroupCount();
  EditThroughMenu(1, [&](TEditBarCrossSectionWidget* dialog) {
    dialog->GetShapeButton(1)->click();
    EXPECT_FALSE(dialog->GetMajorSlider()->isVisible()) << "a circle has one diameter";
    dialog->GetShapeButton(2)->click();
    EXPECT_TRUE(dialog->GetMajorSlider()->isVisible());
    EXPECT_TRUE(dialog->GetStandardShapesFrame()->isVisible());
    dialog->GetMinorSlider()->setValue(2.0);
    dialog->GetMajorSlider()->setValue(4.0);
    EXPECT_FLOAT_EQ(dialog->GetWorkingCopy()->GetMinorDiameter(), 2.0f) << "at once";
    EXPECT_NE(Bar()->GetCrossSection(1).GetShape(), xParametricCrossSection::Ellipse) << "the bar waits for Apply";
    dialog->GetApplyToAllButton()->click();
  });
  const int count = int(Bar()->ControlPoints.size());
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const xParametricCrossSection s = Bar()->GetCrossSection(i);
    EXPECT_EQ(s.GetShape(), xParametricCrossSection::Ellipse);
    EXPECT_FLOAT_EQ(s.GetMinorDiameter(), 2.0f);
    EXPECT_FLOAT_EQ(s.GetMajorDiameter(), 4.0f);
  }
  // The ellipse 4 x 2: every outline point on (x/2)^2 + y^2 = 1 in the drawing's axes (the bar's
  // plane turns them, which keeps the two radii on the two axes).
  const xParametricCrossSection s = Bar()->GetCrossSection(2);
  vtkPoints* outline = s.GetOutlinePoints();
  ASSERT_GT(outline->GetNumberOfPoints(), 10);
  for (vtkIdType k = 0; k < outline->GetNumberOfPoints(); ++k) {
    double p[3];
    outline->GetPoint(k, p);
    const double a = std::hypot(p[0] / 2.0, p[1] / 1.0), b = std::hypot(p[0] / 1.0, p[1] / 2.0);
    EXPECT_TRUE(std::abs(a - 1.0) < 1e-3 || std::abs(b - 1.0) < 1e-3) << p[0] << ", " << p[1];
  }
  EXPECT_EQ(runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Bar Construction");
}

}  // namespace

namespace {

// Nothing to edit (no bar, or an index past the bar's points): nothing is loaded, and the Apply
// buttons, which would test a section that is not there, are disabled.
TEST_F(BarCrossSectionEditor, WithoutASectionToEditTheApplyButtonsAreDisabled) {
  struct NoBar : xIBarReconstruction {
    xIBar* GetBar() const override { return nullptr; }
  } noBar;
  const std::pair<xIBarReconstruction*, int> cases[] = {
      {nullptr, 0}, {&noBar, 0}, {static_cast<xIBarReconstruction*>(record.get()), 99}};
  for (const auto& [part, index] : cases) {
    SCOPED_TRACE(index);
    TEditBarCrossSectionWidget dialog(part, index, &host);
    dialog.show();
    EXPECT_EQ(dialog.GetWorkingCopy(), nullptr);
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());
    EXPECT_FALSE(dialog.GetApplyToAllButton()->isEnabled());
    dialog.GetShapeButton(3)->click();
    EXPECT_EQ(layout->FindFrame(xEditCrossSectionWidget::kViewKind), nullptr) << "no view for nothing";
    dialog.hide();
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
