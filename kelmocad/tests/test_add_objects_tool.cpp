// The placing tool (23) in a running CAD module: an import hands it the object, which follows
// the pick point half transparent; Shift alone at the press places it (disk and manipulator);
// the manipulator's steps move the objects in the disk's undo group; Apply adds the objects
// opaque and selected as one undo step, Cancel drops them with every placement record; both end
// the tool only once their action has returned.
#include "TestSupport.h"
#include "xAddMeshLabelsWidget.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformUndo.h"
#include "xMeshLabelTransformWidget.h"
#include "xUndoManager.h"
#include "xViewLayout.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A cube of side 4 (half extent 2) about the centre.
std::shared_ptr<xMeshLabel> Cube(const QString& name, double x) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(x - 2, x + 2, -2, 2, -2, 2);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return std::make_shared<xMeshLabel>(name, 0, GetDocument()->NextObjectId(), triangles->GetOutput(), false);
}

class AddObjectsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 40), nullptr);
    view = GetDocument3DView();
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override { xKelmoCAD::Instance().StopModule(); }

  // Tool 23 on the objects, as the import starts it for one.
  xAddMeshLabelsWidget* Start(std::vector<std::shared_ptr<xMeshLabel>> list) {
    xKelmoCAD& cad = xKelmoCAD::Instance();
    cad.SetTool(0);
    cad.SetTool(23);
    auto* tool = dynamic_cast<xAddMeshLabelsWidget*>(cad.GetActiveToolWidget());
    if (tool) tool->SetObjects(std::move(list));
    return tool;
  }
  const std::vector<std::shared_ptr<xVisualObject>>& Objects() const { return GetDocument()->GetObjects(); }

  std::unique_ptr<QWidget> window;
  x3DViewWidget* view = nullptr;
};

TEST_F(AddObjectsTool, AnImportHandsItsMeshObjectOverAndShiftAloneAtThePressPlacesIt) {
  std::shared_ptr<xMeshLabel> scan = Cube("Scan", 3);
  xKelmoCAD::Instance().ImportObject(scan, false, true);
  auto* tool = dynamic_cast<xAddMeshLabelsWidget*>(xKelmoCAD::Instance().GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Import Objects");
  ASSERT_EQ(tool->GetObjects().size(), 1u);
  EXPECT_EQ(tool->GetObjects()[0], scan);
  EXPECT_EQ(scan->GetOpacity(), 0.5);
  EXPECT_FALSE(scan->IsPickable()) << "it follows the pick point";
  EXPECT_TRUE(Objects().empty());
  EXPECT_FALSE(tool->GetParams()->ResetPivot.visible);

  // The pick tool holds (0, 0, 0): the object's centre follows it.
  EXPECT_FALSE(tool->OnMouseMove(10, 10, 9, 9, 0, view, nullptr));
  double centre[3];
  scan->GetWorldCenterD(centre);
  for (double c : centre) EXPECT_NEAR(c, 0.0, 1e-6);

  // Shift (1) alone requests placement at the press; Ctrl+Shift (4), Alt+Shift (6) and no key do
  // not.  Releasing Shift before the release still places.
  struct Case {
    int pressModifiers;
    bool placed;
  };
  for (const Case c : {Case{0, false}, Case{4, false}, Case{6, false}, Case{1, true}}) {
    SCOPED_TRACE(c.pressModifiers);
    tool->OnLeftButtonDown(10, 10, c.pressModifiers, view);
    tool->OnLeftButtonUp(10, 10, 0, view);
    EXPECT_EQ(tool->GetDisk() != nullptr, c.placed);
    EXPECT_EQ(tool->GetTransformTool() != nullptr, c.placed);
  }
  EXPECT_EQ(scan->GetOpacity(), 1.0);
  EXPECT_TRUE(tool->GetParams()->ResetPivot.visible);
  EXPECT_EQ(tool->GetDisk()->GetName(), "Add Objects Widget");
  EXPECT_FALSE(tool->GetDisk()->IsPickable());
  EXPECT_EQ(tool->GetTransformTool()->GetObject(), tool->GetDisk());
  EXPECT_TRUE(Objects().empty()) << "placed is not yet added";

  // Cancel drops the object and every record of the placement.
  tool->GetParams()->InvokeCancel();
  QCoreApplication::processEvents();
  EXPECT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), 0);
  EXPECT_TRUE(Objects().empty());
  EXPECT_FALSE(xKelmoCAD::Instance().CanUndo());
}

TEST_F(AddObjectsTool, TheDiskSpansTheObjectsAndLiesInTheFrameOfASingleOne) {
  // Two cubes 10 apart, half extents 2: radius 0.5 x (5 + 2) in the world x-y plane.
  xAddMeshLabelsWidget* tool = Start({Cube("A", -5), Cube("B", 5)});
  ASSERT_NE(tool, nullptr);
  tool->Place();
  ASSERT_NE(tool->GetDisk(), nullptr);
  double b[6];
  tool->GetDisk()->GetMesh()->GetBounds(b);
  EXPECT_NEAR(b[1], 3.5, 1e-4);
  EXPECT_NEAR(b[0], -3.5, 1e-4);
  double n[3] = {0, 0, 1};
  tool->GetDisk()->GetTransform()->TransformVector(n, n);
  EXPECT_NEAR(n[2], 1.0, 1e-9);

  // One object turned 90 degrees about x: the disk's normal is the object's own z axis.
  std::shared_ptr<xMeshLabel> turned = Cube("T", 0);
  vtkNew<vtkTransform> turn;
  turn->RotateX(90);
  turned->SetTransform(turn->GetMatrix());
  tool = Start({turned});
  ASSERT_NE(tool, nullptr);
  tool->Place();
  double z[3] = {0, 0, 1};
  tool->GetDisk()->GetTransform()->TransformVector(z, z);
  EXPECT_NEAR(z[1], -1.0, 1e-6);
}

TEST_F(AddObjectsTool, GizmoStepsShareTheDiskGroupAndApplyIsOneOpaqueUndoStep) {
  xDocument* document = GetDocument();
  std::shared_ptr<xMeshLabel> a = Cube("A", 20);
  document->AddObject(a, false);
  document->SetSelection({a.get()}, nullptr, false);
  std::shared_ptr<xMeshLabel> b = Cube("B", -5), c = Cube("C", 5);
  xAddMeshLabelsWidget* tool = Start({b, c});
  ASSERT_NE(tool, nullptr);
  tool->Place();

  // A drag of the manipulator files the disk's record in a group of its own, then reports the
  // step: both objects move in that group.
  xUndoManager* undo = GetUndoManager();
  undo->BeginGroup("Transform", 1);
  undo->AddUndo(tool->GetDisk(), xMeshLabelTransformUndo::Make(tool->GetDisk()).release());
  undo->EndGroup();
  vtkNew<vtkTransform> step;
  step->Translate(0, 7, 0);
  tool->GetDisk()->SetTransform(step->GetMatrix());
  tool->GetTransformTool()->onTransformed(step);
  double centre[3];
  b->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[1], 7.0, 1e-6);
  ASSERT_TRUE(undo->Undo());
  b->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[1], 0.0, 1e-6) << "one undo puts the objects back with the disk";
  c->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[0], 5.0, 1e-6);
  ASSERT_TRUE(undo->Redo());

  // The scale step about the disk's centre (0, 7, 0): doubles the distance of C's centre.
  vtkNew<vtkTransform> scale;
  scale->Scale(2, 2, 2);
  tool->GetTransformTool()->onScaled(scale, 0);
  c->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[0], 10.0, 1e-6);
  EXPECT_NEAR(centre[1], 7.0, 1e-6);

  tool->GetParams()->InvokeApply();
  QCoreApplication::processEvents();
  EXPECT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), 0);
  ASSERT_EQ(Objects().size(), 3u);
  const xDocument::ObjectSelection expected = {a.get(), b.get(), c.get()};
  EXPECT_EQ(document->GetSelection(), expected);
  EXPECT_EQ(xKelmoCAD::Instance().GetUndoText(), "Add Objects");
  xKelmoCAD::Instance().Undo();
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(document->GetSelection(), xDocument::ObjectSelection{a.get()});
  EXPECT_FALSE(xKelmoCAD::Instance().CanUndo()) << "the placement's records left with the tool";
}

TEST_F(AddObjectsTool, ApplyBeforePlacementCommitsOpaqueObjects) {
  std::shared_ptr<xMeshLabel> b = Cube("B", 0);
  xAddMeshLabelsWidget* tool = Start({b});
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(b->GetOpacity(), 0.5);
  tool->GetParams()->InvokeResetPivot();  // nothing to reset yet
  tool->GetParams()->InvokeApply();
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(b->GetOpacity(), 1.0) << "a half transparent object could not be picked";
  EXPECT_TRUE(b->IsPickable());
  EXPECT_EQ(xKelmoCAD::Instance().GetUndoText(), "Add Objects");
}

// Cancel and Apply end the tool from its own actions: it goes once the action has returned, never
// inside it, and in between a pointer move leaves the committed objects where they are and a
// second Apply adds nothing.
TEST_F(AddObjectsTool, CancelAndApplyEndTheToolOnlyAfterTheirAction) {
  for (const bool apply : {false, true}) {
    SCOPED_TRACE(apply ? "Apply" : "Cancel");
    std::shared_ptr<xMeshLabel> cube = Cube("A", 4);
    xAddMeshLabelsWidget* tool = Start({cube});
    ASSERT_NE(tool, nullptr);
    xActionParam& action = apply ? tool->GetParams()->Apply : tool->GetParams()->Cancel;
    const QPointer<QObject> params(tool->GetParams());
    const xParamHook hook = action.OnInvoke;
    bool aliveAfterAction = false;
    action.OnInvoke = [&] {
      hook();
      aliveAfterAction = !params.isNull();
    };
    action.Invoke();
    EXPECT_TRUE(aliveAfterAction);
    ASSERT_EQ(xKelmoCAD::Instance().GetActiveToolWidget(), tool);
    double before[3], after[3];
    cube->GetWorldCenterD(before);
    tool->OnMouseMove(10, 10, 9, 9, 0, view, nullptr);
    if (apply) {
      cube->GetWorldCenterD(after);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << "the committed object stays";
      tool->GetParams()->InvokeApply();
      EXPECT_EQ(Objects().size(), 1u);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(params.isNull());
    EXPECT_EQ(xKelmoCAD::Instance().GetCurrentToolId(), 0);
    EXPECT_EQ(Objects().size(), apply ? 1u : 0u);
  }
}

}  // namespace
