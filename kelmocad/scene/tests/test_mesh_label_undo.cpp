// The five undo records of mesh labels: each undo and redo alternates the label between the
// states before and after the change (world points, mask, placement, pivot), the orientation
// record keeps the world place, the update record leaves the caller's mesh alone, and the costs.
#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xMeshLabelModifyUndo.h"
#include "xMeshLabelOrientationUndo.h"
#include "xMeshLabelReshapeUndo.h"
#include "xMeshLabelTransformUndo.h"
#include "xMeshLabelUpdateUndo.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <functional>

namespace {

// A copy of what an undo must bring back. Points are held in world coordinates, so a record may
// change the local points and the matrix together as long as the label looks the same. The matrix
// is stored row by row and the triangles are not recorded.
struct State {
  std::vector<double> world;
  std::vector<std::uint8_t> mask;
  std::vector<double> frame;
  std::vector<double> origin;
};

State Capture(xMeshLabel& label) {
  State s;
  vtkNew<vtkPolyData> world;
  label.GetWorldMesh(world);
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) s.world.push_back(world->GetPoint(i)[k]);
  s.mask = label.GetProtectionMask();
  // Element i is row i / 4, column i % 4; i = 7 is row 1, column 3, the y translation.
  for (int i = 0; i < 16; ++i) s.frame.push_back(label.GetTransform()->GetMatrix()->GetElement(i / 4, i % 4));
  double o[3];
  label.GetOrigin(o);
  s.origin.assign(o, o + 3);
  return s;
}

// The world points pass through float storage and get 1e-4; the matrix and the pivot are doubles
// and get 1e-9. The size check is an ASSERT because the loop indexes both lists, but it leaves
// only this helper, not the calling test.
void ExpectState(const State& a, const State& b, const char* when) {
  SCOPED_TRACE(when);
  ASSERT_EQ(a.world.size(), b.world.size());
  for (size_t i = 0; i < a.world.size(); ++i) ASSERT_NEAR(a.world[i], b.world[i], 1e-4) << i;
  EXPECT_EQ(a.mask, b.mask);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(a.frame[i], b.frame[i], 1e-9);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a.origin[i], b.origin[i], 1e-9);
}

// VTK puts each further step in front of the points by default, so the rotation acts first and the
// translation last. The matrix therefore keeps (3, 1, -2) unrotated in its last column.
vtkSmartPointer<vtkTransform> Moved() {
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->Translate(3, 1, -2);
  t->RotateZ(25);
  return t;
}

struct CountingListener : IxMeshLabelEvent {
  int transformed = 0;
  void OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel*) override {}
  void OnMeshLabelTransformed(IxMeshLabelEvent*, xMeshLabel*) override { ++transformed; }
};

}  // namespace

TEST(MeshLabelUndo, EveryRecordAlternatesBetweenTheTwoStates) {
  struct Case {
    const char* name;
    // Makes the record (performing the change, or before the change it then makes).
    std::function<std::unique_ptr<xUndoData>(xMeshLabel&)> change;
  };
  // The modify, reshape and transform records must be made before the change, since they store the
  // state they find. The orientation and update records make the change in their constructors.
  const Case cases[] = {
      {"modify",
       [](xMeshLabel& l) {
         auto r = std::make_unique<xMeshLabelModifyUndo>(&l);
         l.GetMesh()->GetPoints()->SetPoint(3, 9, 9, 9);
         l.GetMesh()->Modified();
         return std::unique_ptr<xUndoData>(std::move(r));
       }},
      {"orientation", [](xMeshLabel& l) { return std::unique_ptr<xUndoData>(new xMeshLabelOrientationUndo(&l, Moved())); }},
      {"reshape",
       [](xMeshLabel& l) {
         auto r = std::make_unique<xMeshLabelReshapeUndo>(&l);
         l.SetMesh(SphereMesh(2, 8), false);
         return std::unique_ptr<xUndoData>(std::move(r));
       }},
      {"transform",
       [](xMeshLabel& l) {
         auto r = xMeshLabelTransformUndo::Make(&l);
         l.SetTransform(Moved()->GetMatrix());
         const double o[3] = {1, 2, 3};
         // Placement and pivot both change after one record, so a single undo has to restore both.
         l.SetOrigin(o);
         return std::unique_ptr<xUndoData>(std::move(r));
       }},
      {"update", [](xMeshLabel& l) { return std::unique_ptr<xUndoData>(new xMeshLabelUpdateUndo(&l, SphereMesh(3, 10))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xMeshLabel label("crown", 2, 1, GridMesh(), false);
    // A placement other than the identity and a filled mask make sure that a record which forgets
    // either of them is noticed.
    vtkNew<vtkTransform> placed;
    placed->Translate(-1, 0, 4);
    label.SetTransform(placed->GetMatrix());
    label.ProtectBoundary(false);
    const State before = Capture(label);
    auto record = c.change(label);
    const State after = Capture(label);
    record->Undo();
    ExpectState(Capture(label), before, "undo");
    record->Redo();
    ExpectState(Capture(label), after, "redo");
    // Both calls swap the stored state with the label's. After the redo the first undo leads to
    // the old state and the second back to the new one, so undo must not be written as a one-way
    // restore.
    record->Undo();
    record->Undo();
    ExpectState(Capture(label), after, "undo twice");
  }
}

TEST(MeshLabelUndo, OrientationKeepsTheWorldPlaceAndTellsOnce) {
  CADRuntimeFixture runtime;
  CountingListener listener;
  runtime.mode->xMeshLabelEventSource::AddListener(&listener);
  xMeshLabel label("crown", 2, 1, SphereMesh(), false);
  label.SetListPosition(0);
  const State before = Capture(label);
  xMeshLabelOrientationUndo record(&label, Moved());
  EXPECT_EQ(listener.transformed, 1);
  State now = Capture(label);
  // The matrix is the one part meant to differ, so it is evened out before comparing; points, mask
  // and pivot must still match.
  now.frame = before.frame;
  ExpectState(now, before, "world points unchanged");
  EXPECT_NEAR(label.GetTransform()->GetMatrix()->GetElement(0, 3), 3.0, 1e-12);
  EXPECT_EQ(record.GetCost(), 10);
  // The listener is declared after the runtime and so destroyed first; left registered, the event
  // source would hold a dangling pointer.
  runtime.mode->xMeshLabelEventSource::RemoveListener(&listener);
}

TEST(MeshLabelUndo, UpdateLeavesTheCallersMeshAndEmptiesTheMask) {
  xMeshLabel label("crown", 2, 1, GridMesh(), false);
  label.SetTransform(Moved()->GetMatrix());
  label.ProtectBoundary(false);
  // Plain auto makes a copy here, so the list survives the update that empties the label's own
  // mask.
  const auto mask = label.GetProtectionMask();
  auto world = SphereMesh(3, 10);
  vtkNew<vtkPolyData> original;
  // Kept apart from the mesh handed to the record, to show that any conversion into the label's
  // frame is not left behind in the caller's points.
  original->DeepCopy(world);
  xMeshLabelUpdateUndo record(&label, world);
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(world->GetPoint(i)[k], original->GetPoint(i)[k], 1e-4);
  vtkNew<vtkPolyData> shown;
  label.GetWorldMesh(shown);
  ASSERT_EQ(shown->GetNumberOfPoints(), world->GetNumberOfPoints());
  EXPECT_NEAR(shown->GetPoint(7)[2], world->GetPoint(7)[2], 1e-4);
  EXPECT_TRUE(label.GetProtectionMask().empty());
  record.Undo();
  EXPECT_EQ(label.GetNumberOfPoints(), 25);
  EXPECT_EQ(label.GetProtectionMask(), mask);
}

TEST(MeshLabelUndo, CostsInKilobytes) {
  // 1,000 points and 2,000 triangles over them.
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  // Fills a 10 x 10 x 10 lattice: i = 123 becomes (3, 2, 1).
  for (int i = 0; i < 1000; ++i) points->InsertNextPoint(i % 10, (i / 10) % 10, i / 100);
  vtkNew<vtkCellArray> triangles;
  for (vtkIdType t = 0; t < 2000; ++t) {
    // The ids wrap at 1000, so t = 999 gives (999, 0, 6): valid and distinct corners. Only the
    // counts matter here, not the shape.
    const vtkIdType ids[3] = {t % 1000, (t + 1) % 1000, (t + 7) % 1000};
    triangles->InsertNextCell(3, ids);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  xMeshLabel label("crown", 2, 1, mesh, false);
  // 1000 points of three floats are 12,000 bytes, counted in thousands: 12.
  EXPECT_EQ(xMeshLabelModifyUndo(&label).GetCost(), 12);
  label.InitProtectionMask(false);
  // The reshape record adds 2000 triangles at 32 bytes each (64) and one mask byte per point (1),
  // so the mask has to exist before it is made.
  EXPECT_EQ(xMeshLabelReshapeUndo(&label).GetCost(), 12 + 64 + 1);
  EXPECT_EQ(xMeshLabelTransformUndo(&label).GetCost(), 10);

  auto small = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> few;
  // 83 points take 996 bytes, which is cut down to 0 rather than rounded up; 84 points would be
  // the first to cost 1.
  for (int i = 0; i < 83; ++i) few->InsertNextPoint(i, 0, 0);
  small->SetPoints(few);
  xMeshLabel tiny("t", 0, 2, small, false);
  EXPECT_EQ(xMeshLabelModifyUndo(&tiny).GetCost(), 0);
}
