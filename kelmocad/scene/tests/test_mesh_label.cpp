// The mesh label: one rebuild and one event per change (events only inside the document),
// interactive edits, the cell locator built on first use, shared meshes, local frames, mesh
// replacement and the restore point.
#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xMeshTopology.h"
#include "xPolyData.h"

#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

namespace {

// The counters are not reset within a test, so the expected values are running totals. Both events
// overwrite last, which does not own the label.
struct CountingListener : IxMeshLabelEvent {
  int modified = 0, transformed = 0;
  xMeshLabel* last = nullptr;
  void OnMeshLabelModified(IxMeshLabelEvent*, xMeshLabel* label) override {
    ++modified;
    last = label;
  }
  void OnMeshLabelTransformed(IxMeshLabelEvent*, xMeshLabel* label) override {
    ++transformed;
    last = label;
  }
};

// Members are destroyed in reverse order, so the listener goes before the runtime. Without the
// removal in TearDown the runtime's event source would still hold a pointer to it.
struct LabelTest : ::testing::Test {
  CADRuntimeFixture runtime;
  CountingListener listener;
  void SetUp() override { runtime.mode->xMeshLabelEventSource::AddListener(&listener); }
  void TearDown() override { runtime.mode->xMeshLabelEventSource::RemoveListener(&listener); }
};

// Points are compared by index, so a change in their order fails as well. The ASSERTs leave only
// this helper; the calling test goes on.
void ExpectSameWorldPoints(xMeshLabel& label, vtkPolyData* world, double tolerance) {
  vtkNew<vtkPolyData> now;
  label.GetWorldMesh(now);
  ASSERT_EQ(now->GetNumberOfPoints(), world->GetNumberOfPoints());
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(now->GetPoint(i)[k], world->GetPoint(i)[k], tolerance) << i;
}

// Two rotations about different axes and a shift do not commute, so a swapped order or a forgotten
// inverse shows up in the results. The deep copy stays independent of the local transform.
vtkSmartPointer<vtkMatrix4x4> Placement() {
  vtkNew<vtkTransform> t;
  t->Translate(10, -4, 2);
  t->RotateZ(30);
  t->RotateX(-20);
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  m->DeepCopy(t->GetMatrix());
  return m;
}

}  // namespace

TEST_F(LabelTest, OneRebuildAndEventPerChangeOnlyInTheDocument) {
  auto mesh = SphereMesh();
  xMeshLabel label("crown", 2, 1, mesh, true);
  EXPECT_EQ(label.GetRebuildCount(), 1) << "construction builds once";
  EXPECT_EQ(label.GetPointLocator()->GetDataSet(), mesh.Get());
  EXPECT_EQ(label.GetTopology()->Offsets.size(), size_t(mesh->GetNumberOfPoints() + 1));

  // Outside the document: rebuilt, nobody told.
  mesh->GetPoints()->SetPoint(0, 0, 0, 9);
  // Writing a coordinate raises no event on the mesh. This call does, and it is what the label
  // reacts to, so an edit of the points has to end with it.
  mesh->Modified();
  EXPECT_EQ(label.GetRebuildCount(), 2);
  vtkNew<vtkMatrix4x4> identity;
  label.SetTransform(identity);
  EXPECT_EQ(listener.modified + listener.transformed, 0);

  // A list position puts the label in the document: from here on its changes reach the listener.
  // Setting it sends no modified event itself, as the count of 1 below shows.
  label.SetListPosition(0);
  mesh->Modified();
  EXPECT_EQ(label.GetRebuildCount(), 3);
  EXPECT_EQ(listener.modified, 1);
  EXPECT_EQ(listener.last, &label);
  const double p[3] = {0, 0, 9.2};
  EXPECT_EQ(label.FindClosestPoint(p, false), 0) << "the locator answers for the moved point";
  label.SetTransform(Placement());
  EXPECT_EQ(listener.transformed, 1);
  EXPECT_EQ(listener.modified, 1) << "a placement is no mesh change";

  // A multi-step change is one rebuild.
  label.SetMeshReactionEnabled(false);
  // Changes made while the reaction is off are not caught up when it is switched on again. The
  // Modified after re-enabling does the work, taking rebuilds from 3 to 4 and events from 1 to 2,
  // so a multi-step edit must finish with one.
  mesh->Modified();
  mesh->Modified();
  label.SetMeshReactionEnabled(true);
  mesh->Modified();
  EXPECT_EQ(label.GetRebuildCount(), 4);
  EXPECT_EQ(listener.modified, 2);

  // An empty mesh rebuilds nothing and tells nobody.
  label.SetMesh(vtkNew<vtkPolyData>(), false);
  EXPECT_EQ(label.GetRebuildCount(), 4);
  EXPECT_EQ(listener.modified, 2);
  // The locator of the former mesh must not answer any more: its ids would point into a mesh that
  // is gone.
  EXPECT_EQ(label.FindClosestPoint(p, false), -1);
}

TEST_F(LabelTest, InteractiveEditKeepsLocatorsAndEndsWithOneRebuild) {
  xMeshLabel label("model", 0, 1, SphereMesh(), false);
  label.SetListPosition(0);
  vtkPolyData* mesh = label.GetMesh();
  vtkStaticPointLocator2* before = label.GetPointLocator();
  label.SetInteractiveEditing(true);
  // Point 5 moves to x = 40, and the query at x = 39 is 1 away from it. The kept locator was built
  // before the move, so the label has to search the points directly until editing ends.
  mesh->GetPoints()->SetPoint(5, 40, 0, 0);
  mesh->Modified();
  EXPECT_EQ(label.GetPointLocator(), before) << "no locator rebuild during the drag";
  EXPECT_EQ(listener.modified, 1);
  const double far[3] = {39, 0, 0};
  EXPECT_EQ(label.FindClosestPoint(far, false), 5) << "exact by brute force meanwhile";
  // Leaving the mode does the postponed rebuild and sends its own event, with no further Modified
  // on the mesh.
  label.SetInteractiveEditing(false);
  EXPECT_NE(label.GetPointLocator(), before);
  EXPECT_EQ(listener.modified, 2);
  EXPECT_EQ(label.FindClosestPoint(far, false), 5);
}

// The cell locator waits for its first query, which builds it once even when many threads ask
// at the same time; points moved without a rebuild (the world mapping pair) find it built over
// the mesh it was due for, so a search in between leaves no locator over the moved points.
TEST_F(LabelTest, TheCellLocatorIsBuiltOnceOnFirstUseOverTheMeshItWasDueFor) {
  xMeshLabel label("model", 0, 1, SphereMesh(), false);
  label.SetTransform(Placement());
  std::vector<vtkCellLocator2*> seen(8, nullptr);
  std::vector<std::thread> askers;
  // Each thread writes its own element of a vector that is not resized, so the test needs no lock.
  // The index is captured by value because the loop goes on changing it, and the results are read
  // only after the joins.
  for (size_t i = 0; i < seen.size(); ++i) askers.emplace_back([&, i] { seen[i] = label.GetCellLocator(); });
  for (std::thread& asker : askers) asker.join();
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [&](vtkCellLocator2* l) { return l == seen.front(); }));
  // A build time no older than the last change of the points means the locator covers their
  // present positions.
  EXPECT_GE(seen.front()->GetBuildTime(), label.GetMesh()->GetPoints()->GetMTime());

  // A fresh change leaves a locator due; the world mapping builds it over the local points first,
  // so a search while the points are in the world leaves nothing wrong behind.
  label.GetMesh()->Modified();
  double world[3] = {30, 0, 0}, local[3] = {0, 0, 0};
  // The reference answer, taken after a change but without any mapping. The query goes in as a
  // world point, the answer comes back in local coordinates.
  ASSERT_GE(label.FindClosestSurfacePoint(world, local, 0), 0);
  label.GetMesh()->Modified();
  label.MapMeshToWorld();
  double during[3] = {0, 0, 0};
  // The result is not looked at. The call is there to trigger a build if one were still due: a
  // locator built now would cover world points and stay in use afterwards, since mapping back
  // causes no rebuild.
  label.FindClosestSurfacePoint(world, during, 0);
  label.MapMeshToLocal();
  double after[3] = {0, 0, 0};
  ASSERT_GE(label.FindClosestSurfacePoint(world, after, 0), 0);
  // The float points moved there and back by a rounding only.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], local[k], 1e-5);
}

TEST_F(LabelTest, LabelsSharingAMeshKeepTheirOwnObservers) {
  auto mesh = SphereMesh();
  auto first = std::make_unique<xMeshLabel>("a", 0, 1, mesh, true);
  xMeshLabel second("b", 0, 2, mesh, true);
  second.SetListPosition(0);
  // The first label must take away its own observer only. Clearing all observers of the shared
  // mesh would leave the second label deaf to the change below.
  first.reset();
  mesh->Modified();
  EXPECT_EQ(listener.modified, 1) << "the other label still hears its mesh";
  EXPECT_EQ(second.GetRebuildCount(), 2) << "its own construction and this change";
}

TEST_F(LabelTest, LastLabelLeavesTheBorrowedMeshWithoutObservers) {
  auto mesh = SphereMesh();
  { xMeshLabel label("a", 0, 1, mesh, true); }
  // An observer left behind would call into a destroyed label at the next change of the mesh.
  EXPECT_FALSE(mesh->HasObserver(vtkCommand::ModifiedEvent));
  mesh->Modified();  // nothing left to call
}

TEST_F(LabelTest, BorrowedCopySharesTheMeshAndTheOpacityListenerFollows) {
  auto mesh = SphereMesh();
  xMeshLabel source("a", 0, 1, mesh, false);
  xMeshLabel shared(source, 2, true);
  EXPECT_EQ(shared.GetMesh(), source.GetMesh());
  EXPECT_TRUE(shared.IsMeshBorrowed());
  // Only the copy is in the document. The source label hears the same change but reports nothing,
  // hence one event and not two.
  shared.SetListPosition(0);
  source.GetMesh()->Modified();
  EXPECT_EQ(listener.modified, 1) << "the copy hears the shared mesh";
  EXPECT_EQ(listener.last, &shared);

  std::vector<double> heard;
  shared.SetOpacityListener([&](double value) { heard.push_back(value); });
  shared.SetOpacity(0.4);
  // The fourth component is 1, yet it does not count as an opacity: the listener has still heard
  // only 0.4, and the contact colours keep an alpha of 0.4.
  shared.SetColor({{1, 0, 0, 1}});
  EXPECT_EQ(heard, std::vector<double>{0.4});
  EXPECT_DOUBLE_EQ(shared.GetContactColourMap()->GetAlpha(), 0.4) << "the contact colours follow";
  shared.SetOpacityListener(nullptr);
  shared.SetOpacity(1.0);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(LabelTest, LocalFrameAndPivotKeepTheWorldPlace) {
  // Off the origin, so that a pivot left at zero cannot pass for the right one.
  const double centre[3] = {3, 4, 5};
  xMeshLabel label("crown", 2, 1, SphereMesh(2, 12, centre), false);
  label.SetTransform(Placement());
  vtkNew<vtkPolyData> world;
  label.GetWorldMesh(world);

  label.ResetPivot();
  ExpectSameWorldPoints(label, world, 1e-4);
  double o[3], bounds[6];
  label.GetOrigin(o);
  label.GetMesh()->GetBounds(bounds);
  // The pivot is the middle of the mesh's bounding box in local coordinates, not the mean of its
  // points.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o[k], 0.5 * (bounds[2 * k] + bounds[2 * k + 1]), 1e-5);

  // Without a frame the placement is worked into the points and the transform becomes the
  // identity. Local and world coordinates then coincide, so the pivot is compared with the middle
  // of the world bounds.
  label.SetLocalFrame(nullptr, nullptr);
  ExpectSameWorldPoints(label, world, 1e-4);
  EXPECT_TRUE(label.GetTransform()->GetMatrix()->IsIdentity());
  world->GetBounds(bounds);
  label.GetOrigin(o);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o[k], 0.5 * (bounds[2 * k] + bounds[2 * k + 1]), 1e-4);
}

TEST_F(LabelTest, SetMeshFromWorldAndReplaceFrame) {
  xMeshLabel label("crown", 2, 1, SphereMesh(), false);
  label.SetTransform(Placement());
  // Gives the label a mask to lose: it holds one entry per point of the sphere and would not fit
  // the mesh set next.
  label.InitProtectionMask(false);
  auto source = GridMesh();
  // With true the source counts as world coordinates: the label keeps its placement and maps the
  // points into its own frame, so its world mesh matches the source again.
  label.SetMesh(source, true);
  ExpectSameWorldPoints(label, source, 1e-4);
  EXPECT_TRUE(label.GetProtectionMask().empty());

  vtkNew<vtkTransform> frame;
  frame->Translate(1, 1, 1);
  label.ReplaceMeshAndFrame(vtkNew<vtkPolyData>(), frame, nullptr);
  double o[3];
  label.GetOrigin(o);
  EXPECT_EQ(o[0], 0.0) << "an empty mesh puts the pivot at the origin";
  EXPECT_EQ(label.GetTransform()->GetMatrix()->GetElement(0, 3), 1.0);
  label.ReplaceMeshAndFrame(GridMesh(2), frame, nullptr);
  label.GetOrigin(o);
  // The pivot is local. The frame's shift of 1 is not added to it, which would give 2.
  EXPECT_DOUBLE_EQ(o[0], 1.0);
}

TEST_F(LabelTest, RestorePointPutsMeshAndMaskBackTogether) {
  xMeshLabel label("crown", 2, 1, GridMesh(), false);
  label.ProtectBoundary(false);
  const auto mask = label.GetProtectionMask();
  label.StoreRestorePoint();
  label.SetMesh(SphereMesh(), false);
  label.RevertToRestorePoint();
  EXPECT_EQ(label.GetNumberOfPoints(), 25);
  EXPECT_EQ(label.GetProtectionMask(), mask);
  // Reverting uses the restore point up: mask and mesh are both emptied, so a second revert needs
  // a new StoreRestorePoint first.
  EXPECT_TRUE(label.GetRestoreProtection().empty());
  EXPECT_EQ(label.GetRestoreMeshData()->GetNumberOfPoints(), 0);

  // Mesh and restore mesh may be one and the same source.
  label.StoreRestorePoint();
  // Source and restore mesh are the same object here, so SetMesh must not empty or overwrite one
  // before it has taken the points from the other. All 25 points of the 5 x 5 grid have to
  // survive.
  label.SetMesh(label.GetRestoreMeshData(), false);
  EXPECT_EQ(label.GetNumberOfPoints(), 25);
}

TEST_F(LabelTest, RevertWithoutStoredMeshKeepsMeshAndMask) {
  // A point set without triangles stores a mask but no mesh to go with it.
  auto cloud = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 10; ++i) points->InsertNextPoint(i, 0, 0);
  cloud->SetPoints(points);
  xMeshLabel label("model", 0, 1, cloud, false);
  label.InitProtectionMask(false);
  label.StoreRestorePoint();
  ASSERT_EQ(label.GetRestoreProtection().size(), 10u);
  label.SetMesh(SphereMesh(), false);
  label.InitProtectionMask(false);
  // GetProtectionMask gives access to the label's own mask, so this write changes the label. The
  // marked vertex tells this mask from a freshly initialised one.
  label.GetProtectionMask()[3] = 1;
  const auto mask = label.GetProtectionMask();
  // The stored mask has ten entries for the ten loose points. With no stored mesh to bring those
  // points back, it is discarded and the present mesh keeps its present mask.
  label.RevertToRestorePoint();
  EXPECT_EQ(label.GetProtectionMask(), mask) << "no mask of another length installed";
  EXPECT_TRUE(label.GetRestoreProtection().empty());
}

TEST_F(LabelTest, QueriesOnEmptyAndPlacedLabels) {
  xMeshLabel empty("e", 0, 1, nullptr, false);
  const double p[3] = {1, 2, 3};
  // The sevens show whether a failed query writes to its output; it must leave the array alone.
  double out[3] = {7, 7, 7};
  EXPECT_EQ(empty.FindClosestPoint(p, true), -1);
  EXPECT_EQ(empty.GetClosestWorldPoint(p, out), -1);
  EXPECT_EQ(out[0], 7.0);
  // VTK reports the bounds of an empty mesh as minimum 1 and maximum -1. Half of that distance is
  // 1, so a positive extent does not prove that the label has points.
  EXPECT_DOUBLE_EQ(empty.GetMaxWorldHalfExtent(), 1.0) << "the empty bounds (1, -1)";
  EXPECT_FALSE(empty.IsProtectedNear(p, true));

  xMeshLabel label("crown", 2, 2, SphereMesh(), false);
  label.SetTransform(Placement());
  vtkNew<vtkPolyData> world;
  label.GetWorldMesh(world);
  const vtkIdType id = label.GetClosestWorldPoint(world->GetPoint(17), out);
  EXPECT_EQ(id, 17);
  EXPECT_NEAR(out[1], world->GetPoint(17)[1], 1e-4);
  double closest[3];
  // Input and output are in different frames: the query is a world point, while closest is local.
  // GetClosestWorldPoint above returns world coordinates for the same kind of query.
  EXPECT_GE(label.FindClosestSurfacePoint(world->GetPoint(17), closest, 0), 0);
  EXPECT_NEAR(closest[2], label.GetMesh()->GetPoint(17)[2], 1e-4) << "in local coordinates";

  vtkNew<vtkPolyData> circle;
  // An id of -1, as a failed search returns it, gives an empty circle instead of an error.
  label.MakeCursorCircle(-1, 1.0, circle);
  EXPECT_EQ(circle->GetNumberOfPoints(), 0);
  label.MakeCursorCircle(17, 1.0, circle);
  ASSERT_EQ(circle->GetNumberOfPoints(), 100);
  ASSERT_EQ(circle->GetNumberOfLines(), 1);
  vtkNew<vtkIdList> ids;
  circle->GetLines()->GetCellAtId(0, ids);
  // One polyline over 100 points: the first id is repeated at the end to close the ring, hence
  // 101.
  EXPECT_EQ(ids->GetNumberOfIds(), 101);
  // Checks points 0, 25, 50 and 75, a quarter turn apart, against the vertex's world position.
  for (vtkIdType i = 0; i < 100; i += 25) {
    double d2 = 0;
    for (int k = 0; k < 3; ++k) d2 += std::pow(circle->GetPoint(i)[k] - world->GetPoint(17)[k], 2);
    EXPECT_NEAR(std::sqrt(d2), 1.0, 1e-4) << "around the vertex";
  }
  EXPECT_GE(label.GetNearestIncidentTriangle(17), 0);
}

TEST(MeshLabelKinds, ReshapableAndTransformable) {
  // The sweep goes beyond the accepted kinds on both sides, starting at -1, so a kind let in by
  // accident fails too.
  for (int kind = -1; kind < 90; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(xMeshLabel::IsReshapableKind(kind), kind == 2 || kind == 23 || kind == 24);
  }
  EXPECT_FALSE(xMeshLabel::IsTransformableKind(16));
  EXPECT_TRUE(xMeshLabel::IsTransformableKind(24));
  EXPECT_TRUE(xMeshLabel::IsTransformableKind(65));
}

TEST_F(LabelTest, ConcatenateInTheLabelsFrameOrInTheWorld) {
  xMeshLabel label("crown", 2, 1, SphereMesh(), false);
  vtkNew<vtkTransform> step;
  step->Translate(1, 0, 0);
  // Mode 1 applies the step in the label's own frame, mode 2 in the world. They differ only once
  // the label is rotated, so here both add 1 to x.
  label.ConcatenateTransform(step->GetMatrix(), 1);
  label.ConcatenateTransform(step->GetMatrix(), 2);
  EXPECT_DOUBLE_EQ(label.GetTransform()->GetMatrix()->GetElement(0, 3), 2.0) << "no rotation: twice along x";

  vtkNew<vtkTransform> turned;
  turned->RotateZ(90);
  // Mode 0 replaces the transform, dropping the earlier shift of 2. From a bare quarter turn, the
  // own-frame step goes to (0, 1) and the world step then to (1, 1), which the two checks read
  // off.
  label.ConcatenateTransform(turned->GetMatrix(), 0);
  label.ConcatenateTransform(step->GetMatrix(), 1);
  EXPECT_NEAR(label.GetTransform()->GetMatrix()->GetElement(1, 3), 1.0, 1e-12) << "own frame: along the turned x";
  label.ConcatenateTransform(step->GetMatrix(), 2);
  EXPECT_NEAR(label.GetTransform()->GetMatrix()->GetElement(0, 3), 1.0, 1e-12) << "world: along x";
  vtkNew<vtkMatrix4x4> product;
  vtkMatrix4x4::Multiply4x4(label.GetTransform()->GetMatrix(), label.GetTransformInv()->GetMatrix(), product);
  // i / 4 and i % 4 walk the sixteen elements row by row; i % 5 == 0 holds for 0, 5, 10 and 15,
  // the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product->GetElement(i / 4, i % 4), i % 5 == 0 ? 1.0 : 0.0, 1e-12) << "inverse kept";
}

TEST_F(LabelTest, WorldMappingPairsLineClippingAndRawAccess) {
  xMeshLabel label("crown", 2, 1, GridMesh(), false);
  label.SetListPosition(0);
  vtkNew<vtkTransform> placed;
  placed->Translate(0, 0, 5);
  label.SetTransform(placed->GetMatrix());
  const int rebuilds = label.GetRebuildCount();
  // Moves the label's points in place, so each call needs its MapMeshToLocal. Index 2 of the raw
  // array is the z of the first point, which goes from 0 to 5 and back.
  label.MapMeshToWorld();
  EXPECT_FLOAT_EQ(label.GetPointsPointer()[2], 5.0f);
  label.MapMeshToLocal();
  EXPECT_FLOAT_EQ(label.GetPointsPointer()[2], 0.0f);
  EXPECT_EQ(label.GetRebuildCount(), rebuilds) << "no rebuild and no event between the pair";
  EXPECT_EQ(listener.modified, 0);

  // A vertical line through the middle of the grid (4 x 4 in x and y, flat in z), margin 1.
  const double down[3] = {0, 0, -1};
  double entry[3], exit[3];
  // Without a point the line runs through the middle of the bounds, here x = 2. The margin gives
  // the flat grid a thickness, from z = 4 to 6, and the entry is the end the direction points to.
  // The final true asks for world coordinates.
  ASSERT_TRUE(label.ClipLineToBounds(down, nullptr, 1.0, entry, exit, true));
  EXPECT_NEAR(entry[2], 5 - 1, 1e-9) << "entry on the direction's side";
  EXPECT_NEAR(exit[2], 5 + 1, 1e-9);
  EXPECT_NEAR(entry[0], 2, 1e-9);
  const double at[3] = {1, 1, 5};
  // With false the ends come back in local coordinates: the given point at world z = 5 is reported
  // as z = 0.
  ASSERT_TRUE(label.ClipLineToBounds(down, at, 1.0, entry, exit, false));
  EXPECT_NEAR(exit[0], 1, 1e-9) << "the given point ends the segment";
  EXPECT_NEAR(exit[2], 0, 1e-9);

  int count = 0;
  // Vertex 12 is the middle of the 5 x 5 grid (row 2, column 2). The count comes back through the
  // second argument and bounds the raw array.
  const std::int32_t* triangles = label.GetPointTriangles(12, count);
  ASSERT_EQ(count, 6) << "an inner vertex of the triangulated grid";
  std::vector<vtkIdType> ring;
  label.GetPointRing(12, ring);
  // Sorted because the test does not rely on the order of the ring. The edge neighbours are 12 -
  // 1, 12 + 1, 12 - 5 and 12 + 5; the diagonals of the split quads add 8 and 16.
  std::sort(ring.begin(), ring.end());
  EXPECT_EQ(ring, (std::vector<vtkIdType>{7, 8, 11, 13, 16, 17})) << "four edge neighbours and the two across the split quads";
  vtkNew<vtkIdList> corners;
  label.GetMesh()->GetCellPoints(triangles[0], corners);
  ASSERT_NE(corners->IsId(12), -1) << "a triangle around the vertex";
  float centroid[3];
  label.GetTriangleCentroid(triangles[0], centroid);
  for (int k = 0; k < 3; ++k) {
    double mean = 0;
    for (vtkIdType c = 0; c < 3; ++c) mean += label.GetMesh()->GetPoint(corners->GetId(c))[k] / 3;
    EXPECT_NEAR(centroid[k], mean, 1e-6);
  }
  float normal[3] = {0, 0, 0};
  label.GetPointNormal(12, normal);
  // The sign depends on the winding of the triangles, so only the direction along z is checked.
  EXPECT_NEAR(std::abs(normal[2]), 1.0f, 1e-6);
  float surface[3];
  const float over[3] = {2.2f, 1.7f, 9.0f};
  EXPECT_GE(label.FindClosestSurfacePointF(over, surface, 0), 0);
  // The label sits at z = 5 in the world, yet the answer is 0: this float variant returns local
  // coordinates as well. The nearest point of a flat grid lies straight below, so x stays 2.2.
  EXPECT_NEAR(surface[2], 0.0f, 1e-6);
  EXPECT_NEAR(surface[0], 2.2f, 1e-5);
}
