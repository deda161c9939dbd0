// The cut-by-area tool without a view: the polygon and its preview, the cut of a closed and an
// open mesh in one "Cut By Area" group with undo, the deletion of an emptied mesh, and the cuts
// that leave no group (fewer than three vertices, nothing changed).
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "xMeshCutByAreaWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <memory>

namespace {

// Drives the tool through its own calls in place of mouse input. A label goes into the runtime's
// document, MakeTool builds a tool on it with a fixed plane and pixel size, and the vertices are
// added before the cut is invoked. The results are then read from the label's mesh, the document
// and the undo manager. The done counter is shared by the tools MakeTool builds within a test, so
// a test with several cuts resets it or counts on. The volume test builds its own tool, because
// that cut finds its object through the document's selection.
class MeshCutByAreaTest : public ::testing::Test {
 protected:
  std::shared_ptr<xMeshLabel> AddLabel(vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>("mesh", 0, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(label, false);
    return label;
  }
  // The target travels as an address in the options, which are gone when this returns, so the tool
  // can read them only during construction. A null target gives a tool that has a polygon and
  // preview but no mesh to cut.
  std::unique_ptr<xMeshCutByAreaWidget> MakeTool(xVisualObject* target) {
    xObject options;
    options.SetProperty("VisualObject", vl::cad::AddressParam(target));
    auto tool = std::make_unique<xMeshCutByAreaWidget>(&options, false);
    tool->SetDoneCallback([this] { ++done; });
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    tool->SetPlane(origin, normal);
    tool->SetPixelWorldSize(0.01);
    return tool;
  }
  // A square of half side h about (cx, cy) on z = 0.
  static void Square(xMeshCutByAreaWidget& tool, double cx, double cy, double h) {
    // The corners run around the square in order, so the loop does not cross itself: (0, 0) with h
    // = 2 gives (-2, -2), (2, -2), (2, 2), (-2, 2).
    for (const auto& c : {std::array<float, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      const float p[3] = {float(cx + h * c[0]), float(cy + h * c[1]), 0.f};
      tool.AddVertex(p);
    }
  }

  CADRuntimeFixture runtime;
  // Counts finished tools, including those that ended without cutting anything.
  int done = 0;
};

TEST_F(MeshCutByAreaTest, ThePolygonPreviewIsOneClosedLoopOrWithInvertTheViewAroundIt) {
  auto tool = MakeTool(nullptr);
  const float a[3] = {0, 0, 0}, near[3] = {0.02f, 0, 0};
  tool->AddVertex(a);
  // This vertex lies 0.02 from the first, two pixels at the set size of 0.01, and is dropped as
  // too near.
  tool->AddVertex(near);
  EXPECT_EQ(tool->GetPolygonPoints()->GetNumberOfPoints(), 1) << "within four tolerances of the last";
  EXPECT_EQ(tool->GetPreviewMesh()->GetNumberOfPoints(), 0) << "one vertex: no preview";
  // Without this the vertex left over from above would join the square and the preview would have
  // five points.
  tool->ClearPolygon();
  Square(*tool, 0, 0, 1);
  // Four points in one line cell: closing the loop adds no fifth point.
  EXPECT_EQ(tool->GetPreviewMesh()->GetNumberOfPoints(), 4);
  EXPECT_EQ(tool->GetPreviewMesh()->GetNumberOfLines(), 1);
  EXPECT_GT(tool->GetFillMesh()->GetNumberOfPolys(), 0);
  // Invert acts at once on the polygon already drawn; the second loop brings four more points.
  tool->GetParams()->SetInvert(true);
  EXPECT_EQ(tool->GetPreviewMesh()->GetNumberOfPoints(), 8);
  EXPECT_EQ(tool->GetPreviewMesh()->GetNumberOfLines(), 2);
  // Invert adds its points to the preview alone, so the polygon goes from four vertices to three.
  tool->RemoveLastVertex();
  EXPECT_EQ(tool->GetPolygonPoints()->GetNumberOfPoints(), 3);
  tool->GetParams()->InvokeDeselect();
  EXPECT_EQ(tool->GetPolygonPoints()->GetNumberOfPoints(), 0);
}

TEST_F(MeshCutByAreaTest, ACutIsOneUndoGroupOnClosedAndOpenMeshes) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(5);
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(40);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  const auto grid = GridMesh(10);
  // The sphere is closed and the grid has a border, so both kinds of mesh take the same path
  // through cut, undo and redo.
  for (vtkPolyData* mesh : {triangles->GetOutput(), grid.Get()}) {
    auto label = AddLabel(mesh);
    const vtkIdType before = label->GetMesh()->GetNumberOfCells();
    double centre[3];
    label->GetMesh()->GetCenter(centre);
    auto tool = MakeTool(label.get());
    Square(*tool, centre[0], centre[1], 2);
    // Counted right before the cut, so whatever earlier steps recorded does not matter.
    const int groups = runtime.undo->GetGroupCount();
    tool->GetParams()->InvokeCut();
    EXPECT_EQ(done, 1);
    // Reset for the second mesh, whose own cut must again count exactly one.
    done = 0;
    ASSERT_EQ(runtime.undo->GetGroupCount(), groups + 1);
    EXPECT_EQ(runtime.undo->GetUndoText(), "Cut By Area");
    double bounds[6];
    label->GetMesh()->GetBounds(bounds);
    // Nothing is left over the square's middle.
    bool middle = false;
    // The limit of 1.5 stays inside the half side of 2, so points on the new cut edge do not
    // count. Height is not tested: on the sphere both the upper and the lower side must be gone.
    for (vtkIdType i = 0; i < label->GetMesh()->GetNumberOfPoints(); ++i) {
      const double* p = label->GetMesh()->GetPoint(i);
      middle = middle || (std::abs(p[0] - centre[0]) < 1.5 && std::abs(p[1] - centre[1]) < 1.5);
    }
    EXPECT_FALSE(middle);
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), before);
    ASSERT_TRUE(runtime.undo->Redo());
    EXPECT_NE(label->GetMesh()->GetNumberOfCells(), before);
  }
}

// Three cuts follow each other on one document: one that removes everything and is undone, one
// with too few vertices, and one whose polygon misses the mesh.
TEST_F(MeshCutByAreaTest, AnEmptiedMeshIsDeletedAndACutChangingNothingLeavesNoGroup) {
  auto label = AddLabel(GridMesh(4));
  {
    auto tool = MakeTool(label.get());
    // The square reaches from -18 to 22 in x and y and so covers the whole grid.
    Square(*tool, 2, 2, 20);
    tool->GetParams()->InvokeCut();
  }
  EXPECT_EQ(runtime.undo->GetUndoText(), "Cut By Area");
  EXPECT_TRUE(runtime.document->GetObjects().empty()) << "nothing left: the label goes";
  ASSERT_TRUE(runtime.undo->Undo());
  ASSERT_EQ(runtime.document->GetObjects().size(), 1u);
  // 4 x 4 squares of two triangles each make 32 cells.
  EXPECT_EQ(runtime.document->GetObjects()[0]->GetMesh()->GetNumberOfCells(), 32) << "back whole";

  // The document owns the object; the pointer stays good because neither cut below removes it.
  xVisualObject* restored = runtime.document->GetObjects()[0].get();
  {
    // Two vertices: no cut, the tool ends.
    auto tool = MakeTool(restored);
    const float a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    tool->AddVertex(a);
    tool->AddVertex(b);
    tool->GetParams()->InvokeCut();
    // The first cut counted one and this one makes two: the tool reports its end even when it cuts
    // nothing.
    EXPECT_EQ(done, 2);
  }
  {
    // A polygon over the open plane's side, seen along the plane: the clip keeps everything.
    auto tool = MakeTool(restored);
    const double origin[3] = {0, 0, 0}, normal[3] = {1, 0, 0};
    // Replaces the z plane from MakeTool. Looking along x, the triangle spans 20 to 30 in z, while
    // the grid lies at z = 0, so the two never meet.
    tool->SetPlane(origin, normal);
    for (const auto& c : {std::array<float, 3>{0, 20, 20}, {0, 30, 20}, {0, 30, 30}}) tool->AddVertex(c.data());
    tool->GetParams()->InvokeCut();
  }
  // The first cut was undone and now waits for redo, so any group to undo here would come from one
  // of the two later cuts.
  EXPECT_FALSE(runtime.undo->CanUndo()) << "no empty \"Cut By Area\"";
}

TEST_F(MeshCutByAreaTest, AVolumeCutClampsTheLevelSetAndKeepsTheRemovedPieceAsANewObject) {
  // A ball of radius 6 (positive inside) on a 1 mm grid about the origin.
  auto ball = std::make_shared<xVolumeLabel>("Ball", 12, runtime.document->NextObjectId());
  const int dims[3] = {21, 21, 21};
  const double spacing[3] = {1, 1, 1}, origin[3] = {-10, -10, -10};
  ASSERT_TRUE(ball->SetGrid(dims, spacing, origin));
  double* v = ball->GetVolumeValues();
  // Each value is 6 minus the distance to the middle index 10, with i running fastest: 6 at the
  // centre, 1 at (15, 10, 10), 0 on the ball's surface.
  for (int k = 0; k < 21; ++k)
    for (int j = 0; j < 21; ++j)
      for (int i = 0; i < 21; ++i)
        v[(k * 21 + j) * 21 + i] = 6.0 - std::sqrt(double((i - 10) * (i - 10) + (j - 10) * (j - 10) + (k - 10) * (k - 10)));
  ball->UpdatePipeline();
  runtime.document->AddObject(ball, false);
  // The tool gets no object in its options; the selection is what tells it to cut the ball.
  runtime.document->SetSelection({ball.get()}, nullptr, false);
  // A copy, because the cut changes the ball's values.
  const std::vector<double> before(v, v + 21 * 21 * 21);

  xObject options;
  options.SetProperty("SaveCutPart", true);
  xMeshCutByAreaWidget tool(&options, false);
  tool.SetDoneCallback([] {});
  EXPECT_TRUE(tool.GetParams()->GetSaveCutPartVisible());
  // The option makes the setting visible; the test then switches it on itself.
  tool.GetParams()->SetSaveCutPart(true);
  const double planeOrigin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
  tool.SetPlane(planeOrigin, normal);
  tool.SetPixelWorldSize(0.01);
  Square(tool, 0, 0, 2);
  tool.Cut();

  EXPECT_EQ(runtime.undo->GetUndoText(), "Cut By Area");
  // Fetched again rather than relying on the pointer from before the cut.
  v = ball->GetVolumeValues();
  auto At = [](int i, int j, int k) { return size_t((k * 21 + j) * 21 + i); };
  EXPECT_LT(v[At(10, 10, 10)], 0.0) << "the centre is cut away";
  // Clamped to the in-plane distance as the 1 mm distance image samples it: within half a pixel
  // diagonal of the exact -2 at the square's centre.
  EXPECT_NEAR(v[At(10, 10, 10)], -2.0, 0.71) << "clamped to the in-plane distance";
  // This point is 5 from the centre and 3 outside the square, so its value of 1 must stay exactly
  // as it was.
  EXPECT_DOUBLE_EQ(v[At(15, 10, 10)], before[At(15, 10, 10)]) << "outside the square untouched";
  ASSERT_EQ(runtime.document->GetObjects().size(), 2u);
  const auto& piece = runtime.document->GetObjects()[1];
  EXPECT_EQ(piece->GetName(), "Ball - Cut");
  EXPECT_EQ(runtime.document->GetSelection().size(), 2u) << "the piece joins the selection";
  auto* kept = dynamic_cast<xVolumeLabel*>(piece.get());
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(kept->GetVolumeValues()[At(10, 10, 10)], 0.0) << "the piece holds the removed core";
  // The ball itself is positive here, so a negative value shows that the piece was limited to the
  // square.
  EXPECT_LT(kept->GetVolumeValues()[At(15, 10, 10)], 0.0) << "and nothing outside the square";

  // A single undo has to take back both the new object and the changed values.
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(runtime.document->GetObjects().size(), 1u);
  EXPECT_DOUBLE_EQ(ball->GetVolumeValues()[At(10, 10, 10)], before[At(10, 10, 10)]);
}

}  // namespace
