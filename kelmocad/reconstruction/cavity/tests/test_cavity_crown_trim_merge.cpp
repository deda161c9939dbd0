// A tooth-like library crown (a closed body: the natural crown's dome on top, walls and an
// underside below) placed over a cavity whose margin ring is much smaller than the crown: the
// crown is trimmed back to the ring and, on finishing, closed with its bottom into one piece.
#include "CavityToothFixture.h"

#include "MessageSink.h"
#include "xCavityBottom.h"
#include "xMeshMeasures.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xPointSequences.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkCubeSource.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

using cavitytest::CavityToothFixture;

// The dome within r < 4.5 drawn 4 mm down and capped: a closed crown, outward facing, whose
// occlusal part is the natural crown's.
vtkSmartPointer<vtkPolyData> ToothLikeCrown() {
  vtkNew<vtkLinearExtrusionFilter> extrude;
  extrude->SetInputData(cavitytest::LibraryCrown());
  extrude->SetExtrusionTypeToVectorExtrusion();
  extrude->SetVector(0, 0, -4);
  extrude->CappingOn();
  vtkNew<vtkPolyDataNormals> orient;
  orient->SetInputConnection(extrude->GetOutputPort());
  orient->SplittingOff();
  orient->ConsistencyOn();
  orient->AutoOrientNormalsOn();
  orient->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(orient->GetOutput()->GetPoints());
  mesh->SetPolys(orient->GetOutput()->GetPolys());
  return mesh;
}

vtkSmartPointer<vtkPolyData> OpenEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(edges->GetOutput());
  return out;
}

// Edges two triangles run along the same way: where a closed surface turns to face the other way.
int EdgesRunTwiceOneWay(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> runs;
  vtkNew<vtkIdList> ids;
  for (vtkIdType t = 0; t < mesh->GetNumberOfCells(); ++t) {
    mesh->GetCellPoints(t, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
      ++runs[{ids->GetId(k), ids->GetId((k + 1) % ids->GetNumberOfIds())}];
  }
  return int(std::count_if(runs.begin(), runs.end(), [](const auto& run) { return run.second > 1; }));
}

// One triangle near the rim taken out, so that the hole it leaves touches the rim at a single
// corner: the rim then passes that corner twice, as a cut along a scanned outline can leave it.
void PunchHoleAtRimCorner(vtkPolyData* mesh) {
  std::vector<std::uint8_t> onRim;
  MarkBoundaryPoints(mesh, onRim);
  std::map<std::pair<vtkIdType, vtkIdType>, int> uses;
  vtkNew<vtkIdList> ids;
  for (vtkIdType t = 0; t < mesh->GetNumberOfCells(); ++t) {
    mesh->GetCellPoints(t, ids);
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = ids->GetId(k), b = ids->GetId((k + 1) % 3);
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  }
  vtkNew<vtkCellArray> kept;
  bool punched = false;
  for (vtkIdType t = 0; t < mesh->GetNumberOfCells(); ++t) {
    mesh->GetCellPoints(t, ids);
    int corners = 0, rimEdges = 0, neighbourCorners = 0;
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = ids->GetId(k), b = ids->GetId((k + 1) % 3);
      corners += onRim[std::size_t(a)];
      rimEdges += uses[{std::min(a, b), std::max(a, b)}] == 1;
      neighbourCorners += uses[{std::min(a, b), std::max(a, b)}] == 2 && onRim[std::size_t(a)] && onRim[std::size_t(b)];
    }
    if (!punched && corners == 1 && rimEdges == 0 && neighbourCorners == 0) {
      punched = true;
      continue;
    }
    kept->InsertNextCell(ids);
  }
  ASSERT_TRUE(punched);
  mesh->DeleteCells();
  mesh->SetPolys(kept);
}

double WidestRadius(vtkPolyData* mesh) {
  double widest = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    widest = std::max(widest, std::hypot(p[0], p[1]));
  }
  return widest;
}

struct CavityCrownTrimMerge : ::testing::Test, CavityToothFixture {
  CavityCrownTrimMerge() : bottom(model->GetId(), &tooth) {}

  // The crown fitted onto the natural crown (or drop mm below it), held in a frame of its own
  // (turned about its axis and far from the origin, as a placed library tooth is) so the trim
  // runs in that frame.
  std::shared_ptr<xMeshLabel> AddFittedCrown(bool recentred, double drop = 0.0) {
    vtkNew<vtkTransform> frame;
    frame->PostMultiply();
    frame->RotateZ(150);
    frame->Translate(20, -10, 5);
    vtkNew<vtkTransform> lowered;
    lowered->PostMultiply();
    lowered->Translate(0, 0, -drop);
    lowered->Concatenate(frame->GetLinearInverse());
    vtkNew<vtkTransformPolyDataFilter> local;
    local->SetInputData(ToothLikeCrown());
    local->SetTransform(lowered);
    local->Update();
    auto crown = std::make_shared<xMeshLabel>(QStringLiteral("36"), 1, runtime.document->NextObjectId(),
                                              local->GetOutput(), false);
    crown->SetTransform(frame->GetMatrix());
    if (recentred) crown->ResetPivot();
    runtime.document->AddObject(crown, false);
    bottom.SetCrownId(crown->GetId());
    // Where the placement left it: its axis is its frame's +Z.
    vtkNew<vtkPolyData> world;
    crown->GetWorldMesh(world);
    float centre[3];
    ComputePointsCentroid(world->GetPoints(), centre);
    std::copy(centre, centre + 3, bottom.ICPCrownCenter);
    bottom.CrownDirection[2] = 1;
    bottom.ICPCrownDirection[2] = 1;
    return crown;
  }
  // The created bottom: the cavity surface, inserted along +Z, with a pinhole in its floor as a
  // scan leaves them.
  void AddCreatedBottom() {
    vtkSmartPointer<vtkPolyData> surface = cavitytest::CavitySurface();
    vtkIdType centre = 0;
    for (vtkIdType i = 1; i < surface->GetNumberOfPoints(); ++i)
      if (std::hypot(surface->GetPoint(i)[0] - 0.6, surface->GetPoint(i)[1]) <
          std::hypot(surface->GetPoint(centre)[0] - 0.6, surface->GetPoint(centre)[1]))
        centre = i;
    RemoveCellsUsingPoint(surface, centre);
    auto created =
        std::make_shared<xMeshLabel>(QStringLiteral("36"), 86, runtime.document->NextObjectId(), surface, false);
    const double up[3] = {0, 0, 1};
    created->SetUndercutDir(up);
    runtime.document->AddObject(created, false);
    bottom.SetCreatedId(created->GetId());
  }
  // "Merge" at the modelation step: the adapted crown becomes the merged label.
  xMeshLabel* MergedCrown() {
    std::shared_ptr<xMeshLabel> merged = bottom.CreateMergedCrown();
    if (!merged) return nullptr;
    runtime.document->AddObject(merged, false);
    bottom.SetMergedId(merged->GetId());
    return merged.get();
  }

  // "Finish Work" without the minimal thickness on the merged crown: a boolean merge of the open
  // crown, its bottom's rim triangles dropped first, as the inlay step asks; no message, and the
  // finished piece into `piece`.
  void FinishWork(vtkPolyData* piece) {
    xMeshLabel* merged = MergedCrown();
    ASSERT_NE(merged, nullptr);
    vltest::MessageRecorder recorder;
    ASSERT_TRUE(bottom.Merge(false, true, true));
    EXPECT_TRUE(recorder.Messages().empty()) << recorder.Messages()[0].text.toStdString();
    merged->GetWorldMesh(piece);
  }

  xCavityBottom bottom;
};

struct Framing : CavityCrownTrimMerge, ::testing::WithParamInterface<bool> {};

// The crown's pivot at its centre (as the steps leave it) or where the library tooth had it.
INSTANTIATE_TEST_SUITE_P(CavityCrownTrimMerge, Framing, ::testing::Bool());

TEST_P(Framing, TheCrownIsTrimmedToTheMarginRingAndClosedWithItsBottom) {
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  AddFittedCrown(GetParam());
  AddCreatedBottom();

  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  vtkPolyData* adapted = bottom.CrownMergeMesh;
  ASSERT_GT(adapted->GetNumberOfPolys(), 0);
  // Nothing outside the ring is left: no wall, no underside, no dome beyond the cavity.
  EXPECT_LT(WidestRadius(adapted), cavitytest::kCavityRadius + 0.2);
  double b[6];
  adapted->GetBounds(b);
  EXPECT_GT(b[4], cavitytest::DomeHeight(0, 0) - 1.3) << "the underside 4 mm down is gone";
  // One rim, and it lies on the bottom's rim.
  const auto rim = OpenEdges(adapted);
  ASSERT_GT(rim->GetNumberOfPoints(), 10);
  EXPECT_LT(WidestRadius(rim), cavitytest::kCavityRadius + 0.05);

  vtkNew<vtkPolyData> piece;
  FinishWork(piece);
  if (HasFatalFailure()) return;
  EXPECT_EQ(OpenEdges(piece)->GetNumberOfPoints(), 0) << "one closed piece";
  EXPECT_LT(WidestRadius(piece), cavitytest::kCavityRadius + 0.2);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(piece);
  mass->Update();
  EXPECT_GT(mass->GetVolume(), 0.5) << "the inlay fills the bowl";
}

// A library crown fitted lower than the natural crown, as a placed tooth often sits: the bottom's
// rim stands above the crown's surface and the bowl comes out of the crown inside the rim.  The
// crown laid onto that rim must pass over the bowl, not through it, or the finished inlay crosses
// itself round its rim and no later boolean (the minimal thickness) can take it.
struct FittedLow : CavityCrownTrimMerge, ::testing::WithParamInterface<double> {};

// How far below the natural crown the crown was fitted (mm).
INSTANTIATE_TEST_SUITE_P(CavityCrownTrimMerge, FittedLow, ::testing::Values(0.0, 0.3, 0.6, 1.0));

TEST_P(FittedLow, TheCrownIsLaidOverTheBottomNotThroughIt) {
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  AddFittedCrown(true, GetParam());
  AddCreatedBottom();

  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  vtkNew<vtkPolyData> piece;
  FinishWork(piece);
  if (HasFatalFailure()) return;
  EXPECT_EQ(OpenEdges(piece)->GetNumberOfPoints(), 0) << "one closed piece";
  vtkNew<vtkPoints> crossing;
  ASSERT_TRUE(SelfCrossingCorners(piece, crossing));
  EXPECT_EQ(crossing->GetNumberOfPoints(), 0) << "the inlay crosses itself";
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(piece);
  mass->Update();
  EXPECT_GT(mass->GetVolume(), 0.5) << "the inlay fills the bowl";
}

// A crown whose rim passes one corner twice (a hole meeting the rim there): the band to the
// bottom laid along that rim doubled back at the corner and joined crown and bottom with a twist,
// a patch of the finished inlay facing inward, which the minimal-thickness union then refused as
// not closed.  The rim is opened at such a corner first: one closed piece facing one way, finished
// without (false) or with (true) the minimal thickness anticipated.
struct PinchedRim : CavityCrownTrimMerge, ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(CavityCrownTrimMerge, PinchedRim, ::testing::Bool());

TEST_P(PinchedRim, TheInlayIsJoinedFacingOneWay) {
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  AddFittedCrown(true);
  AddCreatedBottom();
  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  PunchHoleAtRimCorner(bottom.CrownMergeMesh);
  if (HasFatalFailure()) return;

  vtkNew<vtkPolyData> piece;
  const bool anticipate = GetParam();
  if (anticipate) {
    // The minimal-thickness body: a block over the middle of the cavity standing 0.4 mm out of
    // the crown's top.
    vtkNew<vtkCubeSource> block;
    block->SetCenter(0, 0, cavitytest::DomeHeight(0, 0) + 0.1);
    block->SetXLength(1.0);
    block->SetYLength(1.0);
    block->SetZLength(0.6);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(block->GetOutputPort());
    triangles->Update();
    auto body = std::make_shared<xMeshLabel>(QStringLiteral("36"), 4, runtime.document->NextObjectId(),
                                             triangles->GetOutput(), false);
    runtime.document->AddObject(body, false);
    bottom.MinimalThicknessId = body->GetId();
    xMeshLabel* merged = MergedCrown();
    ASSERT_NE(merged, nullptr);
    vltest::MessageRecorder recorder;
    ASSERT_TRUE(bottom.Merge(true, true, true));
    EXPECT_TRUE(recorder.Messages().empty()) << recorder.Messages()[0].text.toStdString();
    merged->GetWorldMesh(piece);
    double b[6];
    piece->GetBounds(b);
    EXPECT_NEAR(b[5], cavitytest::DomeHeight(0, 0) + 0.4, 1e-3) << "the minimal thickness is added";
  } else {
    FinishWork(piece);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(OpenEdges(piece)->GetNumberOfPoints(), 0) << "one closed piece";
  EXPECT_EQ(EdgesRunTwiceOneWay(piece), 0) << "a patch faces the other way";
  vtkNew<vtkPoints> crossing;
  ASSERT_TRUE(SelfCrossingCorners(piece, crossing));
  EXPECT_EQ(crossing->GetNumberOfPoints(), 0) << "the inlay crosses itself";
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(piece);
  mass->Update();
  EXPECT_GT(mass->GetVolume(), 0.5) << "the inlay fills the bowl";
}

// A cavity whose bottom rises to a ridge just inside the margin and falls to a lower outer rim, as
// a scanned preparation's margin often does: the crown's rim goes onto that low rim, and the crown
// just inside, at its fitted height, would run under the ridge and out through the top of the
// cavity wall.  It is held over the bottom everywhere inside its rim instead; finished with the
// minimal thickness anticipated, the inlay is one closed piece that does not cross itself and
// carries the thickness.
struct MarginRidge : CavityCrownTrimMerge, ::testing::WithParamInterface<double> {};

// How high the ridge stands over the natural crown (mm).
INSTANTIATE_TEST_SUITE_P(CavityCrownTrimMerge, MarginRidge, ::testing::Values(0.15, 0.3));

TEST_P(MarginRidge, TheCrownPassesOverTheRidgeAndTakesTheThickness) {
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  AddFittedCrown(true);
  const double ridge = GetParam();
  const auto height = [ridge](double x, double y) {
    const double r = std::hypot(x, y);
    return cavitytest::DomeHeight(x, y) - cavitytest::CavityDepth(x, y) +
           ridge * std::exp(-std::pow((r - 1.7) / 0.15, 2));
  };
  vtkSmartPointer<vtkPolyData> surface = cavitytest::HeightField(
      2.5, 0.1, [](double x, double y) { return std::hypot(x, y) < cavitytest::kCavityRadius; }, height);
  auto created =
      std::make_shared<xMeshLabel>(QStringLiteral("36"), 86, runtime.document->NextObjectId(), surface, false);
  const double up[3] = {0, 0, 1};
  created->SetUndercutDir(up);
  runtime.document->AddObject(created, false);
  bottom.SetCreatedId(created->GetId());

  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  {
    // Seen from above, the crown covers every bottom point away from the rim.
    vtkNew<vtkCellLocator> crown;
    crown->SetDataSet(bottom.CrownMergeMesh);
    crown->BuildLocator();
    int under = 0;
    double deepest = 0;
    for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
      const double* q = surface->GetPoint(i);
      if (std::hypot(q[0], q[1]) > cavitytest::kCavityRadius - 0.15) continue;
      double a[3] = {q[0], q[1], 100}, b[3] = {q[0], q[1], -100}, hit[3], pc[3], t = 0;
      int sub = 0;
      if (!crown->IntersectWithLine(a, b, 1e-6, t, hit, pc, sub)) continue;
      if (hit[2] < q[2]) ++under, deepest = std::max(deepest, q[2] - hit[2]);
    }
    EXPECT_EQ(under, 0) << "the crown runs " << deepest << " mm under the bottom";
  }

  vtkNew<vtkCubeSource> block;
  block->SetCenter(0, 0, cavitytest::DomeHeight(0, 0) + 0.1);
  block->SetXLength(1.0);
  block->SetYLength(1.0);
  block->SetZLength(0.6);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(block->GetOutputPort());
  triangles->Update();
  auto body = std::make_shared<xMeshLabel>(QStringLiteral("36"), 4, runtime.document->NextObjectId(),
                                           triangles->GetOutput(), false);
  runtime.document->AddObject(body, false);
  bottom.MinimalThicknessId = body->GetId();
  xMeshLabel* merged = MergedCrown();
  ASSERT_NE(merged, nullptr);
  vltest::MessageRecorder recorder;
  ASSERT_TRUE(bottom.Merge(true, true, true));
  EXPECT_TRUE(recorder.Messages().empty()) << recorder.Messages()[0].text.toStdString();
  vtkNew<vtkPolyData> piece;
  merged->GetWorldMesh(piece);
  double b[6];
  piece->GetBounds(b);
  EXPECT_NEAR(b[5], cavitytest::DomeHeight(0, 0) + 0.4, 1e-3) << "the minimal thickness is added";
  EXPECT_EQ(OpenEdges(piece)->GetNumberOfPoints(), 0) << "one closed piece";
  std::vector<std::int64_t> labels(std::size_t(piece->GetNumberOfCells()), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(piece, labels, regions, nullptr);
  EXPECT_EQ(regions.size(), 1u) << "one closed piece";
  vtkNew<vtkPoints> crossing;
  ASSERT_TRUE(SelfCrossingCorners(piece, crossing));
  EXPECT_EQ(crossing->GetNumberOfPoints(), 0) << "the inlay crosses itself";
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(piece);
  mass->Update();
  EXPECT_GT(mass->GetVolume(), 0.5) << "the inlay fills the bowl";
}

}  // namespace
