// The insert direction tool (44) and its arrows without a view: which parameter groups the panel
// gets, where an arrow stands (the object's box, its undercut origin, its transform), reset and
// the swap undo, that setting from the view without a 3D view changes nothing, and the undercut
// preview each arrow shows its object through in the step that asks for it.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "xCrownBridgeInsertDirectionsWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndercutPreview.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct DirectionsReconstruction : xCrownBridgeReconstruction {
  DirectionsReconstruction() : xCrownBridgeReconstruction("B", "g", 0) {}
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  // Gives the same list whatever the argument is, so the test alone decides which objects get
  // arrows.
  ObjectList GetInsertDirectionObjects(int) override { return objects; }
  bool ShowUndercutPreview() override { return preview; }
  // Plain pointers; the fixture's labels vector keeps the objects alive.
  ObjectList objects;
  bool preview = false;
};

struct InsertDirectionWidgets : ::testing::Test {
  InsertDirectionWidgets() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
  }
  std::shared_ptr<xMeshLabel> AddLabel(const char* name) {
    // The id comes from the count before the push, so the first label gets 1, the second 2.
    auto label = std::make_shared<xMeshLabel>(name, 0, int(labels.size()) + 1, SphereMesh(2.0, 16), false);
    const double down[3] = {0, 0, -1};
    // Every label starts out pointing down, which is the direction the tests expect after a reset
    // or when nothing has changed.
    label->SetUndercutDir(down);
    labels.push_back(label);
    r.objects.push_back(label.get());
    return label;
  }
  // Builds the tool directly, not through the input mode. The bag ends with this function, so the
  // tool has to take what it needs from it in its constructor.
  std::unique_ptr<xCrownBridgeInsertDirectionsWidget> MakeTool(bool subParams = true) {
    xObject bag;
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
    bag.SetProperty("EnableSubParams", subParams);
    return std::make_unique<xCrownBridgeInsertDirectionsWidget>(&bag);
  }

  CADRuntimeFixture runtime;
  DirectionsReconstruction r;
  std::vector<std::shared_ptr<xMeshLabel>> labels;
};

QStringList Titles(const xWidget::ParameterList& list) {
  QStringList titles;
  for (const auto& entry : list) titles << entry.first;
  return titles;
}

}  // namespace

TEST_F(InsertDirectionWidgets, ThePanelListsTheArrowsGroupsFromTwoArrowsOn) {
  AddLabel("a");
  EXPECT_EQ(Titles(MakeTool()->GetParameterObjects()), QStringList{"Append"});
  AddLabel("b");
  EXPECT_EQ(Titles(MakeTool()->GetParameterObjects()), (QStringList{"Append", "Crown a", "Crown b"}));
  // Still two arrows, but the switch in the bag leaves their groups out.
  EXPECT_EQ(Titles(MakeTool(false)->GetParameterObjects()), QStringList{"Append"});
  EXPECT_EQ(MakeTool()->GetTitle(), QString("Append"));
}

TEST_F(InsertDirectionWidgets, TheFactoryBuildsToolFortyFourOnlyWithAReconstruction) {
  xObject empty;
  runtime.mode->SetTool(44, nullptr, &empty);
  EXPECT_EQ(runtime.mode->GetActiveWidget(), nullptr);
  AddLabel("a");
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  runtime.mode->SetTool(44, nullptr, &bag);
  auto* tool = dynamic_cast<xCrownBridgeInsertDirectionsWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetDirectionWidgets().size(), 1u);
  // Closed here because the bag is local to the test and the labels and reconstruction go before
  // runtime; an open tool would outlive them all.
  runtime.mode->SetTool(0);
}

TEST_F(InsertDirectionWidgets, AnArrowStandsOnItsOriginOrBesideItsBoxInTheWorld) {
  auto label = AddLabel("a");
  vtkNew<vtkTransform> move;
  move->Translate(10, 0, 0);
  // Moves the sphere's centre to x = 10, so a tip at x = 10 shows that the arrow is placed in
  // world coordinates.
  label->SetTransform(move->GetMatrix());
  {
    xInsertDirectionWidget arrow(label.get(), false, false, true, true, 10.0f, 1.0f);
    // Pointing down: tip 7 below, base 7 above the centre (10, 0, 0).
    EXPECT_NEAR(arrow.GetTip()[0], 10.0, 1e-9);
    EXPECT_NEAR(arrow.GetTip()[2], -7.0, 1e-9);
    EXPECT_NEAR(arrow.GetBase()[2], 7.0, 1e-9);
    EXPECT_NEAR(arrow.GetDirection()[2], -1.0, 1e-12);
  }
  const double origin[3] = {10, 0, 1};
  label->SetUndercutOrigin(origin);
  xInsertDirectionWidget arrow(label.get(), false, false, true, true, 10.0f, 1.0f);
  // Only the base moves to the origin, from 7 down to 1; the tip stays at -7, which makes the
  // length 1 - (-7) = 8 where it was 14.
  EXPECT_NEAR(arrow.GetBase()[2], 1.0, 1e-9);
  EXPECT_NEAR(arrow.GetTip()[2], -7.0, 1e-9);
  EXPECT_NEAR(arrow.GetLength(), 8.0, 1e-9);
}

TEST_F(InsertDirectionWidgets, ResetGoesBackAtTheStoredLengthAndUndoSwapsTheEnds) {
  auto label = AddLabel("a");
  xInsertDirectionWidget arrow(label.get(), false, false, true, true, 10.0f, 1.0f);
  int changes = 0;
  arrow.OnDirectionChanged = [&] { ++changes; };
  // The ends are copied so that SwapEnds gets arrays of the test's own and not the arrow's
  // storage.
  double base[3] = {arrow.GetBase()[0], arrow.GetBase()[1], arrow.GetBase()[2]};
  // With the base at (0, 0, 7) this tip lies 5 to the side at the same height, so the normalised
  // direction is (1, 0, 0).
  double tip[3] = {5, 0, 7};
  arrow.SwapEnds(base, tip);
  double d[3];
  label->GetUndercutDir(d);
  EXPECT_NEAR(d[0], 1.0, 1e-12);
  EXPECT_EQ(changes, 1);
  arrow.ResetDirection(true);
  label->GetUndercutDir(d);
  EXPECT_NEAR(d[2], -1.0, 1e-12);
  // The length of 5 from the swap is not kept: from the base at 7 it would put the tip at 2, not
  // at -7.
  EXPECT_NEAR(arrow.GetTip()[2], -7.0, 1e-9);
  // A single undo leads back to the sideways direction, so the reset is a step of its own on the
  // undo stack.
  ASSERT_TRUE(GetUndoManager()->Undo());
  label->GetUndercutDir(d);
  EXPECT_NEAR(d[0], 1.0, 1e-12);
  ASSERT_TRUE(GetUndoManager()->Redo());
  label->GetUndercutDir(d);
  EXPECT_NEAR(d[2], -1.0, 1e-12);
}

TEST_F(InsertDirectionWidgets, FromTheViewWithoutAViewChangesNothing) {
  AddLabel("a");
  AddLabel("b");
  auto tool = MakeTool();
  // Counted after the tool is built, so that only groups added by the two calls below would show
  // up.
  const int groups = GetUndoManager()->GetGroupCount();
  tool->SetAllDirectionsFromView();
  tool->GetDirectionWidgets()[0]->SetDirectionFromView(true);
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groups);
  double d[3];
  labels[0]->GetUndercutDir(d);
  EXPECT_NEAR(d[2], -1.0, 1e-12);
}

TEST_F(InsertDirectionWidgets, AnEmptyObjectListUsesNoEvent) {
  // No label was added, so the mouse handlers run without a single arrow to hit; false means the
  // event is left for others.
  auto tool = MakeTool();
  EXPECT_TRUE(tool->GetDirectionWidgets().empty());
  EXPECT_FALSE(tool->OnMouseMove(1, 1, 1, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonDown(1, 1, 0, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonUp(1, 1, 0, nullptr));
}

namespace {

// The vertices of a sphere seen along d are exactly those whose normal does not face away: the
// preview array is 255 there and 0 elsewhere (the band within a hair of the equator is skipped).
void ExpectSeenAlong(xMeshLabel& label, const double d[3]) {
  vtkPolyData* mesh = label.GetMesh();
  vtkDataArray* values = mesh->GetPointData()->GetArray("Undercut");
  // A failed assert returns from this helper only; the calling test goes on.
  ASSERT_NE(values, nullptr);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  // Splitting would duplicate points at sharp edges. Without it output point i is still mesh point
  // i, which the loop needs to compare normals and values by index.
  normals->SplittingOff();
  normals->Update();
  vtkDataArray* n = normals->GetOutput()->GetPointData()->GetNormals();
  int checked = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    // For d = (0, 0, -1) the lowest vertex has a normal along d, a product near 1 and the value
    // 255; the topmost has -1 and 0.
    const double along = vtkMath::Dot(n->GetTuple3(i), d);
    // Leaves out about 3 degrees on either side of the equator, where a computed normal may fall
    // on either side of zero.
    if (std::abs(along) < 0.05) continue;
    EXPECT_EQ(values->GetTuple1(i), along > 0 ? 255.0 : 0.0) << "vertex " << i;
    ++checked;
  }
  // Guards against a loop that skipped nearly everything and so proved nothing.
  EXPECT_GT(checked, 100);
}

}  // namespace

TEST_F(InsertDirectionWidgets, EachArrowShowsItsObjectThroughAPreviewThatFollowsTheDirection) {
  // Has to be set before MakeTool; the arrows checked below already have their previews when the
  // tool is built.
  r.preview = true;
  AddLabel("a");
  AddLabel("b");
  {
    auto tool = MakeTool();
    ASSERT_EQ(tool->GetDirectionWidgets().size(), 2u);
    const double down[3] = {0, 0, -1}, side[3] = {1, 0, 0};
    for (int k = 0; k < 2; ++k) {
      xInsertDirectionWidget& arrow = *tool->GetDirectionWidgets()[size_t(k)];
      ASSERT_NE(arrow.GetUndercutPreview(), nullptr);
      EXPECT_TRUE(labels[size_t(k)]->IsVisible()) << "the preview draws the object, the flag stays";
      // Brings the actor up to date first, to show that it stays hidden although the label's
      // visible flag is on.
      labels[size_t(k)]->UpdateActor();
      EXPECT_EQ(labels[size_t(k)]->GetActor()->GetVisibility(), 0) << "the own actor stays out of the way";
      ExpectSeenAlong(*labels[size_t(k)], down);
    }
    // An applied change refreshes that arrow's preview only; undo brings the old colours back.
    xInsertDirectionWidget& second = *tool->GetDirectionWidgets()[1];
    double base[3] = {second.GetBase()[0], second.GetBase()[1], second.GetBase()[2]};
    // Moving the tip 7 along x from the base gives the direction (1, 0, 0), the same as side.
    double tip[3] = {base[0] + 7.0, base[1], base[2]};
    second.SwapEnds(base, tip);
    ExpectSeenAlong(*labels[1], side);
    // The first object must keep its old colours, as only the second arrow was changed.
    ExpectSeenAlong(*labels[0], down);
    EXPECT_NEAR(second.GetUndercutPreview()->GetDirection()[0], 1.0, 1e-12);
    second.ResetDirection(true);
    ExpectSeenAlong(*labels[1], down);
    // Done inside the block, while the tool and the arrow the step belongs to still exist.
    ASSERT_TRUE(GetUndoManager()->Undo());
    ExpectSeenAlong(*labels[1], side);
  }
  // Closing the tool gives each object its own actor and data back.
  for (const auto& label : labels) {
    // The tool was destroyed at the brace above, so these checks see what its closing left behind:
    // the actor shown again and the added array removed from the mesh.
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->GetActor()->GetVisibility(), 1);
    EXPECT_EQ(label->GetMesh()->GetPointData()->GetArray("Undercut"), nullptr);
  }
}

TEST_F(InsertDirectionWidgets, OutsideThePreviewStepTheObjectStaysShownWithoutAPreview) {
  AddLabel("a");
  auto tool = MakeTool();
  // The reconstruction's preview flag is left at false, so the arrow is there but has no preview,
  // and the mesh gets no extra array.
  EXPECT_EQ(tool->GetDirectionWidgets()[0]->GetUndercutPreview(), nullptr);
  EXPECT_TRUE(labels[0]->IsVisible());
  EXPECT_EQ(labels[0]->GetMesh()->GetPointData()->GetArray("Undercut"), nullptr);
}
