// The brush cut without a view, on a finely meshed flat plate: a dab of size 10 cuts a disc of
// area about pi 5^2 (vtkMassProperties) in one "Cut By Area" group; erasing, Invert and the
// offset (inner points moved by exactly Offset, the border kept and joined again); nothing
// painted records nothing; the wheel's size steps; closing the tool leaves the mesh as it was.
#include "../../core/tests/CADRuntimeFixture.h"

#include "xDocument.h"
#include "xMeshCutByBrushWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkFeatureEdges.h>
#include <vtkFloatArray.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// Paints on a flat triangulated plate and judges the cut by area, by open and non-manifold edges
// and by point heights. SetUp puts the plate into the document and its address into the options,
// Make adds the mode and builds the tool, Dab paints or erases, and the cut is then applied
// through the button or directly. While a tool is open it hides the label and shows the mesh
// itself, so a test that needs the label back must first release the tool.
constexpr double kHalf = 15.0;  // the plate spans [-15, 15]^2 at z = 0
// The area of the whole plate, 4 x 15 x 15 = 900; the expected areas are measured against it.
constexpr double kPlate = 4 * kHalf * kHalf;

// The tool is declared after the runtime, the label and the options, so it is destroyed before
// them.
class MeshCutByBrushTest : public ::testing::Test {
 protected:
  // Runs before each test, and a test may call it again to get a fresh, uncut plate. The label's
  // address in the options is then replaced too, so the next Make works on the new plate.
  void SetUp() override {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(-kHalf, -kHalf, 0);
    plane->SetPoint1(kHalf, -kHalf, 0);
    plane->SetPoint2(-kHalf, kHalf, 0);
    // 30 / 150 gives a point spacing of 0.2, fine against a brush radius of 5, and 150 open edges
    // along each side.
    plane->SetResolution(150, 150);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    triangles->Update();
    label = std::make_shared<xMeshLabel>("plate", 0, runtime.document->NextObjectId(), triangles->GetOutput(), false);
    runtime.document->AddObject(label, false);
    options.SetProperty("MeshLabel", vl::cad::AddressParam(label.get()));
  }
  // The mode is set in the options before construction. The new tool is built before an old one
  // would be released, so tests that need several tools reset the pointer in between.
  void Make(bool offset) {
    options.SetProperty("Offset", offset);
    tool = std::make_unique<xMeshCutByBrushWidget>(&options, false);
    tool->SetDoneCallback([this] { ++done; });
  }
  // One dab at (x, y): painting, or erasing with Ctrl (modifiers 3).
  void Dab(double x, double y, int modifiers = 0) {
    const double at[3] = {x, y, 0};
    tool->SetLeftHeld(true);
    // The brush is centred on a mesh point, the one nearest to (x, y), and not on the position
    // itself.
    tool->Brush(label->FindClosestPoint(at, true), modifiers);
    tool->SetLeftHeld(false);
  }
  // vtkMassProperties works on triangles, which the plate consists of; its surface area is
  // meaningful for an open mesh as well, unlike its volume.
  static double Area(vtkPolyData* mesh) {
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    return mass->GetSurfaceArea();
  }
  // With boundary set, counts edges used by one face; otherwise edges shared by more than two. The
  // other kinds are switched off, so the number of lines is the count.
  static vtkIdType Edges(vtkPolyData* mesh, bool boundary) {
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->FeatureEdgesOff();
    edges->ManifoldEdgesOff();
    edges->SetBoundaryEdges(boundary);
    edges->SetNonManifoldEdges(!boundary);
    edges->Update();
    return edges->GetOutput()->GetNumberOfLines();
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> label;
  xObject options;
  std::unique_ptr<xMeshCutByBrushWidget> tool;
  int done = 0;
};

TEST_F(MeshCutByBrushTest, ADabOfSizeTenCutsADiscOfRadiusFive) {
  Make(false);
  EXPECT_EQ(tool->GetTitle(), "Select Area");
  EXPECT_FALSE(tool->GetParams()->Offset.visible);
  Dab(0, 0);
  // Read before the cut, which removes the Hover array from the label's mesh again.
  EXPECT_EQ(tool->GetHoverArray()->GetValue(label->FindClosestPoint(std::array<double, 3>{0, 0, 0}.data(), true)), 101)
      << "under the brush and selected";
  tool->GetParams()->Cut.Invoke();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Cut By Area");
  const double removed = kPlate - Area(label->GetMesh());
  // The disc is about 78.5, so the tolerance is about 0.79.
  EXPECT_NEAR(removed, M_PI * 25.0, 0.01 * M_PI * 25.0);
  EXPECT_EQ(Edges(label->GetMesh(), false), 0) << "no non-manifold edge";
  EXPECT_EQ(label->GetMesh()->GetPointData()->GetArray("Hover"), nullptr);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_NEAR(Area(label->GetMesh()), kPlate, 1e-6 * kPlate);
}

TEST_F(MeshCutByBrushTest, ErasingAndInvertDecideWhatTheCutKeeps) {
  struct Case {
    const char* name;
    bool erase, invert;
    // The area that must remain: about 821.5, 900 and 78.5 in the three cases.
    double kept;
  } cases[] = {{"paint", false, false, kPlate - M_PI * 25.0},
               {"paint then erase", true, false, kPlate},
               {"paint then invert", false, true, M_PI * 25.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an uncut plate, otherwise the second would start with the first one's hole.
    SetUp();
    Make(false);
    Dab(0, 0);
    if (c.erase) Dab(0, 0, 3);
    if (c.invert) tool->InvertArea();
    tool->ApplyCut();
    EXPECT_NEAR(Area(label->GetMesh()), c.kept, 0.01 * c.kept);
    // Released before the next SetUp replaces the label the tool was built on.
    tool.reset();
  }
}

TEST_F(MeshCutByBrushTest, OffsetMovesTheInnerAreaByExactlyOffsetAndKeepsTheBorder) {
  Make(true);
  EXPECT_EQ(tool->GetTitle(), "Offset Areas");
  EXPECT_EQ(tool->GetParams()->Cut.GetLabel(), "Offset");
  EXPECT_TRUE(tool->GetParams()->Offset.visible);
  tool->GetParams()->ToolSize.Set(15.0f);  // radius 7.5
  tool->GetParams()->Offset.Set(0.1f);
  Dab(0, 0);
  tool->ApplyCut();
  EXPECT_EQ(runtime.undo->GetUndoText(), "Offset By Area");
  vtkPolyData* mesh = label->GetMesh();
  // Starting at -1 makes the later check above 0 prove that inner points were really visited.
  double highest = -1, atBorder = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]);
    // Full height is expected well inside the radius of 7.5. The ring from 5 to 7.6 is left
    // unchecked, because the surface changes there from the moved area to the kept border.
    if (r < 5.0) {
      EXPECT_NEAR(p[2], 0.1, 1e-4) << "inner point " << r;
      highest = std::max(highest, p[2]);
    }
    if (r > 7.6) atBorder = std::max(atBorder, std::abs(p[2]));
  }
  EXPECT_GT(highest, 0.0);
  EXPECT_EQ(atBorder, 0.0) << "outside the area nothing moves";
  // Four sides of 150 edges make 600; pieces left apart would add the open edges of their rims.
  EXPECT_EQ(Edges(mesh, true), 600) << "the two pieces joined again: only the plate's outer border is open";
  EXPECT_EQ(Edges(mesh, false), 0);
}

TEST_F(MeshCutByBrushTest, NothingPaintedRecordsNothingInEitherMode) {
  for (const bool offset : {false, true}) {
    SCOPED_TRACE(offset ? "offset" : "cut");
    Make(offset);
    const vtkIdType before = label->GetMesh()->GetNumberOfCells();
    tool->ApplyCut();
    EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), before);
    EXPECT_FALSE(runtime.undo->CanUndo());
    tool.reset();
  }
  EXPECT_EQ(done, 2) << "the tool ends either way";
}

TEST_F(MeshCutByBrushTest, ShiftWheelStepsTheSizeWithinItsRange) {
  Make(false);
  // A reference to the live parameter, so each read below sees what the wheel has just done.
  auto& size = tool->GetParams()->ToolSize;
  EXPECT_FALSE(tool->OnMouseWheel(1.0, 0, nullptr)) << "without Shift the view zooms";
  EXPECT_TRUE(tool->OnMouseWheel(1.0, 1, nullptr));
  EXPECT_FLOAT_EQ(size.GetValue(), 11.0f);
  // Ten more steps from 11 would reach 21, but the size stops at 15; twenty steps down from there
  // stop at 1 instead of -5.
  for (int i = 0; i < 10; ++i) tool->OnMouseWheel(1.0, 1, nullptr);
  EXPECT_FLOAT_EQ(size.GetValue(), 15.0f);
  for (int i = 0; i < 20; ++i) tool->OnMouseWheel(-1.0, 1, nullptr);
  EXPECT_FLOAT_EQ(size.GetValue(), 1.0f);
}

TEST_F(MeshCutByBrushTest, ClosingWithoutCuttingLeavesTheMeshAsItWas) {
  Make(false);
  EXPECT_FALSE(label->IsVisible()) << "the tool's own actor shows the mesh";
  tool->GetParams()->ToolSize.Set(7.5f);
  Dab(0, 0);
  const vtkIdType before = label->GetMesh()->GetNumberOfCells();
  // Destroying the tool without a cut is what has to give the label back its visibility, opacity
  // and arrays.
  tool.reset();
  EXPECT_TRUE(label->IsVisible());
  EXPECT_DOUBLE_EQ(label->GetOpacity(), 1.0);
  EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), before);
  EXPECT_EQ(label->GetMesh()->GetPointData()->GetArray("Hover"), nullptr);
  EXPECT_EQ(label->GetMesh()->GetPointData()->GetArray("Distance"), nullptr);
  EXPECT_FALSE(runtime.undo->CanUndo());
}

}  // namespace
