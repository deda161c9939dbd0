// The notch tool: the placement against the closed form (z onto the target, y along the
// reference, sunk by 0.3 x Height) for both alignment settings and for parallel directions, the
// panel while placing and editing, Clear and Apply To All without undo, the handle's moves filed
// in the handle's undo group, and a tooth without abutment.
#include "AbutmentToolFixtures.h"
#include "../../reconstruction/abutments/tests/NotchExpectations.h"
#include "MeshChecks.h"

#include "TestSupport.h"
#include "xAbutmentNotch.h"
#include "xAbutmentNotchPlacement.h"
#include "xAbutmentNotchWidget.h"
#include "xMeshLabelTransformWidget.h"
#include "xUndoData.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <QSignalSpy>

#include <vtkCleanPolyData.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// Copies element by element because VTK keeps its matrix row by row and Eigen by default column by
// column; a raw copy of the 16 values would come out transposed.
Eigen::Matrix4d ToEigen(vtkMatrix4x4* m) {
  Eigen::Matrix4d out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out(i, j) = m->GetElement(i, j);
  return out;
}

// z onto the target, y along the reference, x completing a right-handed frame.
Eigen::Matrix4d ClosedForm(const Eigen::Vector3d& p, const Eigen::Vector3d& target, const Eigen::Vector3d& reference,
                           double height) {
  // Target and reference may have any length but must be perpendicular and not zero, or the
  // columns form no rotation. With target (0, 0, 1) and reference (1, 0, 0), x becomes y cross z =
  // (0, -1, 0).
  Eigen::Matrix3d r;
  r.col(2) = target.normalized();
  r.col(1) = reference.normalized();
  r.col(0) = r.col(1).cross(r.col(2));
  // The rightmost factor acts first, so the notch sinks along its own z before it is turned and
  // moved. For height 4 the origin ends at p - 1.2 x the unit target.
  Eigen::Affine3d a = Eigen::Translation3d(p) * Eigen::Affine3d(r) * Eigen::Translation3d(0, 0, -0.3 * height);
  return a.matrix();
}

// The cases cover perpendicular directions, ones with a positive and a negative dot product that
// need projecting, and an insertion vector of length 2 that must be normalized first.
TEST(AbutmentNotchPlacement, MatchesTheClosedFormForBothAlignments) {
  const Eigen::Vector3d p(1, -2, 3);
  const struct {
    Eigen::Vector3d normal, insertion;
  } cases[] = {
      {{1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0.5}, {0.2, 0.1, 1}},
      {{0, -1, 1}, {0, 0, 2}},
      {{0.3, 0.9, -0.2}, {-0.5, 0.2, 0.8}},
  };
  for (const auto& c : cases) {
    const Eigen::Vector3d d = c.insertion.normalized(), n = c.normal.normalized();
    for (bool aligned : {true, false}) {
      // The setting decides which direction is kept exactly and which is projected. In the third
      // case n = (0, -0.707, 0.707) and d = (0, 0, 1): aligned keeps d as z, otherwise z becomes d
      // - 0.707 n = (0, 0.5, 0.5), normalized to (0, 0.707, 0.707).
      const Eigen::Vector3d target = aligned ? d : (d - d.dot(n) * n).normalized();
      const Eigen::Vector3d reference = aligned ? (n - n.dot(d) * d).normalized() : n;
      vtkNew<vtkTransform> t;
      PlaceAbutmentNotch(p.data(), c.normal.data(), c.insertion.data(), aligned, 4.0, t);
      const Eigen::Matrix4d expected = ClosedForm(p, target, reference, 4.0);
      EXPECT_TRUE(ToEigen(t->GetMatrix()).isApprox(expected, 1e-9))
          << "aligned " << aligned << "\n" << ToEigen(t->GetMatrix()) << "\nexpected\n" << expected;
    }
  }
}

// In the first two cases the projection vanishes, in the last two one input is zero, so the closed
// form has no answer. Only what must hold for whatever frame is chosen is checked: finite,
// orthonormal, right-handed and sunk.
TEST(AbutmentNotchPlacement, ParallelDirectionsGiveAFiniteFrame) {
  const double p[3] = {0, 0, 0};
  const struct {
    double normal[3], insertion[3];
  } cases[] = {
      {{0, 0, 1}, {0, 0, 1}},
      {{0, 0, -1}, {0, 0, 3}},
      {{0, 0, 0}, {1, 1, 0}},
      {{0, 1, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    for (bool aligned : {true, false}) {
      vtkNew<vtkTransform> t;
      PlaceAbutmentNotch(p, c.normal, c.insertion, aligned, 2.0, t);
      const Eigen::Matrix4d m = ToEigen(t->GetMatrix());
      ASSERT_TRUE(m.allFinite()) << m;
      const Eigen::Matrix3d r = m.block<3, 3>(0, 0);
      EXPECT_TRUE((r.transpose() * r).isIdentity(1e-9)) << "a rotation\n" << r;
      // A mirrored frame passes the orthonormal check too; only the determinant, -1 for a mirror,
      // tells them apart.
      EXPECT_NEAR(r.determinant(), 1.0, 1e-9);
      // The notch is still sunk along its own axis.
      const Eigen::Vector3d sunk = m.block<3, 1>(0, 3);
      // The point is the origin and the height 2, so the translation is the sinking alone: 0.3 x 2
      // = 0.6 against the z column.
      EXPECT_TRUE(sunk.isApprox(-0.6 * r.col(2), 1e-9)) << sunk.transpose();
    }
  }
}

TEST(AbutmentNotch, RefusesANonFiniteMatrixAndRebuildsItsMesh) {
  CADRuntimeFixture runtime;
  xAbutmentNotch notch;
  const xAbutmentNotchParameters made = notch.GetParameters();
  EXPECT_FLOAT_EQ(made.Thickness, 1.f);
  EXPECT_FLOAT_EQ(made.Width, 3.f);
  EXPECT_FLOAT_EQ(made.Height, 4.f);
  EXPECT_FLOAT_EQ(made.Roundness, 0.5f);
  EXPECT_EQ(made.Subtract, 1);
  double bounds[6];
  notch.GetMesh()->GetBounds(bounds);
  // Width runs along x, thickness along y, and the height rises from z = 0. With the base at zero,
  // sinking by 0.3 x Height leaves a notch of height 4 between -1.2 and 2.8 along its axis.
  EXPECT_NEAR(bounds[1] - bounds[0], 3, 1e-6);
  EXPECT_NEAR(bounds[3] - bounds[2], 1, 1e-6);
  EXPECT_NEAR(bounds[4], 0, 1e-6);
  EXPECT_NEAR(bounds[5], 4, 1e-6);

  xAbutmentNotchParameters bigger = made;
  bigger.Width = 6.f;
  notch.SetParameters(bigger);
  notch.GetMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[1] - bounds[0], 6, 1e-6);

  // A closed slot whatever the sizes (a rounding or width that would fold it is built clamped): no
  // boundary, no non-manifold and no zero-length edges.
  const struct {
    // The rows below follow this order. The third asks for a rounding of 2 on a width of 1, the
    // last for a width of 0.1 with a rounding of 0.5.
    float width, height, roundness, thickness;
  } shapes[] = {{3, 4, 0.5f, 1}, {2, 4, 1, 0.5f}, {1, 1, 2, 0.2f}, {3, 4, 0.1f, 0.05f}, {0.1f, 20, 0.5f, 2}};
  for (const auto& shape : shapes) {
    xAbutmentNotchParameters values = made;
    values.Width = shape.width;
    values.Height = shape.height;
    values.Roundness = shape.roundness;
    values.Thickness = shape.thickness;
    notch.SetParameters(values);
    EXPECT_EQ(vltest::BoundaryEdges(notch.GetMesh(), vltest::kWithNonManifold)->GetNumberOfCells(), 0)
        << shape.width << " x " << shape.height;
    vtkNew<vtkCleanPolyData> clean;
    clean->SetInputData(notch.GetMesh());
    clean->PointMergingOn();
    // Zero tolerance merges only points at exactly the same position, so an unchanged count means
    // that there are no duplicates.
    clean->SetTolerance(0.0);
    clean->Update();
    EXPECT_EQ(clean->GetOutput()->GetNumberOfPoints(), notch.GetMesh()->GetNumberOfPoints()) << "no point twice";
    notch.GetMesh()->GetBounds(bounds);
    // The length is taken from the expectations since clamping may change the width asked for,
    // while the height must come out as given.
    EXPECT_NEAR(bounds[1] - bounds[0], notchtest::For(values).length, 1e-5);
    EXPECT_NEAR(bounds[5] - bounds[4], shape.height, 1e-5);
  }

  // The matrix starts as the identity, so a single NaN in the x translation is what gets it
  // refused.
  vtkNew<vtkMatrix4x4> bad;
  bad->SetElement(0, 3, std::nan(""));
  EXPECT_FALSE(notch.SetTransformMatrix(bad));
  EXPECT_TRUE(ToEigen(notch.GetTransform()->GetMatrix()).allFinite());
}

// How many of the seven editing controls are shown.
int EditingShown(const xAbutmentNotchParams& p) {
  // Each visible control adds one: 0 means that none is shown, 7 that all are.
  int shown = 0;
  for (bool visible : {p.GetHeightVisible(), p.GetWidthVisible(), p.GetThicknessVisible(), p.GetRoundnessVisible(),
                       p.GetSubtractVisible(), p.GetClearVisible(), p.GetApplyToAllVisible()})
    shown += visible;
  return shown;
}

// The bag is declared before the tool because the tool is built on its raw pointer; destruction
// runs in reverse, so the tool goes first. The fixture has to outlive both.
struct NotchTool {
  explicit NotchTool(CrownBridgeAbutmentFixture& f) : bag(f.Bag()), tool(bag.get()) {}
  std::unique_ptr<xObject> bag;
  xAbutmentNotchWidget tool;
};

// Rounding 0.25 and Subtract 0 differ from a new notch's 0.5 and 1, so a panel that kept the
// defaults would show up in the tests.
std::unique_ptr<xAbutmentNotch> Notch(float height, float width, float thickness) {
  auto notch = std::make_unique<xAbutmentNotch>();
  xAbutmentNotchParameters values;
  values.Height = height;
  values.Width = width;
  values.Thickness = thickness;
  values.Roundness = 0.25f;
  values.Subtract = 0;
  notch->SetParameters(values);
  return notch;
}

TEST(AbutmentNotchTool, PlacingPutsThePreviewOnTheNearestVertex) {
  vltest::App();
  CrownBridgeAbutmentFixture f;
  NotchTool t(f);
  xAbutmentNotchWidget& tool = t.tool;
  tool.SelectTooth(f.Tooth(14));
  ASSERT_TRUE(tool.IsPlacing());
  ASSERT_NE(tool.GetPreview(), nullptr);
  EXPECT_NE(tool.GetRepresentation(), nullptr);
  EXPECT_TRUE(tool.GetLabel().IsVisible());
  xAbutmentNotchParams* p = tool.GetParams();
  EXPECT_TRUE(p->GetAlignedToInsertionAxisVisible());
  EXPECT_EQ(EditingShown(*p), 0) << "only the alignment while placing";

  // The sphere of radius 2 about the origin: the point (5, 0, 0) is nearest to a vertex near
  // (2, 0, 0) whose normal points outward; the insertion direction is +z.
  const float picked[3] = {5, 0.01f, 0};
  xMeshLabel& mesh = *f.meshes[0];
  const vtkIdType vertex = mesh.FindClosestPointF(picked, true);
  Eigen::Vector3d position, normal;
  mesh.GetMesh()->GetPoint(vertex, position.data());
  float n[3];
  mesh.GetPointNormal(vertex, n);
  normal << n[0], n[1], n[2];
  ASSERT_NEAR(position.x(), 2, 0.1);
  const Eigen::Vector3d d(0, 0, 1);
  // The picked point is set first, since PlaceNotch takes no argument and works from it.
  tool.SetPickedPoint(picked);
  tool.PlaceNotch();
  Eigen::Matrix4d m = ToEigen(tool.GetPreview()->GetTransform()->GetMatrix());
  // The projected normal can go in at any length, as ClosedForm normalizes it.
  EXPECT_TRUE(m.isApprox(ClosedForm(position, d, normal - normal.dot(d) * d, 4.0), 1e-6)) << m;
  EXPECT_NEAR(m(2, 3), position.z() - 1.2, 1e-6) << "sunk by 30 percent of the height 4";

  // Toggling the alignment places it again at the same point: y along the normal, z the
  // insertion direction in the tangent plane.
  tool.GetParams()->SetAlignedToInsertionAxis(false);
  m = ToEigen(tool.GetPreview()->GetTransform()->GetMatrix());
  EXPECT_TRUE(m.isApprox(ClosedForm(position, d - d.dot(normal.normalized()) * normal.normalized(), normal, 4.0), 1e-6))
      << m;
}

TEST(AbutmentNotchTool, SelectingANotchedAbutmentLoadsItsValuesUnchanged) {
  vltest::App();
  CrownBridgeAbutmentFixture f;
  f.Abutment(16)->SetNotch(Notch(5.f, 2.f, 0.4f));
  xAbutmentNotch* notch = f.Abutment(16)->GetNotch();
  vtkNew<vtkTransform> placed;
  placed->Translate(20, 0, 1);
  notch->SetTransformMatrix(placed->GetMatrix());
  NotchTool t(f);
  xAbutmentNotchWidget& tool = t.tool;
  // The spy is connected before the tooth is selected, so it counts the signal sent by loading.
  QSignalSpy height(tool.GetParams(), &xAbutmentNotchParams::NotifyHeightChanged);

  tool.SelectTooth(f.Tooth(16));
  EXPECT_FALSE(tool.IsPlacing());
  EXPECT_EQ(tool.GetPreview(), nullptr);
  xAbutmentNotchParams* p = tool.GetParams();
  EXPECT_FALSE(p->GetAlignedToInsertionAxisVisible());
  EXPECT_EQ(EditingShown(*p), 7);
  EXPECT_FLOAT_EQ(p->GetHeightValue(), 5.f);
  EXPECT_FLOAT_EQ(p->GetWidthValue(), 2.f);
  EXPECT_FLOAT_EQ(p->GetThicknessValue(), 0.4f);
  EXPECT_FLOAT_EQ(p->GetRoundnessValue(), 0.25f);
  EXPECT_FALSE(p->GetSubtractValue());
  EXPECT_EQ(height.count(), 1);
  EXPECT_EQ(notch->GetParameters().Width, 2.f) << "loading changes nothing on the notch";

  ASSERT_NE(tool.GetHandleLabel(), nullptr);
  EXPECT_EQ(tool.GetHandleLabel()->GetName(), "Notch");
  EXPECT_TRUE(ToEigen(tool.GetHandleLabel()->GetTransform()->GetMatrix()).isApprox(ToEigen(placed->GetMatrix())));
  ASSERT_NE(tool.GetTransformTool(), nullptr);
  EXPECT_EQ(tool.GetTransformTool()->GetObject(), tool.GetHandleLabel());

  // An edit reaches the notch.
  p->SetWidth(7.f);
  EXPECT_FLOAT_EQ(notch->GetParameters().Width, 7.f);
  EXPECT_FLOAT_EQ(notch->GetParameters().Height, 5.f);
}

TEST(AbutmentNotchTool, ClearAndApplyToAllMakeNoUndo) {
  vltest::App();
  CrownBridgeAbutmentFixture f;
  f.Abutment(14)->SetNotch(Notch(5.f, 2.f, 0.4f));
  NotchTool t(f);
  xAbutmentNotchWidget& tool = t.tool;
  tool.SelectTooth(f.Tooth(14));
  // Counted after the selection, so whatever selecting may file is not blamed on the edits.
  const int groups = f.runtime.undo->GetGroupCount();

  tool.GetParams()->SetWidth(2.5f);
  tool.GetParams()->InvokeApplyToAll();
  EXPECT_FLOAT_EQ(f.Abutment(14)->GetNotch()->GetParameters().Width, 2.5f);
  EXPECT_EQ(f.Abutment(16)->GetNotch(), nullptr) << "only abutments that have a notch";

  tool.GetParams()->InvokeClear();
  EXPECT_EQ(f.Abutment(14)->GetNotch(), nullptr);
  EXPECT_TRUE(tool.IsPlacing());
  EXPECT_NE(tool.GetPreview(), nullptr) << "a new preview follows the pointer";
  EXPECT_EQ(tool.GetHandleLabel(), nullptr);
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), groups);
}

// Does nothing on undo, so what the undo below brings back can only come from the step the tool
// filed itself.
struct Marker : xUndoData {
  void Undo() override {}
  void Redo() override {}
};

TEST(AbutmentNotchTool, HandleMovesJoinTheDragGroup) {
  vltest::App();
  CrownBridgeAbutmentFixture f;
  f.Abutment(14)->SetNotch(Notch(4.f, 3.f, 1.f));
  NotchTool t(f);
  xAbutmentNotchWidget& tool = t.tool;
  tool.SelectTooth(f.Tooth(14));
  // The manipulator files its drag as one group on the handle, then reports the step.
  f.runtime.undo->AddUndoGroup(tool.GetHandleLabel(), new Marker, "Transform", 0);
  // The baseline already includes the drag's group, so an equal count after the move means the
  // tool's step joined it.
  const int groups = f.runtime.undo->GetGroupCount();
  vtkNew<vtkTransform> delta;
  delta->Translate(1, 2, 0);
  tool.OnNotchTransformed(delta);
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), groups) << "no group of its own";
  xAbutmentNotch* notch = f.Abutment(14)->GetNotch();
  EXPECT_NEAR(notch->GetTransform()->GetMatrix()->GetElement(0, 3), 1, 1e-9);
  EXPECT_NEAR(notch->GetTransform()->GetMatrix()->GetElement(1, 3), 2, 1e-9);
  ASSERT_TRUE(f.runtime.undo->Undo());
  EXPECT_NEAR(notch->GetTransform()->GetMatrix()->GetElement(0, 3), 0, 1e-9) << "one undo puts the notch back";
}

TEST(AbutmentNotchTool, WithoutAbutmentNothingIsCurrent) {
  vltest::App();
  CrownBridgeAbutmentFixture f;
  f.Abutment(14)->SetNotch(Notch(5.f, 2.f, 0.4f));
  NotchTool t(f);
  xAbutmentNotchWidget& tool = t.tool;
  // Starting from a notched tooth gives the tool a current abutment, so one left over after the
  // switch would be caught by the edits below.
  tool.SelectTooth(f.Tooth(14));
  for (xToothInfo* tooth : {f.Tooth(15), static_cast<xToothInfo*>(nullptr)}) {
    tool.SelectTooth(tooth);
    EXPECT_EQ(tool.GetCurrentAbutment(), nullptr);
    EXPECT_FALSE(tool.GetLabel().IsVisible());
    EXPECT_EQ(tool.GetPreview(), nullptr);
    tool.GetParams()->SetHeight(9.f);
    tool.Clear();
    tool.PlaceNotch();
    EXPECT_FALSE(tool.OnMouseMove(1, 1, 0, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(tool.OnLeftButtonDown(1, 1, 0, nullptr));
    tool.OnLeftButtonUp(1, 1, 0, nullptr);
    // Clear would have removed the notch had tooth 14 stayed current, and the next line
    // dereferences it.
    ASSERT_NE(f.Abutment(14)->GetNotch(), nullptr);
    EXPECT_FLOAT_EQ(f.Abutment(14)->GetNotch()->GetParameters().Height, 5.f) << "edits change nothing";
  }
}

}  // namespace
