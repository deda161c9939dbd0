// Unit bridges built along the enabled connectors, single crowns copied, the sources hidden; and
// the milling subtraction from the results as one undo step.  Refusals show a message and
// change nothing.

#include "BridgeFixture.h"
#include "MeshChecks.h"
#include "xCrownConnector.h"
#include "xPrimitiveMeshes.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <cmath>

namespace {

std::vector<QString> Names(const BridgeFixture& f, const std::vector<std::int32_t>& ids) {
  std::vector<QString> names;
  for (std::int32_t id : ids) names.push_back(f.Label(id)->GetName());
  return names;
}

// Closed (no border edge) and in one piece.
bool IsOneClosedBody(const xMeshLabel& label) {
  vtkNew<vtkPolyData> world;
  label.GetWorldMesh(world);
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(world);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  return vltest::BoundaryEdges(world, vltest::kWithNonManifold)->GetNumberOfCells() == 0 &&
         parts->GetNumberOfExtractedRegions() == 1;
}

double BallVolume() {
  return BridgeFixture::WorldVolume(xMeshLabel("ball", 5, 1, SphereMesh(BridgeFixture::kRadius, 24), false));
}

}  // namespace

TEST(CreateUnitBridges, RunsOfEnabledConnectorsBecomeBridgesTheRestSingleCrowns) {
  const struct {
    const char* name;
    std::vector<CrownPlace> crowns;
    std::vector<QString> results;  // bridges first, then single crowns
    std::vector<int> crownsPerResult;
  } cases[] = {
      // 12-14 is disabled (numbers 2 apart): two bridges, no single crown.
      {"A-B, C-D", {{"11", 0}, {"12", 5}, {"14", 10}, {"15", 15}}, {"11-12", "14-15"}, {2, 2}},
      // 11-13 and 13-15 disabled: 11 and 13 stand alone.
      {"C-D only", {{"11", 0}, {"13", 5}, {"15", 10}, {"16", 15}}, {"15-16", "11", "13"}, {2, 1, 1}},
      {"one tooth", {{"11", 0}}, {}, {}},
  };
  const double ball = BallVolume();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeFixture f;
    f.AddCrowns(c.crowns);
    ASSERT_TRUE(f.r.InitializeConnectors(false));
    f.r.UnitBridgeIds = {77};
    const size_t before = f.ObjectCount();
    ASSERT_TRUE(f.r.CreateUnitBridges(false));
    EXPECT_TRUE(f.Messages().empty());
    ASSERT_EQ(f.r.UnitBridgeIds.size(), 1 + c.results.size());
    EXPECT_EQ(f.r.UnitBridgeIds.front(), 77);
    const std::vector<std::int32_t> made(f.r.UnitBridgeIds.begin() + 1, f.r.UnitBridgeIds.end());
    EXPECT_EQ(Names(f, made), c.results);
    EXPECT_EQ(f.ObjectCount(), before + c.results.size());
    for (size_t i = 0; i < made.size(); ++i) {
      const xMeshLabel& result = *f.Label(made[i]);
      EXPECT_EQ(result.GetKind(), 11);
      EXPECT_TRUE(IsOneClosedBody(result)) << result.GetName().toStdString();
      const double volume = BridgeFixture::WorldVolume(result);
      // A bridge is its crowns and the bars between them; the simplification takes a little.
      EXPECT_GT(volume, (c.crownsPerResult[i] - 0.05) * ball) << result.GetName().toStdString();
      EXPECT_LT(volume, (c.crownsPerResult[i] + 0.5) * ball) << result.GetName().toStdString();
    }
    for (const auto& entry : f.r.CrownMergedId) EXPECT_FALSE(f.Label(entry.second)->IsVisible()) << "sources hidden";
  }
}

TEST(CreateUnitBridges, AfterTheShrinkTheShrunkCrownsGiveTheJawAndAreHidden) {
  BridgeFixture f;
  f.AddCrowns({{"11", 0}, {"12", 5}});
  for (const auto& tooth : f.r.GetTeeth()) {
    const double centre[3] = {tooth->GetId() * 5.0, 0, 0};
    const int id = 50 + tooth->GetId();
    auto shrunk = std::make_shared<xMeshLabel>(QString("s%1").arg(id), 7, id, SphereMesh(2, 24, centre), false);
    shrunk->SetMaxilla(true);
    f.runtime.document->AddObject(shrunk, false);
    auto shrink = std::make_shared<xCrownShrink>();
    shrink->ShrinkedId = id;
    f.r.CrownShrinks[tooth->GetId()] = shrink;
  }
  ASSERT_TRUE(f.r.InitializeConnectors(true));
  ASSERT_TRUE(f.r.CreateUnitBridges(true));
  ASSERT_EQ(f.r.UnitBridgeIds.size(), 1u);
  const xMeshLabel& bridge = *f.Label(f.r.UnitBridgeIds[0]);
  EXPECT_EQ(bridge.GetName(), "s50-s51");
  EXPECT_TRUE(bridge.IsMaxilla());
  EXPECT_FALSE(f.Label(50)->IsVisible());
  EXPECT_FALSE(f.Label(51)->IsVisible());
  EXPECT_TRUE(f.Crown("11")->IsVisible()) << "the merged crowns are not the sources here";
}

TEST(CreateUnitBridges, RefusalsShowAMessageAndChangeNothing) {
  const struct {
    const char* name;
    const char* second;  // 12 is joined to 11 by an enabled connector, 13 stands alone
    const char* says;
  } cases[] = {
      {"no model", "12", "no imported model"},
      {"connector that cannot be shaped", "12", "could not be shaped"},
      // The merge left the crown open (its close onto the bottom failed): it is no result.
      {"single crown left open", "13", "The crown 13 could not be created"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    BridgeFixture f(name != "no model");
    f.AddCrowns({{"11", 0}, {c.second, 5}});
    ASSERT_TRUE(f.r.InitializeConnectors(false));
    if (name == "connector that cannot be shaped") {  // P0 = P2: no cross-section to shape
      xCrownConnector& connector = *f.r.GetConnectors().front();
      connector.ConnectionPoints[2] = connector.ConnectionPoints[0];
    }
    if (name == "single crown left open") {
      xMeshLabel& crown = *f.Crown(c.second);
      vtkNew<vtkPolyData> holed;
      holed->DeepCopy(crown.GetMesh());
      vtkNew<vtkCellArray> kept;
      vtkNew<vtkIdList> corners;
      for (vtkIdType cell = 3; cell < holed->GetNumberOfCells(); ++cell) {
        holed->GetCellPoints(cell, corners);
        kept->InsertNextCell(corners);
      }
      holed->SetPolys(kept);
      crown.SetMesh(holed, false);
    }
    const size_t before = f.ObjectCount();
    EXPECT_FALSE(f.r.CreateUnitBridges(false));
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_TRUE(f.Messages()[0].contains(QString(c.says))) << f.Messages()[0].toStdString();
    EXPECT_TRUE(f.r.UnitBridgeIds.empty());
    EXPECT_EQ(f.ObjectCount(), before);
    EXPECT_TRUE(f.Crown("11")->IsVisible());
  }
}

namespace {

// A closed cylinder about the z axis through the origin.
vtkSmartPointer<vtkPolyData> Cylinder(float radius, float height, int resolution) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  const float centre[3] = {0, 0, 0};
  MakeCylinderMesh(mesh, centre, radius, height, resolution, 0);
  return mesh;
}

// A 10 mm box result of each kind list, the second one 20 mm along x.
struct MillingFixture : BridgeFixture {
  MillingFixture() {
    auto unit = std::make_shared<xMeshLabel>("11-12", 11, 40, BoxMesh(10, 10, 10), false);
    auto merged = std::make_shared<xMeshLabel>("13", 8, 41, BoxMesh(10, 10, 10), false);
    vtkNew<vtkMatrix4x4> move;
    move->SetElement(0, 3, 20.0);
    merged->SetTransform(move);
    runtime.document->AddObject(unit, false);
    runtime.document->AddObject(merged, false);
    r.UnitBridgeIds = {40};
    r.BridgeMergedIds = {41};
  }

  // Tooth 11 (its crown the first box) with zone as its minimal-thickness object (id 60).
  void GiveToothElevenTheZone(const std::shared_ptr<xMeshLabel>& zone) {
    AddCrowns({{"11", 100}});
    runtime.document->AddObject(zone, false);
    auto bottom = std::make_shared<xCrownBottom>(Tooth("11"));
    bottom->MinimalThicknessId = 60;
    r.CrownBottoms[Tooth("11")->GetId()] = bottom;
  }

  // Mills a cylinder of radius 2 through the first box and answers its cross-section; any
  // message fails the test.
  double MillThroughTheFirstBox() {
    constexpr int kResolution = 64;
    EXPECT_TRUE(r.SubtractMillingMesh(Cylinder(2, 30, kResolution)));
    for (const QString& m : Messages()) ADD_FAILURE() << m.toStdString();
    return kResolution / 2.0 * 4.0 * std::sin(2 * M_PI / kResolution);
  }
};

}  // namespace

TEST(SubtractMillingMesh, CutsEveryResultInOneUndoStep) {
  MillingFixture f;
  const int resolution = 64;
  const double radius = 2.0;
  ASSERT_TRUE(f.r.SubtractMillingMesh(Cylinder(float(radius), 30, resolution)));
  EXPECT_TRUE(f.Messages().empty());
  // The box less the prism of the cylinder's polygon over the box's height.
  const double polygon = resolution / 2.0 * radius * radius * std::sin(2 * M_PI / resolution);
  EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(40)), 1000.0 - 10.0 * polygon, 0.05);
  EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(41)), 1000.0, 1e-6) << "a result the tool misses keeps its shape";
  const auto& mask = f.Label(40)->GetProtectionMask();
  EXPECT_GT(std::count(mask.begin(), mask.end(), 1), 0) << "the new cut faces are protected";

  ASSERT_EQ(f.runtime.undo->GetGroupCount(), 1);
  EXPECT_EQ(f.runtime.undo->GetUndoText(), "Milling Subtraction");
  ASSERT_TRUE(f.runtime.undo->Undo());
  EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(40)), 1000.0, 1e-6) << "one step restores every result";
  EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(41)), 1000.0, 1e-6);
}

TEST(SubtractMillingMesh, AFailingBooleanOrNothingToCutChangesNothing) {
  {
    SCOPED_TRACE("open tool");
    MillingFixture f;
    const vtkIdType points = f.Label(40)->GetNumberOfPoints();
    auto sheet = GridMesh(8);  // 0..8 in x and y through the first box's middle
    EXPECT_FALSE(f.r.SubtractMillingMesh(sheet));
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_TRUE(f.Messages()[0].startsWith("Nothing was milled: the milling mesh could not be subtracted from 11-12:\n"))
        << f.Messages()[0].toStdString();
    EXPECT_EQ(f.Label(40)->GetNumberOfPoints(), points);
    EXPECT_EQ(f.runtime.undo->GetGroupCount(), 0) << "no undo step for no change";
  }
  {
    SCOPED_TRACE("no results");
    BridgeFixture f;
    EXPECT_FALSE(f.r.SubtractMillingMesh(Cylinder(2, 30, 16)));
    EXPECT_EQ(f.runtime.undo->GetGroupCount(), 0);
    EXPECT_TRUE(f.Messages().empty());
  }
}

TEST(SubtractMillingMesh, MinimalThicknessZonesAreSpared) {
  MillingFixture f;
  // A ball of 1 mm at the first box's centre, wholly in the tool's way, keeps its material.
  auto zone = std::make_shared<xMeshLabel>("thickness", 4, 60, SphereMesh(1.0, 24), false);
  f.GiveToothElevenTheZone(zone);
  const double polygon = f.MillThroughTheFirstBox();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(40)), 1000.0 - 10.0 * polygon + BridgeFixture::WorldVolume(*zone), 0.05);
}

// A zone that crosses itself (two overlapping balls in one mesh, as an extrusion from a margin
// folding back under its direction gives) is spared as the volume it encloses.
TEST(SubtractMillingMesh, ASelfIntersectingZoneIsSparedAsItsVolume) {
  MillingFixture f;
  vtkNew<vtkAppendPolyData> both;
  const double shifted[3] = {0.5, 0, 0};
  both->AddInputData(SphereMesh(1.0, 32));
  both->AddInputData(SphereMesh(1.0, 32, shifted));
  both->Update();
  auto zone = std::make_shared<xMeshLabel>("thickness", 4, 60, both->GetOutput(), false);
  f.GiveToothElevenTheZone(zone);
  const double polygon = f.MillThroughTheFirstBox();
  // Two balls of 1 mm 0.5 mm apart enclose 2 x 4/3 pi less their lens, pi (4 + 0.5)(2 - 0.5)^2 / 12.
  const double ball = BridgeFixture::WorldVolume(*zone) / 2.0;
  const double lens = ball / (4.0 / 3.0 * M_PI) * M_PI * 4.5 * 2.25 / 12.0;
  EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(40)), 1000.0 - 10.0 * polygon + 2.0 * ball - lens, 0.1);
}

TEST(SubtractMillingMesh, AnOpenMinimalThicknessObjectIsSparedToo) {
  // As the crown bottoms make it: a cap open at its margin (the upper half of a ball of 1 mm at
  // the first box's centre), spared with a 5 mm column under its rim, away from the cap,
  // whichever way its undercut direction points.  The bottoms give lower crowns a direction
  // from the margin up into the cap.
  for (const double dz : {-1.0, 1.0}) {
    SCOPED_TRACE(dz < 0 ? "direction down, from cap to margin" : "direction up, from margin into the cap");
    MillingFixture f;
    vtkNew<vtkPolyData> open;
    open->DeepCopy(SphereMesh(1.0, 24));
    vtkNew<vtkCellArray> upper;
    vtkNew<vtkIdList> cell;
    for (vtkIdType c = 0; c < open->GetNumberOfPolys(); ++c) {
      open->GetCellPoints(c, cell);
      double z = 0;
      for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) z += open->GetPoint(cell->GetId(k))[2];
      if (z > 0.0) upper->InsertNextCell(cell);
    }
    open->SetPolys(upper);
    auto zone = std::make_shared<xMeshLabel>("thickness", 4, 60, open, false);
    ASSERT_GT(vltest::OpenEdgeCount(zone->GetMesh()), 0) << "the object is open";
    const double direction[3] = {0, 0, dz};
    zone->SetUndercutDir(direction);
    f.GiveToothElevenTheZone(zone);
    const double polygon = f.MillThroughTheFirstBox();
    // The half ball and the 5 mm column under its rim stay.
    const double spared = 2.0 / 3.0 * M_PI + 5.0 * M_PI;
    EXPECT_NEAR(BridgeFixture::WorldVolume(*f.Label(40)), 1000.0 - 10.0 * polygon + spared, 0.6);
  }
}

// A zone that cannot be spared stops the subtraction before any crown is cut: the message says
// that nothing was milled, not only that the zone was not spared.
TEST(SubtractMillingMesh, AZoneThatCannotBeSparedMillsNothingAndSaysSo) {
  MillingFixture f;
  // A ball with a sheet through it, extruded sideways along the sheet: the zone crosses itself
  // in a way that its volume cannot be made of.
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(SphereMesh(1.0, 32));
  both->AddInputData(GridMesh(8));
  both->Update();
  auto zone = std::make_shared<xMeshLabel>("thickness", 4, 60, both->GetOutput(), false);
  const double side[3] = {1, 0, 0};
  zone->SetUndercutDir(side);
  f.GiveToothElevenTheZone(zone);
  const vtkIdType points = f.Label(40)->GetNumberOfPoints();
  EXPECT_FALSE(f.r.SubtractMillingMesh(Cylinder(2, 30, 64)));
  ASSERT_EQ(f.Messages().size(), 1u);
  EXPECT_TRUE(f.Messages()[0].startsWith(
      "Nothing was milled: the minimal-thickness zone could not be spared from the milling mesh:\n"))
      << f.Messages()[0].toStdString();
  EXPECT_EQ(f.Label(40)->GetNumberOfPoints(), points);
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), 0) << "no undo step for no change";
}
