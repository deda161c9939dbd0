// The insert direction tool (44) and its arrows without a view: which parameter groups the panel
// gets, where an arrow stands (the object's box, its undercut origin, its transform), reset and
// the swap undo, and that setting from the view without a 3D view changes nothing.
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
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkTransform.h>

#include <memory>
#include <vector>

namespace {

struct DirectionsReconstruction : xCrownBridgeReconstruction {
  DirectionsReconstruction() : xCrownBridgeReconstruction("B", "g", 0) {}
  using xCrownBridgeReconstruction::GetInsertDirectionObjects;
  ObjectList GetInsertDirectionObjects(int) override { return objects; }
  ObjectList objects;
};

struct InsertDirectionWidgets : ::testing::Test {
  InsertDirectionWidgets() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
  }
  std::shared_ptr<xMeshLabel> AddLabel(const char* name) {
    auto label = std::make_shared<xMeshLabel>(name, 0, int(labels.size()) + 1, SphereMesh(2.0, 16), false);
    const double down[3] = {0, 0, -1};
    label->SetUndercutDir(down);
    labels.push_back(label);
    r.objects.push_back(label.get());
    return label;
  }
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
  runtime.mode->SetTool(0);
}

TEST_F(InsertDirectionWidgets, AnArrowStandsOnItsOriginOrBesideItsBoxInTheWorld) {
  auto label = AddLabel("a");
  vtkNew<vtkTransform> move;
  move->Translate(10, 0, 0);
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
  EXPECT_NEAR(arrow.GetBase()[2], 1.0, 1e-9);
  EXPECT_NEAR(arrow.GetTip()[2], -7.0, 1e-9);
  EXPECT_NEAR(arrow.GetLength(), 8.0, 1e-9);
}

TEST_F(InsertDirectionWidgets, ResetGoesBackAtTheStoredLengthAndUndoSwapsTheEnds) {
  auto label = AddLabel("a");
  xInsertDirectionWidget arrow(label.get(), false, false, true, true, 10.0f, 1.0f);
  int changes = 0;
  arrow.OnDirectionChanged = [&] { ++changes; };
  double base[3] = {arrow.GetBase()[0], arrow.GetBase()[1], arrow.GetBase()[2]};
  double tip[3] = {5, 0, 7};
  arrow.SwapEnds(base, tip);
  double d[3];
  label->GetUndercutDir(d);
  EXPECT_NEAR(d[0], 1.0, 1e-12);
  EXPECT_EQ(changes, 1);
  arrow.ResetDirection(true);
  label->GetUndercutDir(d);
  EXPECT_NEAR(d[2], -1.0, 1e-12);
  EXPECT_NEAR(arrow.GetTip()[2], -7.0, 1e-9);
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
  const int groups = GetUndoManager()->GetGroupCount();
  tool->SetAllDirectionsFromView();
  tool->GetDirectionWidgets()[0]->SetDirectionFromView(true);
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groups);
  double d[3];
  labels[0]->GetUndercutDir(d);
  EXPECT_NEAR(d[2], -1.0, 1e-12);
}

TEST_F(InsertDirectionWidgets, AnEmptyObjectListUsesNoEvent) {
  auto tool = MakeTool();
  EXPECT_TRUE(tool->GetDirectionWidgets().empty());
  EXPECT_FALSE(tool->OnMouseMove(1, 1, 1, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonDown(1, 1, 0, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonUp(1, 1, 0, nullptr));
}
