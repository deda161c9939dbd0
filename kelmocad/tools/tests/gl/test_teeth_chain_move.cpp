// Tool 2, "Move Entire Arch": one handle on a hidden sphere at the chain's frame moves the chain
// and every tooth of both lists by the same steps; one undo restores the arch, also while the
// tool runs; embedded in the free placement it adds no marker of its own.
#include "CADViewScene.h"

#include "xMeshLabelTransformWidget.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xToolFactory.h"
#include "xReorientateTeethChainWidget.h"
#include "xTransformTeethChainWidget.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkProp3D.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// The shift along x, which VTK keeps in the last column of the first row.
double Tx(vtkTransform* t) { return t->GetMatrix()->GetElement(0, 3); }

TEST(TeethChainMove, TheArchHandleMovesChainAndTeethTogetherInOneUndo) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  std::vector<xMeshLabel*> teeth;
  xTeethChain chain;
  // Each box is xmin, xmax, ymin, ymax, zmin, zmax. Two stand side by side along x and the third
  // lies apart in y; it goes into the chain's second list, so both lists are covered.
  const double boxes[3][6] = {{-12, -4, -4, 4, -4, 4}, {4, 12, -4, 4, -4, 4}, {-4, 4, 10, 18, -4, 4}};
  for (int i = 0; i < 3; ++i) {
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("Tooth"), 2, 10 + i, CADViewScene::BoxMesh(boxes[i]), false);
    scene.runtime.document->AddObject(label, false);
    // The document shares ownership of the label, which keeps the raw pointers in teeth valid
    // after the loop.
    teeth.push_back(label.get());
    chain.AddId(10 + i, i == 2 ? 1 : 0);
  }
  // Comes after the loop, so that the frame takes in all three teeth.
  chain.UpdateFrame();
  scene.Frame(45);

  xObject none;
  EXPECT_FALSE(scene.runtime.mode->SetTool(2, nullptr, &none)) << "no chain: the factory falls back";
  xObject params;
  params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
  ASSERT_TRUE(scene.runtime.mode->SetTool(2, nullptr, &params));
  auto* tool = dynamic_cast<xTransformTeethChainWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Move Entire Arch");
  ASSERT_NE(tool->GetProxy(), nullptr);
  EXPECT_FALSE(tool->GetProxy()->IsVisible());
  tool->OnViewEvent(scene.view, 2);
  scene.Render();

  double centre[3], R, s;
  tool->GetProxy()->GetTransform()->GetPosition(centre);
  tool->GetProxy()->GetHandleRadiusAndScale(R, s);
  // The frame's axis lying flattest in the view (looking down -z) shows its cones best.
  double axisX[3] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    double axis[3] = {double(i == 0), double(i == 1), double(i == 2)};
    // TransformVector applies the turn without the shift, which is what a direction needs.
    tool->GetProxy()->GetTransform()->TransformVector(axis, axis);
    // Keeps the axis with the smallest z part. The start value (0, 0, 1) points straight along the
    // view, so any flatter axis replaces it.
    if (std::abs(axis[2]) < std::abs(axisX[2])) std::copy(axis, axis + 3, axisX);
  }
  const auto at = [&](double d) {
    return scene.Pixel(centre[0] + d * axisX[0], centre[1] + d * axisX[1], centre[2] + d * axisX[2]);
  };
  // The press is just outside the sphere, at R + 0.8 * s from its centre, and the release 5
  // further along the same axis.
  const auto cone = at(R + 0.8 * s), end = at(R + 0.8 * s + 5);
  const double before = Tx(chain.GetTransform());
  tool->OnMouseMove(cone[0], cone[1], cone[0], cone[1], 0, scene.view, nullptr);
  ASSERT_TRUE(tool->OnLeftButtonDown(cone[0], cone[1], 0, scene.view));
  tool->OnMouseMove(end[0], end[1], end[0], end[1], 0, scene.view, nullptr);
  tool->OnLeftButtonUp(end[0], end[1], 0, scene.view);
  const double moved = Tx(chain.GetTransform()) - before;
  // Tx sees only the x part of the shift, and the axis need not run along x, so the test asks for
  // more than 2 and not for 5.
  EXPECT_GT(std::abs(moved), 2);
  for (xMeshLabel* tooth : teeth) EXPECT_NEAR(Tx(tooth->GetTransform()), moved, 1e-9) << "by the same step";
  ASSERT_EQ(scene.runtime.undo->GetGroupCount(), 2) << "the tool's marker and the drag";

  ASSERT_TRUE(scene.runtime.undo->Undo()) << "the drag is undoable while the tool runs";
  EXPECT_NEAR(Tx(chain.GetTransform()), before, 1e-9);
  for (xMeshLabel* tooth : teeth) EXPECT_NEAR(Tx(tooth->GetTransform()), 0, 1e-9);

  ASSERT_TRUE(scene.runtime.mode->SetTool(0));
  // Counted after the tool is closed, so the comparison below concerns the embedded widget alone.
  const int before2 = scene.runtime.undo->GetGroupCount();
  { xTransformTeethChainWidget embedded(&params); }
  // The widget was built directly and not through SetTool, and both its creation and its
  // destruction must leave the undo stack as it was.
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), before2) << "embedded: no marker";
}

}  // namespace

namespace {

// Tool 3 turns only the chain's frame about its centre, dragged along a ring facing the camera.
TEST(TeethChainReorientation, TheRingTurnsTheFrameAloneInOneOrientationStep) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  xTeethChain chain;
  const double boxes[2][6] = {{-12, -4, -4, 4, -4, 4}, {4, 12, -4, 4, -4, 4}};
  std::vector<xMeshLabel*> teeth;
  for (int i = 0; i < 2; ++i) {
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("Tooth"), 2, 20 + i, CADViewScene::BoxMesh(boxes[i]), false);
    scene.runtime.document->AddObject(label, false);
    teeth.push_back(label.get());
    chain.AddId(20 + i, 0);
  }
  chain.UpdateFrame();
  vtkNew<vtkMatrix4x4> start;
  // GetMatrix gives the live matrix, which the drag will change, so the start has to be copied.
  start->DeepCopy(chain.GetTransform()->GetMatrix());
  const auto unchanged = [&] {
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k)
        if (std::abs(chain.GetTransform()->GetMatrix()->GetElement(r, k) - start->GetElement(r, k)) > 1e-9) return false;
    return true;
  };
  scene.Frame(45);
  xObject params;
  params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
  ASSERT_TRUE(scene.runtime.mode->SetTool(3, nullptr, &params));
  auto* tool = dynamic_cast<xReorientateTeethChainWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Reorientate Teeth");
  // The ring must enclose the whole chain, so that it is not hidden among the teeth.
  EXPECT_GE(tool->GetHandleRadius(), chain.GetBoundingRadius());
  tool->OnViewEvent(scene.view, 2);
  scene.Render();
  const double* c = tool->GetCentre();
  const double R = tool->GetHandleRadius();
  const auto move = [&](const std::array<int, 2>& at) { return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr); };
  const int groups = scene.runtime.undo->GetGroupCount();

  // At 0.3 of the radius the pointer is well inside the ring and not on it.
  const auto inside = scene.Pixel(c[0] + 0.3 * R, c[1], c[2]);
  EXPECT_FALSE(move(inside));
  tool->OnLeftButtonDown(inside[0], inside[1], 0, scene.view);
  tool->OnLeftButtonUp(inside[0], inside[1], 0, scene.view);
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups) << "a press off the ring starts nothing";

  const auto onRing = scene.Pixel(c[0] + R, c[1], c[2]);
  EXPECT_TRUE(move(onRing));
  EXPECT_TRUE(tool->IsRingHovered());
  tool->OnLeftButtonDown(onRing[0], onRing[1], 0, scene.view);
  tool->OnLeftButtonUp(onRing[0], onRing[1], 0, scene.view);
  ASSERT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  // Groups count from 0, so the index equal to the old count is the new group.
  EXPECT_EQ(scene.runtime.undo->GetGroup(groups)->GetName(), "Orientation");
  EXPECT_TRUE(unchanged()) << "a click turns nothing";

  // A quarter turn along the ring, anticlockwise seen from above.
  move(onRing);
  tool->OnLeftButtonDown(onRing[0], onRing[1], 0, scene.view);
  // Nine steps of 10 degrees keep the pointer on the ring; step 3, for example, is at 30 degrees.
  // One jump to the end would cut across the inside.
  for (int step = 1; step <= 9; ++step) {
    const double a = vtkMath::Pi() / 2 * step / 9;
    const auto at = scene.Pixel(c[0] + R * std::cos(a), c[1] + R * std::sin(a), c[2]);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr);
  }
  const auto end = scene.Pixel(c[0], c[1] + R, c[2]);
  tool->OnLeftButtonUp(end[0], end[1], 0, scene.view);
  // Seen from above the frame turned by a quarter about the view axis: x' = R_z(90) x.
  double x0[3] = {1, 0, 0}, x[3] = {1, 0, 0};
  vtkNew<vtkTransform> before;
  before->SetMatrix(start);
  before->TransformVector(x0, x0);
  chain.GetTransform()->TransformVector(x, x);
  // A quarter turn anticlockwise takes (x, y) to (-y, x). A frame axis that started as (1, 0, 0)
  // should now be (0, 1, 0), with z unchanged.
  EXPECT_NEAR(x[0], -x0[1], 0.05);
  EXPECT_NEAR(x[1], x0[0], 0.05);
  EXPECT_NEAR(x[2], x0[2], 0.05);
  for (xMeshLabel* tooth : teeth) EXPECT_TRUE(tooth->GetTransform()->GetMatrix()->IsIdentity()) << "teeth stay";
  double arrow[3] = {0, 0, 0};
  // Transforming the arrow's own zero point gives its place in the scene; the direction from the
  // centre to it is then compared with the turned axis. A dot product above 0.99 allows about 8
  // degrees.
  tool->GetArrowActor(0)->GetUserTransform()->TransformPoint(arrow, arrow);
  double shown[3];
  vtkMath::Subtract(arrow, c, shown);
  vtkMath::Normalize(shown);
  EXPECT_GT(vtkMath::Dot(shown, x), 0.99) << "the x arrow shows the turned axis";
  // One undo takes back all nine moves. The earlier click on the ring turned nothing, so this
  // already gives the start matrix.
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_TRUE(unchanged());
}

}  // namespace
