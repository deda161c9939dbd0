// The crown bottoms on an arch of our own (frustum stumps on a base, margin circles, the teeth
// library of scripts/make_teeth_library.py): set-up, document objects, library crowns, the
// teeth chain, the crown merge, the finishing under 1 and 8 threads, and the area offset.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "CrownBottomFixtures.h"
#include "MeshChecks.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xBoundaryStitcher.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"
#include "xScalarFieldCuts.h"
#include "xTeethChain.h"
#include "xTeethLibraries.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <tbb/global_control.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFeatureEdges.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRegularPolygonSource.h>
#include <vtkStaticCellLocator.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <map>
#include <cmath>

namespace {

// The stump arch cut at its margin height: the part of it above z = height.
void CutAboveHeight(vtkPolyData* mesh, double height, vtkPolyData* out) {
  vtkNew<vtkPolyData> work;
  work->ShallowCopy(mesh);
  vtkNew<vtkFloatArray> heights;
  heights->SetNumberOfTuples(work->GetNumberOfPoints());
  for (vtkIdType i = 0; i < work->GetNumberOfPoints(); ++i) heights->SetValue(i, float(work->GetPoint(i)[2] - height));
  work->GetPointData()->Initialize();
  work->GetPointData()->SetScalars(heights);
  ClipMeshByScalars(work, out, nullptr, 0.0f, false, false);
}

using stumpfixture::kMarginRadius;
using stumpfixture::kMarginZ;

constexpr double kStumpX[2] = {-10.0, 10.0};  // 46 and 44; 45 is the pontic between them

int ToothIdOf(const xCrownBridgeReconstruction& r, const char* fdi) {
  for (const auto& tooth : r.GetTeeth())
    if (tooth->GetFDIName() == QLatin1String(fdi)) return tooth->GetId();
  return -1;
}

std::vector<float> PointValues(vtkPolyData* mesh) {
  std::vector<float> values;
  if (!mesh || !mesh->GetPoints()) return values;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    values.insert(values.end(), {float(p[0]), float(p[1]), float(p[2])});
  }
  return values;
}

// The project's fixture library under the folder's "teeth_libraries".
bool WriteFixtureLibrary(const QTemporaryDir& data, const char* guid) {
  return QProcess::execute("python3", {VL_SOURCE_SCRIPTS "/make_teeth_library.py", data.path() + "/teeth_libraries/a",
                                       "--guid", guid}) == 0;
}

// A flat disc about the origin in the plane z = 0.
vtkSmartPointer<vtkPolyData> DiscMesh(double radius, int sides) {
  vtkNew<vtkRegularPolygonSource> polygon;
  polygon->SetNumberOfSides(sides);
  polygon->SetRadius(radius);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(polygon->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

// The lower arch 46 (crown), 45 (pontic), 44 (crown) on the stump model (object 1), with the
// fixture library registered.
struct ArchFixture {
  QTemporaryDir data;
  CADRuntimeFixture runtime;
  std::unique_ptr<xTeethLibraries> registry;
  std::shared_ptr<xMeshLabel> model;
  std::unique_ptr<xCrownBridgeReconstruction> r;

  explicit ArchFixture(int type = 0) {
    vltest::App();
    EXPECT_TRUE(WriteFixtureLibrary(data, "{arch}"));
    registry = std::make_unique<xTeethLibraries>(data.path() + "/");
    *GetTeethDatabaseSlot() = registry.get();
    model = std::make_shared<xMeshLabel>("Model", 0, 1,
                                         stumpfixture::StumpArch({{kStumpX[0], 0}, {kStumpX[1], 0}}, -18, 18, -8, 8, 0.2),
                                         false);
    model->SetMaxilla(false);
    runtime.document->GetObjects() = {model};
    r = std::make_unique<xCrownBridgeReconstruction>("Arch", "{arch}", type);
    r->AddObjectId(1);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("46"), "{arch}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("45"), "{arch}", 1));
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("44"), "{arch}", 0));
    r->AddTeeth(std::move(teeth));
    for (int k = 0; k < 2; ++k) {
      xToothInfo* tooth = r->FindToothById(ToothIdOf(*r, k == 0 ? "46" : "44"));
      tooth->GetMarginLine(0)->SetLinePoints(stumpfixture::MarginCircle(kStumpX[k], 0));
    }
  }
  ~ArchFixture() { *GetTeethDatabaseSlot() = nullptr; }
  ArchFixture(const ArchFixture&) = delete;
  ArchFixture& operator=(const ArchFixture&) = delete;

  xCrownBottom* Bottom(const char* fdi) const { return r->GetCrownBottom(ToothIdOf(*r, fdi)); }
  xMeshLabel* Object(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  // Steps 0 > 1 and 2 > 3 as the step machine runs them.
  void UpToPlacedTeeth() {
    ASSERT_TRUE(r->SetUpCrownBottoms());
    ASSERT_TRUE(r->CreateCrownBottoms());
    r->PlaceLibraryTeeth(false);
    r->RefreshCrownFrames();
  }
};

}  // namespace

TEST(CrownBottoms, SetUpCutsEachPreparedToothInsideItsMarginLine) {
  ArchFixture f;
  ASSERT_TRUE(f.r->SetUpCrownBottoms());
  ASSERT_EQ(f.r->CrownBottoms.size(), 2u) << "the pontic gets none";
  EXPECT_EQ(f.Bottom("45"), nullptr);
  EXPECT_EQ(f.runtime.document->GetObjects().size(), 1u) << "nothing enters the document yet";

  vtkNew<vtkStaticCellLocator> scan;
  scan->SetDataSet(f.model->GetMesh());
  scan->BuildLocator();
  for (int k = 0; k < 2; ++k) {
    const char* fdi = k == 0 ? "46" : "44";
    SCOPED_TRACE(fdi);
    xCrownBottom* bottom = f.Bottom(fdi);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->CreatedId, -1);
    EXPECT_EQ(bottom->CrownId, -1);
    xMeshLabel* label = bottom->GetBottomLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetKind(), 3);
    EXPECT_EQ(label->GetName(), fdi);
    EXPECT_FALSE(label->IsMaxilla());
    EXPECT_TRUE(bottom->IsBuilt());
    double dir[3];
    label->GetUndercutDir(dir);
    EXPECT_NEAR(dir[2], 1.0, 1e-3) << "the circle's axis, turned to the lower jaw's side";

    // The remeshed cut lies on the stump inside the margin (within the remesh's grid and the
    // cut's spline), close to the scan's surface as VTK's locator measures it.
    vtkPolyData* mesh = bottom->GetCrownBottomMesh();
    ASSERT_GT(mesh->GetNumberOfPolys(), 100);
    double farthest = 0;
    double lowest = 1e9;
    double offSurface = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      farthest = std::max(farthest, std::hypot(p[0] - kStumpX[k], p[1]));
      lowest = std::min(lowest, p[2]);
      double closest[3];
      vtkIdType cell = -1;
      int sub = 0;
      double d2 = 0;
      scan->FindClosestPoint(p, closest, cell, sub, d2);
      offSurface = std::max(offSurface, std::sqrt(d2));
    }
    EXPECT_LT(offSurface, 0.1) << "a grid spacing of the distance map";
    EXPECT_NEAR(farthest, kMarginRadius, 0.15);
    EXPECT_NEAR(lowest, kMarginZ, 0.4);
    EXPECT_GT(bottom->GetBorderLine()->GetNumberOfPoints(), 20);
    EXPECT_GT(bottom->GetMarginBorderMesh()->GetNumberOfPolys(), 0);
  }

  f.r->SetWizardStep(1);
  const auto objects = f.r->GetInsertDirectionObjects();
  ASSERT_EQ(objects.size(), 2u) << "step 1 edits the bottoms' own labels";
  const std::vector<xCrownBottom*> inOrder = f.r->GetCrownBottomList();
  EXPECT_EQ(objects[0], inOrder[0]->GetBottomLabel());
  EXPECT_EQ(objects[1], inOrder[1]->GetBottomLabel());
  EXPECT_EQ(f.r->GetBottomMeshes()[0], inOrder[0]->GetCrownBottomMesh());
  EXPECT_EQ(f.r->GetMarginBorderMeshes()[1], inOrder[1]->GetMarginBorderMesh());
  EXPECT_EQ(f.r->GetBottomLabels().size(), 2u);

  // Again: every bottom is replaced (the first is held, so that its address cannot be reused).
  const std::shared_ptr<xCrownBottom> held = f.r->CrownBottoms.at(ToothIdOf(*f.r, "46"));
  const xCrownBottom* first = held.get();
  ASSERT_TRUE(f.r->SetUpCrownBottoms());
  EXPECT_NE(f.Bottom("46"), first);
}

TEST(CrownBottoms, SetUpWithoutModelOrPreparedTeethChangesNothing) {
  vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("None", "g", 0);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("11"), "g", 0));
  r.AddTeeth(std::move(teeth));
  auto kept = std::make_shared<xCrownBottom>();
  r.CrownBottoms[7] = kept;
  EXPECT_FALSE(r.SetUpCrownBottoms()) << "no imported model";
  ASSERT_EQ(r.CrownBottoms.size(), 1u);
  EXPECT_EQ(r.CrownBottoms[7], kept);

  // A model, and only a pontic: the bottoms are emptied and none is made.
  auto model = std::make_shared<xMeshLabel>("Model", 0, 1, GridMesh(4), false);
  runtime.document->GetObjects() = {model};
  r.AddObjectId(1);
  r.FindToothById(0)->SetType(1);
  EXPECT_TRUE(r.SetUpCrownBottoms());
  EXPECT_TRUE(r.CrownBottoms.empty());
}

TEST(CrownBottoms, StepsToPlacedTeethMakeTheObjectsWithTheirKindsNamesAndIds) {
  ArchFixture f;
  auto before = std::make_shared<xMeshLabel>("Other", 0, 50, BoxMesh(1, 1, 1), false);
  f.runtime.document->GetObjects().push_back(before);
  f.runtime.document->SetSelection({before.get()}, nullptr, false);

  ASSERT_TRUE(f.r->SetUpCrownBottoms());
  ASSERT_TRUE(f.r->CreateCrownBottoms());
  const auto& selection = f.runtime.document->GetSelection();
  ASSERT_EQ(selection.size(), 5u);
  EXPECT_EQ(selection[0], before.get()) << "what was selected stays first";
  // Teeth order: the bottoms' objects first, then the shells.
  const std::vector<xCrownBottom*> bottoms = f.r->GetCrownBottomList();
  for (size_t position = 1; position < 5; ++position) {
    SCOPED_TRACE(position);
    const xCrownBottom* bottom = bottoms[(position - 1) % 2];
    const int kind = position < 3 ? 3 : 4;
    const auto* object = dynamic_cast<const xMeshLabel*>(selection[position]);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), kind);
    EXPECT_EQ(object->GetName(), bottom->GetTooth()->GetFDIName());
    EXPECT_EQ(object->GetId(), kind == 3 ? bottom->CreatedId : bottom->MinimalThicknessId);
    EXPECT_GT(object->GetNumberOfCells(), 0);
    if (kind == 4) {
      EXPECT_DOUBLE_EQ(object->GetOpacity(), 0.5);
      vtkNew<vtkPolyData> shell;
      object->GetWorldMesh(shell);
      vtkNew<vtkPolyData> inner;
      f.Object(bottom->CreatedId)->GetWorldMesh(inner);
      // Over the stump's top, far from the margin, the shell lies the thickness off the bottom.
      vtkNew<vtkStaticCellLocator> locator;
      locator->SetDataSet(inner);
      locator->BuildLocator();
      double topZ = -1e9;
      for (vtkIdType i = 0; i < inner->GetNumberOfPoints(); ++i) topZ = std::max(topZ, inner->GetPoint(i)[2]);
      std::vector<double> gaps;
      for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
        double p[3];
        shell->GetPoint(i, p);
        if (p[2] < topZ) continue;
        double q[3];
        vtkIdType cell = 0;
        int sub = 0;
        double d2 = 0;
        locator->FindClosestPoint(p, q, cell, sub, d2);
        gaps.push_back(std::sqrt(d2));
      }
      ASSERT_FALSE(gaps.empty());
      std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
      EXPECT_NEAR(gaps[gaps.size() / 2], f.r->MinimalThickness, 0.05) << "the shell is the thickness off the bottom";
    }
  }

  f.r->PlaceLibraryTeeth(false);
  f.r->RefreshCrownFrames();
  ASSERT_EQ(f.r->CrownId.size(), 3u);
  for (const char* fdi : {"46", "45", "44"}) {
    SCOPED_TRACE(fdi);
    const xMeshLabel* crown = f.Object(f.r->CrownId.at(ToothIdOf(*f.r, fdi)));
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->GetKind(), 2);
    EXPECT_EQ(crown->GetName(), fdi);
    EXPECT_EQ(crown->IsPontic(), QLatin1String(fdi) == "45");
    if (const xCrownBottom* bottom = f.Bottom(fdi)) {
      EXPECT_EQ(bottom->CrownId, crown->GetId());
      // The bottom's objects now lie in the crown's frame, where they were in the world.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          // Composed along two roads: equal to rounding.
          EXPECT_NEAR(f.Object(bottom->CreatedId)->GetTransform()->GetMatrix()->GetElement(i, j),
                      crown->GetTransform()->GetMatrix()->GetElement(i, j), 1e-9);
          EXPECT_NEAR(f.Object(bottom->MinimalThicknessId)->GetTransform()->GetMatrix()->GetElement(i, j),
                      crown->GetTransform()->GetMatrix()->GetElement(i, j), 1e-9);
        }
      vtkNew<vtkPolyData> world;
      f.Object(bottom->CreatedId)->GetWorldMesh(world);
      double bounds[6];
      world->GetBounds(bounds);
      EXPECT_NEAR(bounds[5], stumpfixture::kHeight, 0.3) << "unmoved in the world";
    }
  }
  // The chain holds the crowns last tooth first.
  const xTeethChain* chain = f.r->GetTeethChain();
  ASSERT_NE(chain, nullptr);
  const std::deque<std::int32_t> lower(chain->GetIds(0));
  std::deque<std::int32_t> expected;
  for (const auto& tooth : f.r->GetTeeth()) expected.push_front(f.r->CrownId.at(tooth->GetId()));
  EXPECT_EQ(lower, expected);
  EXPECT_TRUE(chain->GetIds(1).empty());
}

TEST(CrownBottoms, TeethChainSkipsTeethWithoutCrownInsteadOfNamingObjectZero) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("Chain", "g", 0);
  xReconstructionRecord::Teeth teeth;
  for (const char* fdi : {"13", "12", "11", "21"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 0));
  r.AddTeeth(std::move(teeth));
  r.SetCrownIds({{0, 30}, {2, 31}, {3, 30}});
  r.RebuildTeethChain();
  ASSERT_NE(r.GetTeethChain(), nullptr);
  EXPECT_EQ(r.GetTeethChain()->GetIds(1), (std::deque<std::int32_t>{30, 31})) << "21 and 11 in reverse; 13's 30 once";
  EXPECT_EQ(r.CrownId.count(1), 0u) << "12 has no crown and gets no entry";
  EXPECT_EQ(r.CrownId.size(), 3u);
}

TEST(CrownBottoms, RaisedTeethLiftBySevenTenthsOfTheMeanBottomHeight) {
  QTemporaryDir data;
  ASSERT_TRUE(WriteFixtureLibrary(data, "{lift}"));
  CADRuntimeFixture runtime;
  xTeethLibraries registry(data.path() + "/");
  *GetTeethDatabaseSlot() = &registry;
  // Bottom objects 6 and 4 high; no margin lines, so the library fit is the identity.
  runtime.document->GetObjects() = {std::make_shared<xMeshLabel>("a", 3, 1, BoxMesh(2, 2, 6), false),
                                    std::make_shared<xMeshLabel>("b", 3, 2, BoxMesh(2, 2, 4), false)};
  auto Placed = [&](bool raise, std::map<int, double>& z) {
    xCrownBridgeReconstruction r("Lift", "{lift}", 0);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("11"), "{lift}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("41"), "{lift}", 0));
    r.AddTeeth(std::move(teeth));
    for (int id = 0; id < 2; ++id) {
      auto bottom = std::make_shared<xCrownBottom>(r.FindToothById(id));
      bottom->CreatedId = id + 1;
      r.CrownBottoms[id] = bottom;
    }
    r.PlaceLibraryTeeth(raise);
    for (const auto& tooth : r.GetTeeth()) {
      const auto* crown = dynamic_cast<xMeshLabel*>(runtime.document->FindObject(r.CrownId.at(tooth->GetId())));
      z[tooth->GetNumber() + 10 * tooth->GetQuadrant()] = crown->GetTransform()->GetMatrix()->GetElement(2, 3);
      EXPECT_EQ(r.CrownBottoms[tooth->GetId()]->CrownId, crown->GetId());
    }
  };
  std::map<int, double> flat, raised;
  Placed(false, flat);
  Placed(true, raised);
  EXPECT_NEAR(raised[11] - flat[11], -3.5, 1e-5) << "0.7 x (6 + 4) / 2, down for the upper crown";
  EXPECT_NEAR(raised[41] - flat[41], 3.5, 1e-5);
  EXPECT_EQ(runtime.document->GetObjects().size(), 6u) << "the first crowns stay in the document";
  *GetTeethDatabaseSlot() = nullptr;
}

TEST(CrownBottoms, MergeMakesOneMergedCrownPerToothAndRefreshesInPlace) {
  ArchFixture f;
  f.UpToPlacedTeeth();
  const size_t before = f.runtime.document->GetObjects().size();
  ASSERT_TRUE(f.r->MergeCrowns(0.5f));
  EXPECT_FLOAT_EQ(f.r->GetPreservationIndex(), 0.5f);
  ASSERT_EQ(f.r->CrownMergedId.size(), 3u);
  EXPECT_EQ(f.runtime.document->GetObjects().size(), before + 3);
  for (const char* fdi : {"46", "45", "44"}) {
    SCOPED_TRACE(fdi);
    const xMeshLabel* merged = f.Object(f.r->CrownMergedId.at(ToothIdOf(*f.r, fdi)));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetKind(), 5);
    EXPECT_EQ(merged->GetName(), fdi);
    EXPECT_GT(merged->GetNumberOfCells(), 0);
    const bool pontic = QLatin1String(fdi) == "45";
    EXPECT_EQ(merged->IsPontic(), pontic);
    if (!pontic) {
      EXPECT_EQ(f.Bottom(fdi)->MergedId, merged->GetId());
      EXPECT_GT(f.Bottom(fdi)->CrownMergeMesh->GetNumberOfPolys(), 0) << "the crown's part above the margin";
    }
  }
  EXPECT_EQ(f.r->GetCrownMergeMeshes().size(), 2u);

  const std::map<int, int> ids = f.r->CrownMergedId;
  ASSERT_TRUE(f.r->MergeCrowns(0.9f));
  EXPECT_EQ(f.r->CrownMergedId, ids) << "the same objects, refreshed";
  EXPECT_EQ(f.runtime.document->GetObjects().size(), before + 3);
}

TEST(CrownBottoms, MergeOfInlayOnlayAndFinishingAgreeUnderOneAndEightThreads) {
  ArchFixture f(20);
  f.UpToPlacedTeeth();
  std::vector<std::vector<float>> merged[2];
  for (int run = 0; run < 2; ++run) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, run == 0 ? 1 : 8);
    ASSERT_TRUE(f.r->MergeCrowns(0.8f));
    for (const auto& entry : f.r->GetCrownBottoms()) merged[run].push_back(PointValues(entry.second->CrownMergedMesh));
  }
  EXPECT_EQ(merged[0], merged[1]);
  EXPECT_FALSE(merged[0].front().empty());

  // Finishing: two identical sets of bottoms, one per thread count.
  std::vector<std::vector<float>> finished[2];
  std::vector<float> rimSide;
  for (int run = 0; run < 2; ++run) {
    xCrownBridgeReconstruction r("Finish", "g", 0);
    for (int k = 0; k < 4; ++k) {
      auto mesh = stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1);
      auto bottom = std::make_shared<xCrownBottom>(mesh, nullptr, 0.05f);
      // A coarser gap volume than the program's: the 8-thread run still splits it into many
      // blocks, and the top still lands on the gap.
      bottom->DistanceMapResolution = 80;
      bottom->BuildInitialBottom();
      r.CrownBottoms[k] = bottom;
    }
    xCrownBottomParameters settings;
    settings.Offset = 0.05f + 0.01f;
    settings.ApplyTool = false;  // the tool would lift the top's crease beyond the gap
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, run == 0 ? 1 : 8);
    r.PreprocessMeshes(settings);
    for (const auto& entry : r.CrownBottoms) finished[run].push_back(PointValues(entry.second->GetCrownBottomMesh()));
    // The tight band goes with the border: the margin's side of the inner surface.
    if (run == 0) rimSide = PointValues(r.CrownBottoms.begin()->second->GetMarginBorderMesh());
  }
  EXPECT_EQ(finished[0], finished[1]);
  // The stump's top, far from the rim, moved out by the gap (within a voxel of the offset volume);
  // the rim stayed.
  float top = -1e9f;
  float bottom = 1e9f;
  for (size_t i = 2; i < finished[0][0].size(); i += 3) top = std::max(top, finished[0][0][i]);
  for (size_t i = 2; i < rimSide.size(); i += 3) bottom = std::min(bottom, rimSide[i]);
  EXPECT_NEAR(top, stumpfixture::kHeight + 0.06, 0.06);
  EXPECT_NEAR(bottom, 0.0, 1e-3);
}

namespace {

// A flat model of 20 x 20 (kind 0) and one crown bottom whose created object is a disc of
// radius 3 about the origin facing +z.
struct AreaFixture {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r{"Area", "g", 0};
  std::shared_ptr<xMeshLabel> model;

  AreaFixture() {
    model = std::make_shared<xMeshLabel>("Model", 0, 1, stumpfixture::StumpArch({}, -10, 10, -10, 10, 0.1), false);
    auto created = std::make_shared<xMeshLabel>("46", 3, 2, DiscMesh(3.0, 90), false);
    const double up[3] = {0, 0, 1};
    created->SetUndercutDir(up);
    runtime.document->GetObjects() = {model, created};
    r.AddObjectId(1);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("46"), "g", 0));
    r.AddTeeth(std::move(teeth));
    auto bottom = std::make_shared<xCrownBottom>(r.FindToothById(0));
    bottom->CreatedId = 2;
    r.CrownBottoms[0] = bottom;
  }
};

std::pair<double, double> RadiusRange(vtkPolyData* mesh) {
  double low = 1e9;
  double high = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    low = std::min(low, std::hypot(p[0], p[1]));
    high = std::max(high, std::hypot(p[0], p[1]));
  }
  return {low, high};
}

}  // namespace

TEST(CrownBottoms, AreaOffsetClipsAtTheBottomRimsPlusOffsetAndStitchingOffset) {
  AreaFixture f;
  // Not lower: the area more than 0.2 + 0.05 + 0.1 outside the rim stays.
  vtkNew<vtkPolyData> outside;
  f.r.GetAreaMesh("ApproximalArea", outside);
  f.r.OffsetAreaMesh("ApproximalArea", outside, 0.2f, false, false);
  ASSERT_GT(outside->GetNumberOfPolys(), 0);
  EXPECT_NEAR(RadiusRange(outside).first, 3.0 + 0.35, 0.03);
  // Lower: the part more than 0.2 + 0.05 inside it.
  vtkNew<vtkPolyData> inside;
  f.r.GetAreaMesh("ApproximalArea", inside);
  f.r.OffsetAreaMesh("ApproximalArea", inside, 0.2f, true, false);
  ASSERT_GT(inside->GetNumberOfPolys(), 0);
  EXPECT_NEAR(RadiusRange(inside).second, 3.0 - 0.25, 0.03);

  // Closing the borders extrudes both rims 5 against the insertion direction, with normals.
  vtkNew<vtkPolyData> closed;
  f.r.CleanAreaMesh("PonticArea", closed, 0.2f);
  double bounds[6];
  closed->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -5.0, 1e-3);
  EXPECT_NEAR(bounds[5], 0.0, 1e-6);
  EXPECT_NE(closed->GetPointData()->GetNormals(), nullptr);
  EXPECT_NEAR(RadiusRange(closed).first, 3.35, 0.03);

  // The occlusal area has no object here; without bottoms the mesh stays as it was.
  vtkNew<vtkPolyData> untouched;
  f.r.CleanAreaMesh("OcclusalArea", untouched, 0.2f);
  EXPECT_EQ(untouched->GetNumberOfPoints(), 0);
  f.r.CrownBottoms.clear();
  vtkNew<vtkPolyData> whole;
  f.r.GetAreaMesh("ApproximalArea", whole);
  const vtkIdType cells = whole->GetNumberOfPolys();
  f.r.OffsetAreaMesh("ApproximalArea", whole, 0.2f, false, true);
  EXPECT_EQ(whole->GetNumberOfPolys(), cells);
}

namespace {

// Teeth 13, 12 (pontic), 11 by hand: 11's bottom is a disc of radius 3 (object 1) under a sphere
// crown of radius 4 (object 2); 12 has only its crown (object 3, a box turned 90 degrees about
// x); 13's bottom names a created object that was deleted (99).
struct HandMadeFixture {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r{"Hand", "g", 0};
  std::shared_ptr<xMeshLabel> disc, sphere, box;

  HandMadeFixture() {
    vltest::App();
    disc = std::make_shared<xMeshLabel>("11", 3, 1, DiscMesh(3.0, 60), false);
    const double up[3] = {0, 0, 1};
    disc->SetUndercutDir(up);
    sphere = std::make_shared<xMeshLabel>("11", 2, 2, SphereMesh(4, 32), false);
    box = std::make_shared<xMeshLabel>("12", 2, 3, BoxMesh(2, 2, 2), false);
    vtkNew<vtkTransform> turn;
    turn->RotateX(90);
    turn->PostMultiply();
    turn->Translate(10, 0, 0);
    box->SetTransform(turn->GetMatrix());
    box->SetPontic(true);
    runtime.document->GetObjects() = {disc, sphere, box};
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("13"), "g", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("12"), "g", 1));
    teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("11"), "g", 0));
    r.AddTeeth(std::move(teeth));
    const int id11 = ToothIdOf(r, "11");
    const int id13 = ToothIdOf(r, "13");
    auto bottom = std::make_shared<xCrownBottom>(r.FindToothById(id11));
    bottom->CreatedId = 1;
    bottom->CrownId = 2;
    r.CrownBottoms[id11] = bottom;
    auto lost = std::make_shared<xCrownBottom>(r.FindToothById(id13));
    lost->CreatedId = 99;
    r.CrownBottoms[id13] = lost;
    r.SetCrownIds({{id11, 2}, {ToothIdOf(r, "12"), 3}});
  }
};

}  // namespace

TEST(CrownBottoms, MergedCrownsStayOpenUntilMergeClosesThemOnTheirBottoms) {
  HandMadeFixture f;
  ASSERT_TRUE(f.r.MergeCrowns(0.8f));
  const int id11 = ToothIdOf(f.r, "11");
  const int id12 = ToothIdOf(f.r, "12");
  EXPECT_EQ(f.r.CrownMergedId.count(ToothIdOf(f.r, "13")), 0u) << "its bottom object is gone";
  ASSERT_EQ(f.r.CrownMergedId.size(), 2u);

  xCrownBottom* bottom = f.r.GetCrownBottom(id11);
  EXPECT_EQ(vltest::BoundaryLoops(bottom->CrownMergedMesh)->GetNumberOfCells(), 1) << "open at the margin";
  double bounds[6];
  bottom->CrownMergeMesh->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], 0.0, 0.02) << "the crown is bent down onto the margin ring";
  vtkNew<vtkPoints> crownRim;
  xBoundaryStitcher::LongestRim(bottom->CrownMergeMesh, crownRim);
  ASSERT_GT(crownRim->GetNumberOfPoints(), 0);
  for (vtkIdType i = 0; i < crownRim->GetNumberOfPoints(); ++i)
    EXPECT_NEAR(std::hypot(crownRim->GetPoint(i)[0], crownRim->GetPoint(i)[1]), 3.0, 0.05) << "on the disc's rim";
  const auto* pontic = dynamic_cast<xMeshLabel*>(f.runtime.document->FindObject(f.r.CrownMergedId.at(id12)));
  ASSERT_NE(pontic, nullptr);
  EXPECT_EQ(pontic->GetKind(), 5);
  EXPECT_TRUE(pontic->IsPontic());
  EXPECT_EQ(pontic->GetName(), "12");

  // Closing: crown part, bottom and band close up; a closed crown's shell variant needs its
  // object; an emptied crown takes the kept (designed) mesh back; a lost bottom has nothing.
  xMeshLabel* merged = bottom->GetMergedMesh();
  ASSERT_NE(merged, nullptr);
  ASSERT_TRUE(bottom->Merge(false, false, false));
  EXPECT_EQ(vltest::OpenEdgeCount(merged->GetMesh()), 0);
  EXPECT_FALSE(bottom->Merge(true, false, false)) << "no minimal-thickness object";
  ClearMesh(merged->GetMesh());
  EXPECT_TRUE(bottom->Merge(false, false, false));
  EXPECT_EQ(merged->GetNumberOfCells(), bottom->CrownMergedMesh->GetNumberOfPolys());
  EXPECT_FALSE(f.r.GetCrownBottom(ToothIdOf(f.r, "13"))->Merge(false, false, false));

  bottom->ReleaseBottomData();
  EXPECT_EQ(bottom->CrownMergeMesh->GetNumberOfPoints(), 0);
  EXPECT_EQ(bottom->CrownMergedMesh->GetNumberOfPoints(), 0);
  const vtkIdType cells = merged->GetNumberOfCells();
  bottom->RefreshMergedLabel();
  EXPECT_EQ(merged->GetNumberOfCells(), cells) << "nothing kept, nothing restored";
}

TEST(CrownBottoms, CrownDirectionsFollowEachCrownsOwnAxis) {
  HandMadeFixture f;
  f.r.RefreshCrownFrames();
  double dir[3];
  f.box->GetUndercutDir(dir);
  EXPECT_NEAR(dir[1], -1.0, 1e-9) << "the pontic's z axis turned about x";
  f.sphere->GetUndercutDir(dir);
  EXPECT_NEAR(dir[0], 0.0, 1e-9) << "a crown that is no pontic keeps its direction";

  f.r.ResetCrownDirections();
  f.sphere->GetUndercutDir(dir);
  EXPECT_NEAR(dir[2], 1.0, 1e-9);
  const double* origin = f.box->GetUndercutOrigin();
  EXPECT_NEAR(origin[0], 10.0, 1e-6) << "from the world centre";
}

TEST(CrownBottoms, BottomParametersReachEveryBottomsMarginBand) {
  // A stump surface cut at its margin circle: the rim has radius 3.7.
  vtkNew<vtkPolyData> stump;
  {
    auto arch = stumpfixture::StumpArch({{0, 0}}, -5, 5, -5, 5, 0.1);
    CutAboveHeight(arch, kMarginZ, stump);
  }
  xCrownBridgeReconstruction r("Band", "g", 0);
  for (int k = 0; k < 2; ++k) {
    auto bottom = std::make_shared<xCrownBottom>(stump.Get(), nullptr, 0.05f);
    bottom->BuildInitialBottom();
    r.CrownBottoms[k] = bottom;
  }
  auto OuterRadius = [](const xCrownBottom& bottom) { return RadiusRange(bottom.GetMarginBorderMesh()).second; };
  // Defaults: 0.15 out, then 0.3 at 60 degrees.
  EXPECT_NEAR(OuterRadius(*r.GetCrownBottom(0)), kMarginRadius + 0.15 + 0.3 * 0.5, 0.02);
  xCrownBottomParameters wider;
  wider.HorizontalOffset = 0.5f;
  r.ApplyBottomParameters(wider);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(OuterRadius(*r.GetCrownBottom(k)), kMarginRadius + 0.5 + 0.3 * 0.5, 0.02);
    EXPECT_FLOAT_EQ(r.GetCrownBottom(k)->GetSettings().HorizontalOffset, 0.5f);
  }
}

TEST(CrownBottoms, PinholesOfTheCutAreClosedAndTheBandStartsOnTheRim) {
  // The stump cut at its margin with one triangle missing near its top, or a gap of 1.6 mm there,
  // as the cut of a sheet lying on a flat shoulder or block can leave them: the hole would stay a
  // hole in the finished bottom (and in an abutment joined to it), and for an upper tooth it holds
  // the highest point, which the border's rule looks for.
  for (const double gap : {0.0, 0.8}) {
  SCOPED_TRACE(gap);
  vtkNew<vtkPolyData> stump;
  {
    auto arch = stumpfixture::StumpArch({{0, 0}}, -5, 5, -5, 5, 0.1);
    CutAboveHeight(arch, kMarginZ, stump);
  }
  double top = -1e9;
  for (vtkIdType i = 0; i < stump->GetNumberOfPoints(); ++i) top = std::max(top, stump->GetPoint(i)[2]);
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  int punched = 0;
  for (vtkIdType c = 0; c < stump->GetNumberOfCells(); ++c) {
    stump->GetCellPoints(c, ids);
    double lowest = 1e9, farthest = 0.0;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const double* p = stump->GetPoint(ids->GetId(k));
      lowest = std::min(lowest, p[2]);
      farthest = std::max(farthest, std::hypot(p[0] - 0.3, p[1]));
    }
    const bool inGap = gap > 0 ? farthest < gap : punched == 0 && lowest > top - 0.5;
    if (ids->GetNumberOfIds() == 3 && inGap) {
      ++punched;
      continue;
    }
    polys->InsertNextCell(ids);
  }
  ASSERT_GE(punched, 1);
  stump->SetPolys(polys);
  // The summed triangle normal: which way the surface faces.
  auto Facing = [](vtkPolyData* mesh) {
    double sum[3] = {0, 0, 0};
    vtkNew<vtkIdList> cell;
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
      mesh->GetCellPoints(c, cell);
      if (cell->GetNumberOfIds() != 3) continue;
      double a[3], b[3], p[3], u[3], v[3], n[3];
      mesh->GetPoint(cell->GetId(0), a);
      mesh->GetPoint(cell->GetId(1), b);
      mesh->GetPoint(cell->GetId(2), p);
      vtkMath::Subtract(b, a, u);
      vtkMath::Subtract(p, a, v);
      vtkMath::Cross(u, v, n);
      vtkMath::Add(sum, n, sum);
    }
    return sum[2];
  };
  const double facing = Facing(stump);
  for (const bool maxilla : {false, true}) {
    SCOPED_TRACE(maxilla);
    vtkNew<vtkPolyData> copy;
    copy->DeepCopy(stump);
    xCrownBottom bottom(copy.Get(), nullptr, 0.05f);
    bottom.GetBottomLabel()->SetMaxilla(maxilla);
    bottom.BuildInitialBottom();
    EXPECT_EQ(vltest::BoundaryLoops(copy)->GetNumberOfLines(), 2) << "rim and hole";
    EXPECT_EQ(vltest::BoundaryLoops(bottom.GetCrownBottomMesh())->GetNumberOfLines(), 1) << "only the rim is open";
    const vtkIdType closedEdges = vltest::OpenEdgeCount(copy) - vltest::OpenEdgeCount(bottom.GetCrownBottomMesh());
    if (gap == 0) { EXPECT_EQ(closedEdges, 3); }
    if (gap > 0) { EXPECT_GT(closedEdges, 40) << "a hole of more edges than a pinhole"; }
    EXPECT_GT(Facing(bottom.GetCrownBottomMesh()) * facing, 0) << "and it faces as the cut did";
    ASSERT_GT(bottom.GetMarginBorderMesh()->GetNumberOfPolys(), 0);
    EXPECT_NEAR(RadiusRange(bottom.GetMarginBorderMesh()).second, kMarginRadius + 0.15 + 0.3 * 0.5, 0.02);
  }
}
}

TEST(CrownBottoms, AFailedBooleanKeepsTheMergedCrownAndTellsTheUser) {
  HandMadeFixture f;
  ASSERT_TRUE(f.r.MergeCrowns(0.8f));
  xCrownBottom* bottom = f.r.GetCrownBottom(ToothIdOf(f.r, "11"));
  xMeshLabel* merged = bottom->GetMergedMesh();
  ASSERT_NE(merged, nullptr);
  // Kept as the crown closed on its bottom.
  ASSERT_TRUE(bottom->Merge(false, false, false));
  merged->GetWorldMesh(bottom->CrownMergedMesh);
  ASSERT_EQ(vltest::OpenEdgeCount(bottom->CrownMergedMesh), 0);

  // A closed crown unites with the kept merged mesh.
  merged->SetMesh(SphereMesh(2, 24), false);
  ASSERT_TRUE(bottom->Merge(false, true, false));
  vtkNew<vtkPolyData> united;
  merged->GetWorldMesh(united);
  vtkNew<vtkMassProperties> volume;
  volume->SetInputData(united);
  vtkNew<vtkMassProperties> kept;
  kept->SetInputData(bottom->CrownMergedMesh);
  EXPECT_NEAR(volume->GetVolume(), kept->GetVolume(), 0.02 * kept->GetVolume()) << "the small sphere lies inside";

  // A union that fails (the kept merged mesh damaged open): the object stays as it was, and the
  // user is told.
  const vtkIdType closedCells = merged->GetNumberOfCells();
  bottom->CrownMergedMesh->DeepCopy(DiscMesh(1.0, 12));
  const vtkIdType keptCells = bottom->CrownMergedMesh->GetNumberOfPolys();
  const int id = merged->GetId();
  {
    vltest::MessageRecorder recorder;
    EXPECT_FALSE(bottom->Merge(false, true, false));
    EXPECT_EQ(merged->GetNumberOfCells(), closedCells);
    EXPECT_EQ(bottom->CrownMergedMesh->GetNumberOfPolys(), keptCells) << "the kept merged mesh too";
    EXPECT_EQ(bottom->GetMergedMesh(), merged) << "the label is kept";
    EXPECT_EQ(merged->GetId(), id);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].title, QStringLiteral("Crown & bridge error"));
  }

  // An open crown ("Finish Work" right after "Merge") cannot go through a boolean: the band to
  // its bottom alone closes it, without a word.
  merged->SetMesh(DiscMesh(1.0, 12), false);
  vltest::MessageRecorder recorder;
  EXPECT_TRUE(bottom->Merge(false, true, false));
  EXPECT_TRUE(recorder.Messages().empty());
  vtkNew<vtkPolyData> joined;
  merged->GetWorldMesh(joined);
  EXPECT_GT(joined->GetNumberOfPolys(), 12);
  EXPECT_EQ(vltest::OpenEdgeCount(joined), 0);
}

// A crown placed wholly off its support (an implant standing the wrong way, say) merges into an
// object without triangles: the merge says so, naming the tooth, and the step does not count it
// as merged; put back over its margin, the crown merges again.
TEST(CrownBottoms, AnEmptyMergedCrownIsToldAndNotCountedAsMerged) {
  HandMadeFixture f;
  vtkNew<vtkTransform> away;
  away->Translate(0, 0, -30);
  f.sphere->SetTransform(away->GetMatrix());
  {
    vltest::MessageRecorder recorder;
    f.r.MergeCrowns(0.8f);
    const xMeshLabel* merged = f.r.GetCrownBottom(ToothIdOf(f.r, "11"))->GetMergedMesh();
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->GetNumberOfCells(), 0) << "the fixture's crown keeps nothing over the margin";
    ASSERT_EQ(recorder.Messages().size(), 1u) << "one warning for the whole merge";
    const QString text = recorder.Messages()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("merged crown of tooth 11 is empty"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("13"))) << "the tooth without a bottom is still named";
    EXPECT_FALSE(f.r.AreCrownsMerged());
  }
  vtkNew<vtkTransform> back;
  f.sphere->SetTransform(back->GetMatrix());
  vltest::MessageRecorder recorder;
  ASSERT_TRUE(f.r.MergeCrowns(0.8f));
  EXPECT_GT(f.r.GetCrownBottom(ToothIdOf(f.r, "11"))->GetMergedMesh()->GetNumberOfCells(), 0);
  EXPECT_TRUE(f.r.AreCrownsMerged());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_FALSE(recorder.Messages()[0].text.contains(QStringLiteral("empty")));
}

TEST(CrownBottoms, AMergedCrownLeftOpenIsRefusedAndTheUserTold) {
  HandMadeFixture f;
  ASSERT_TRUE(f.r.MergeCrowns(0.8f));
  xCrownBottom* bottom = f.r.GetCrownBottom(ToothIdOf(f.r, "11"));
  xMeshLabel* merged = bottom->GetMergedMesh();
  ASSERT_NE(merged, nullptr);
  // The merged crown with a second rim: a wide hole at its top (no pinhole, which the merge
  // fills), which no band to the bottom closes.
  vtkNew<vtkPolyData> holed;
  holed->DeepCopy(merged->GetMesh());
  double bounds[6];
  holed->GetBounds(bounds);
  const double cutHeight = bounds[5] - 0.2 * (bounds[5] - bounds[4]);
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> corners;
  for (vtkIdType c = 0; c < holed->GetNumberOfCells(); ++c) {
    holed->GetCellPoints(c, corners);
    bool below = true;
    for (vtkIdType k = 0; k < corners->GetNumberOfIds(); ++k)
      below = below && holed->GetPoint(corners->GetId(k))[2] <= cutHeight;
    if (below) kept->InsertNextCell(corners);
  }
  holed->SetPolys(kept);
  const auto loops = vltest::BoundaryLoops(holed);
  ASSERT_EQ(loops->GetNumberOfCells(), 2);
  const vtkIdType rimA = loops->GetCell(0)->GetNumberOfPoints(), rimB = loops->GetCell(1)->GetNumberOfPoints();
  ASSERT_GT(std::min(rimA, rimB), std::max(rimA, rimB) / 4) << "wider than a pinhole";
  merged->SetMesh(holed, false);
  const vtkIdType cells = merged->GetNumberOfCells();
  const vtkIdType keptCells = bottom->CrownMergedMesh->GetNumberOfPolys();
  vltest::MessageRecorder recorder;
  EXPECT_FALSE(bottom->Merge(false, false, false));
  EXPECT_EQ(merged->GetNumberOfCells(), cells) << "the crown stays as it was";
  EXPECT_EQ(bottom->CrownMergedMesh->GetNumberOfPolys(), keptCells) << "the kept merged mesh too";
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].title, QStringLiteral("Crown & bridge error"));
}

namespace {

// The record written into a project and read back into `loaded`.
bool ThroughProject(xCrownBridgeReconstruction& r, xCrownBridgeReconstruction& loaded) {
  QTemporaryDir folder;
  return LoadRecord(SaveRecord(r, folder.path()), folder.path(), loaded);
}

}  // namespace

TEST(CrownBottoms, BottomsWithTheirSurfacesComeBackFromTheProject) {
  ArchFixture f;
  ASSERT_TRUE(f.r->SetUpCrownBottoms());
  xCrownBridgeReconstruction loaded;
  ASSERT_TRUE(ThroughProject(*f.r, loaded));
  ASSERT_EQ(loaded.CrownBottoms.size(), 2u);
  for (const auto& entry : f.r->CrownBottoms) {
    SCOPED_TRACE(entry.first);
    const xCrownBottom* read = loaded.GetCrownBottom(entry.first);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsBuilt()) << "the step-2 check passes after reopening";
    EXPECT_EQ(PointValues(read->GetCrownBottomMesh()), PointValues(entry.second->GetCrownBottomMesh()));
    EXPECT_EQ(read->GetMarginBorderMesh()->GetNumberOfPolys(), entry.second->GetMarginBorderMesh()->GetNumberOfPolys());
    EXPECT_EQ(read->GetBorderLine()->GetNumberOfPoints(), entry.second->GetBorderLine()->GetNumberOfPoints());
    ASSERT_NE(read->GetBottomLabel(), nullptr);
    EXPECT_EQ(read->GetBottomLabel()->GetKind(), 3);
    EXPECT_EQ(read->GetBottomLabel()->GetName(), entry.second->GetBottomLabel()->GetName());
    EXPECT_EQ(read->GetBottomLabel()->GetNumberOfCells(), entry.second->GetBottomLabel()->GetNumberOfCells());
  }
}

TEST(CrownBottoms, KeptMergeMeshesComeBackFromTheProject) {
  HandMadeFixture f;
  ASSERT_TRUE(f.r.MergeCrowns(0.8f));
  const xCrownBottom* bottom = f.r.GetCrownBottom(ToothIdOf(f.r, "11"));
  xCrownBridgeReconstruction loaded;
  ASSERT_TRUE(ThroughProject(f.r, loaded));
  const xCrownBottom* read = loaded.GetCrownBottom(ToothIdOf(f.r, "11"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(PointValues(read->CrownMergedMesh), PointValues(bottom->CrownMergedMesh));
  EXPECT_EQ(read->CrownMergeMesh->GetNumberOfPolys(), bottom->CrownMergeMesh->GetNumberOfPolys());
  EXPECT_EQ(read->MergedId, bottom->MergedId);
}

TEST(CrownBottoms, UpperStumpsPointDownAndAreCutOnTheirOwnSide) {
  vltest::App();
  CADRuntimeFixture runtime;
  // The arch turned upside down (z -> -z, triangles turned to keep facing out).
  auto mesh = stumpfixture::StumpArch({{kStumpX[0], 0}, {kStumpX[1], 0}}, -18, 18, -8, 8, 0.2);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    mesh->GetPoints()->SetPoint(i, p[0], p[1], -p[2]);
  }
  FlipTriangles(mesh);
  auto model = std::make_shared<xMeshLabel>("Model", 0, 1, mesh, false);
  model->SetMaxilla(true);
  runtime.document->GetObjects() = {model};
  xCrownBridgeReconstruction r("Upper", "g", 0);
  r.AddObjectId(1);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("16"), "g", 0));
  teeth.push_back(std::make_unique<xToothInfo>(QStringLiteral("14"), "g", 0));
  r.AddTeeth(std::move(teeth));
  for (int k = 0; k < 2; ++k) {
    auto circle = stumpfixture::MarginCircle(kStumpX[k], 0);
    for (auto& p : circle) p[2] = -p[2];
    r.FindToothById(ToothIdOf(r, k == 0 ? "16" : "14"))->GetMarginLine(0)->SetLinePoints(circle);
  }
  ASSERT_TRUE(r.SetUpCrownBottoms());
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const xCrownBottom* bottom = r.GetCrownBottom(ToothIdOf(r, k == 0 ? "16" : "14"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(bottom->IsBuilt());
    EXPECT_TRUE(bottom->GetBottomLabel()->IsMaxilla());
    double dir[3];
    bottom->GetBottomLabel()->GetUndercutDir(dir);
    EXPECT_NEAR(dir[2], -1.0, 1e-3);
    double bounds[6];
    bottom->GetCrownBottomMesh()->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -stumpfixture::kHeight, 0.1) << "the stump's top";
    EXPECT_NEAR(bounds[5], -kMarginZ, 0.4) << "up to the margin";
    EXPECT_NEAR(0.5 * (bounds[0] + bounds[1]), kStumpX[k], 0.05);
  }
}

TEST(CrownBottoms, TheShrinkStepShrinksTheOpenCrownsAndClosesThemOnTheirBottoms) {
  HandMadeFixture f;
  ASSERT_TRUE(f.r.MergeCrowns(0.8f));
  const int id11 = ToothIdOf(f.r, "11");
  xCrownBottom* bottom = f.r.GetCrownBottom(id11);
  xMeshLabel* merged = bottom->GetMergedMesh();
  ASSERT_NE(merged, nullptr);
  f.r.SetWizardStep(4);
  f.r.NextStep(0);
  EXPECT_EQ(f.r.GetWizardStep(), 8);
  EXPECT_EQ(vltest::OpenEdgeCount(merged->GetMesh()), 0) << "closed on its bottom";
  EXPECT_GT(std::count(merged->GetProtectionMask().begin(), merged->GetProtectionMask().end(), 1), 0)
      << "the points on the bottom are protected";
  // The shrink took the crown before it was closed: its margin is the rim the shrink grows from,
  // so leaving the step (past the connectors) builds the shrunk crown.
  ASSERT_EQ(f.r.CrownShrinks.count(id11), 1u);
  vltest::MessageRecorder recorder;
  f.r.NextStep(1);
  EXPECT_EQ(f.r.GetWizardStep(), 11);
  EXPECT_TRUE(recorder.Messages().empty()) << recorder.Messages()[0].text.toStdString();
  const auto* shrunk =
      dynamic_cast<const xMeshLabel*>(f.runtime.document->FindObject(f.r.CrownShrinks.at(id11)->ShrinkedId));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_GT(shrunk->GetNumberOfCells(), 0);
}

// Two stumps, each tooth's margin round its own: every bottom is the stump inside its own margin
// line, also when the model does not lie as the teeth's jaw suggests (upper teeth on a model whose
// stumps point up, as a generated or re-oriented scan may).  Guessing the side from the jaw kept
// the rest of the model, both stumps, as each tooth's bottom.
TEST(CrownBottoms, EachBottomIsTheStumpInsideItsOwnMarginHoweverTheModelLies) {
  struct Case {
    const char* teeth[2];
    bool maxilla;
  };
  for (const Case& c : {Case{{"16", "14"}, true}, Case{{"46", "44"}, false}}) {
    SCOPED_TRACE(c.teeth[0]);
    vltest::App();
    CADRuntimeFixture runtime;
    auto model = std::make_shared<xMeshLabel>(
        "Model", 0, 1, stumpfixture::StumpArch({{kStumpX[0], 0}, {kStumpX[1], 0}}, -18, 18, -8, 8, 0.2), false);
    model->SetMaxilla(c.maxilla);
    runtime.document->GetObjects() = {model};
    xCrownBridgeReconstruction r("Two", "g", 0);
    r.AddObjectId(1);
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : c.teeth) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 0));
    r.AddTeeth(std::move(teeth));
    for (int k = 0; k < 2; ++k)
      r.FindToothById(ToothIdOf(r, c.teeth[k]))->GetMarginLine(0)->SetLinePoints(stumpfixture::MarginCircle(kStumpX[k], 0));
    ASSERT_TRUE(r.SetUpCrownBottoms());
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(c.teeth[k]);
      const xCrownBottom* bottom = r.GetCrownBottom(ToothIdOf(r, c.teeth[k]));
      ASSERT_NE(bottom, nullptr);
      ASSERT_TRUE(bottom->IsBuilt());
      double bounds[6];
      bottom->GetCrownBottomMesh()->GetBounds(bounds);
      EXPECT_NEAR(0.5 * (bounds[0] + bounds[1]), kStumpX[k], 0.05);
      EXPECT_LT(bounds[1] - bounds[0], 2 * kMarginRadius + 0.3) << "its own stump only";
      EXPECT_LT(bounds[3] - bounds[2], 2 * kMarginRadius + 0.3);
      EXPECT_NEAR(bounds[5], stumpfixture::kHeight, 0.1) << "the stump's top";
      EXPECT_NEAR(bounds[4], kMarginZ, 0.4) << "down to the margin";
      double dir[3];
      bottom->GetBottomLabel()->GetUndercutDir(dir);
      vtkMath::Normalize(dir);
      EXPECT_NEAR(dir[2], 1.0, 1e-3) << "towards the stump's top";
    }
    // "Create Crown Bottoms" with the panel's values: the cement gap's cut keeps each stump's top.
    r.ApplyBottomParameters(xCrownBottomParameters());
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(c.teeth[k]);
      double bounds[6];
      r.GetCrownBottom(ToothIdOf(r, c.teeth[k]))->GetCrownBottomMesh()->GetBounds(bounds);
      EXPECT_NEAR(bounds[5], stumpfixture::kHeight, 0.3) << "the stump's top, with its gap";
      EXPECT_NEAR(0.5 * (bounds[0] + bounds[1]), kStumpX[k], 0.05);
    }
  }
}

// The model lies where its import put it, off the world's axes (turned about z and shifted, as a
// scan brought from the planner is): each bottom is cut inside its margin line drawn in the world
// and kept in the model's frame, and the frame the record hands out with the bottom's surface and
// band puts both back on that margin line.  Drawn as they are, they stood off by the placement.
TEST(CrownBottoms, EachBottomsFrameBringsItsSurfaceOntoItsMarginWhereverTheModelIsPlaced) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto model = std::make_shared<xMeshLabel>(
      "Model", 0, 1, stumpfixture::StumpArch({{kStumpX[0], 0}, {kStumpX[1], 0}}, -18, 18, -8, 8, 0.2), false);
  model->SetMaxilla(false);
  vtkNew<vtkTransform> placement;
  placement->Translate(0.0, -2.1, -31.5);
  placement->RotateZ(20.0);
  model->SetTransform(placement->GetMatrix());
  runtime.document->GetObjects() = {model};
  xCrownBridgeReconstruction r("Placed", "g", 0);
  r.AddObjectId(1);
  const char* fdi[2] = {"46", "44"};
  xReconstructionRecord::Teeth teeth;
  for (const char* name : fdi) teeth.push_back(std::make_unique<xToothInfo>(QString(name), "g", 0));
  r.AddTeeth(std::move(teeth));
  for (int k = 0; k < 2; ++k)
    r.FindToothById(ToothIdOf(r, fdi[k]))
        ->GetMarginLine(0)
        ->SetLinePoints(stumpfixture::PlacedMarginCircle(placement, kStumpX[k], 0));
  ASSERT_TRUE(r.SetUpCrownBottoms());

  const std::vector<vtkLinearTransform*> frames = r.GetBottomMeshFrames();
  const std::vector<vtkPolyData*> surfaces = r.GetBottomMeshes();
  const std::vector<vtkPolyData*> bands = r.GetMarginBorderMeshes();
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(surfaces.size(), 2u);
  ASSERT_EQ(bands.size(), 2u);
  size_t i = 0;
  for (const auto& entry : r.CrownBottoms) {
    const int k = entry.second->GetTooth()->GetFDIName() == QLatin1String(fdi[0]) ? 0 : 1;
    SCOPED_TRACE(fdi[k]);
    double axis[3] = {kStumpX[k], 0.0, kMarginZ};
    placement->TransformPoint(axis, axis);  // the margin circle's centre in the world
    ASSERT_NE(frames[i], nullptr);
    ASSERT_GT(surfaces[i]->GetNumberOfPolys(), 100);
    ASSERT_GT(bands[i]->GetNumberOfPolys(), 0);
    double raw[6];
    surfaces[i]->GetBounds(raw);
    EXPECT_GT(std::hypot(0.5 * (raw[0] + raw[1]) - axis[0], 0.5 * (raw[2] + raw[3]) - axis[1], raw[4] - axis[2]), 2.0)
        << "the fixture's surface lies off the world";
    for (vtkPolyData* mesh : {surfaces[i], bands[i]}) {
      double lowest = 1e9, highest = -1e9, centre[2] = {0, 0}, farthest = 0;
      const vtkIdType n = mesh->GetNumberOfPoints();
      for (vtkIdType p = 0; p < n; ++p) {
        double world[3];
        frames[i]->TransformPoint(mesh->GetPoint(p), world);
        lowest = std::min(lowest, world[2]);
        highest = std::max(highest, world[2]);
        centre[0] += world[0] / double(n);
        centre[1] += world[1] / double(n);
        farthest = std::max(farthest, std::hypot(world[0] - axis[0], world[1] - axis[1]));
      }
      EXPECT_NEAR(centre[0], axis[0], 0.1) << "about the margin's centre";
      EXPECT_NEAR(centre[1], axis[1], 0.1);
      EXPECT_NEAR(lowest, axis[2], 0.4) << "down to the margin";
      EXPECT_LT(farthest, kMarginRadius + (mesh == bands[i] ? 1.0 : 0.15)) << "no farther out than its band";
      if (mesh == surfaces[i]) {
        EXPECT_NEAR(highest, axis[2] - kMarginZ + stumpfixture::kHeight, 0.1) << "the top";
      }
    }
    ++i;
  }
}

// Margins drawn on a flat part of the model (a block's top, the die dipping 0.15 below the margin
// at its middle): the die shows no side, so the jaw decides the insertion direction, and the crown
// (and an abutment on the bottom) is not turned into the model.  The die's dip alone turned the
// lower teeth's direction down.
TEST(CrownBottoms, AFlatDieTakesItsJawsInsertionDirection) {
  for (const bool maxilla : {false, true}) {
    SCOPED_TRACE(maxilla);
    vltest::App();
    CADRuntimeFixture runtime;
    vtkSmartPointer<vtkPolyData> block = stumpfixture::StumpArch({}, -18, 18, -8, 8, 0.2);
    for (vtkIdType i = 0; i < block->GetNumberOfPoints(); ++i) {
      double p[3];
      block->GetPoint(i, p);
      p[2] = kMarginZ;
      for (const double x : kStumpX) {
        const double r2 = ((p[0] - x) * (p[0] - x) + p[1] * p[1]) / (kMarginRadius * kMarginRadius);
        p[2] = std::min(p[2], kMarginZ - 0.15 * std::max(0.0, 1.0 - r2));
      }
      block->GetPoints()->SetPoint(i, p);
    }
    auto model = std::make_shared<xMeshLabel>("Model", 0, 1, block, false);
    model->SetMaxilla(maxilla);
    runtime.document->GetObjects() = {model};
    xCrownBridgeReconstruction r("Two", "g", 0);
    r.AddObjectId(1);
    const char* fdi[2] = {maxilla ? "16" : "46", maxilla ? "14" : "44"};
    xReconstructionRecord::Teeth teeth;
    for (const char* name : fdi) teeth.push_back(std::make_unique<xToothInfo>(QString(name), "g", 0));
    r.AddTeeth(std::move(teeth));
    for (int k = 0; k < 2; ++k)
      r.FindToothById(ToothIdOf(r, fdi[k]))->GetMarginLine(0)->SetLinePoints(stumpfixture::MarginCircle(kStumpX[k], 0));
    ASSERT_TRUE(r.SetUpCrownBottoms());
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(fdi[k]);
      const xCrownBottom* bottom = r.GetCrownBottom(ToothIdOf(r, fdi[k]));
      ASSERT_NE(bottom, nullptr);
      double dir[3];
      bottom->GetBottomLabel()->GetUndercutDir(dir);
      vtkMath::Normalize(dir);
      EXPECT_NEAR(dir[2], maxilla ? -1.0 : 1.0, 1e-2) << "the jaw's side";
    }
  }
}

TEST(CrownBottoms, ClippingLoopsFollowTheMarginDistancesAndKeepTheirPointsAfterThePass) {
  // A stump surface cut at its margin circle, its tight band 1 high and the top loop 0.25 beyond.
  vtkNew<vtkPolyData> stump;
  {
    auto arch = stumpfixture::StumpArch({{0, 0}}, -5, 5, -5, 5, 0.1);
    CutAboveHeight(arch, kMarginZ, stump);
  }
  xCrownBottom bottom(stump.Get(), nullptr, 0.05f);
  bottom.BuildInitialBottom();
  bottom.ComputeWeights();
  bottom.ClipInitialBottom(1.0f);
  vtkPolyData* work = bottom.GetWorkMesh();
  vtkDataArray* weights = work->GetPointData()->GetArray("Weights");
  ASSERT_NE(weights, nullptr);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(work);
  locator->BuildLocator();
  struct Case {
    vtkPolyData* loop;
    vtkPolyData* strip;
    double distance;
    bool extruded;  // the top strip's outer rim runs on ExtrudeHeight against the direction
  } cases[] = {{bottom.GetClippingPointsBottom(), bottom.GetClippingMeshBottom(), 1.0, false},
               {bottom.GetClippingPointsTop(), bottom.GetClippingMeshTop(), 1.25, true}};
  const float up[3] = {0, 0, 1};
  const float x[3] = {1, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const vtkIdType m = c.loop->GetNumberOfPoints();
    ASSERT_GE(m, 20);
    EXPECT_EQ(c.loop->GetNumberOfLines(), 1);
    for (vtkIdType i = 0; i < m; ++i)
      EXPECT_NEAR(weights->GetTuple1(locator->FindClosestPoint(c.loop->GetPoint(i))), c.distance, 0.15);
    vtkNew<vtkPoints> loop;
    loop->DeepCopy(c.loop->GetPoints());
    float centre[3];
    ComputePointsCentroid(loop, centre);
    vtkIdType start = 0;
    EXPECT_FALSE(IsLoopCounterClockwiseInPlane(loop, centre, up, x, &start)) << "wound clockwise";
    EXPECT_EQ(c.strip->GetNumberOfPolys(), (c.extruded ? 2 : 1) * 2 * 20 * m) << "20 rows (and 20 rings), closed round";
    EXPECT_EQ(c.strip->GetNumberOfLines(), 1) << "with the loop";
    if (c.extruded) {
      // Every point of the extruded rim lies ExtrudeHeight below a point of the strip, along -z.
      vtkNew<vtkPolyData> sheet;
      sheet->SetPoints(c.strip->GetPoints());
      sheet->SetPolys(c.strip->GetPolys());
      vtkNew<vtkFeatureEdges> edges;
      edges->SetInputData(sheet);
      edges->BoundaryEdgesOn();
      edges->FeatureEdgesOff();
      edges->NonManifoldEdgesOff();
      edges->ManifoldEdgesOff();
      edges->Update();
      vtkNew<vtkStaticPointLocator> onStrip;
      onStrip->SetDataSet(sheet);
      onStrip->BuildLocator();
      vtkNew<vtkStaticPointLocator> onLoop;
      onLoop->SetDataSet(c.loop);
      onLoop->BuildLocator();
      int lowered = 0;
      for (vtkIdType i = 0; i < edges->GetOutput()->GetNumberOfPoints(); ++i) {
        double p[3], q[3];
        edges->GetOutput()->GetPoint(i, p);
        c.loop->GetPoint(onLoop->FindClosestPoint(p), q);
        if (std::sqrt(vtkMath::Distance2BetweenPoints(p, q)) < 1e-4) continue;  // the loop's own rim
        const double above[3] = {p[0], p[1], p[2] + bottom.ExtrudeHeight};
        sheet->GetPoint(onStrip->FindClosestPoint(above), q);
        EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(above, q)), 1e-4);
        ++lowered;
      }
      EXPECT_EQ(lowered, m);
    }
  }
  bottom.ReleaseWorkMeshes();
  EXPECT_EQ(bottom.GetClippingMeshTop()->GetNumberOfCells(), 0);
  EXPECT_EQ(bottom.GetClippingPointsTop()->GetNumberOfLines(), 0);
  EXPECT_GE(bottom.GetClippingPointsTop()->GetNumberOfPoints(), 20) << "the loops keep their points";
}

namespace {

// Edges two triangles run the same way: where a surface's parts face opposite ways.
vtkIdType SameWayEdges(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> runs;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
      ++runs[{ids->GetId(k), ids->GetId((k + 1) % ids->GetNumberOfIds())}];
  }
  vtkIdType same = 0;
  for (const auto& run : runs) same += run.second > 1 ? 1 : 0;
  return same;
}

}  // namespace

// The border band rises from the tight band's rim; whichever way round the margin line was drawn
// the two face the same way, so the bottom made of them is one consistently wound surface (a
// band wound against it is decimated into folds and fails every boolean of the crown after it).
TEST(CrownBottoms, TheBorderBandFacesAsTheBottomWhicheverWayTheMarginRuns) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    vltest::App();
    CADRuntimeFixture runtime;
    auto model = std::make_shared<xMeshLabel>(
        "Model", 0, 1, stumpfixture::StumpArch({{kStumpX[0], 0}, {kStumpX[1], 0}}, -18, 18, -8, 8, 0.2), false);
    runtime.document->GetObjects() = {model};
    xCrownBridgeReconstruction r("Two", "g", 0);
    r.AddObjectId(1);
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : {"46", "44"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 0));
    r.AddTeeth(std::move(teeth));
    for (int k = 0; k < 2; ++k) {
      std::vector<std::array<float, 3>> line = stumpfixture::MarginCircle(kStumpX[k], 0);
      if (reversed) std::reverse(line.begin(), line.end());
      r.FindToothById(ToothIdOf(r, k == 0 ? "46" : "44"))->GetMarginLine(0)->SetLinePoints(line);
    }
    ASSERT_TRUE(r.SetUpCrownBottoms());
    r.ApplyBottomParameters(xCrownBottomParameters());
    for (const char* fdi : {"46", "44"}) {
      SCOPED_TRACE(fdi);
      const xCrownBottom* bottom = r.GetCrownBottom(ToothIdOf(r, fdi));
      ASSERT_NE(bottom, nullptr);
      ASSERT_GT(bottom->GetMarginBorderMesh()->GetNumberOfPolys(), 0);
      EXPECT_EQ(SameWayEdges(bottom->GetMarginBorderMesh()), 0) << "the tight band and the border band";
      std::shared_ptr<xMeshLabel> created = bottom->CreateBottomMesh(nullptr);
      ASSERT_TRUE(created);
      EXPECT_EQ(SameWayEdges(created->GetMesh()), 0) << "the created bottom";
    }
  }
}
