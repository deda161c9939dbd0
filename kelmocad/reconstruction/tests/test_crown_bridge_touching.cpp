// Touching crowns merged into "Bridge Merged" objects: which crowns end up together, the names,
// ids and selection, and the refusals (no model, a failing union, a lone crown that is open) that change nothing.

#include "BridgeFixture.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <set>

namespace {

std::vector<QString> Names(const BridgeFixture& f, size_t from = 0) {
  std::vector<QString> names;
  for (size_t i = from; i < f.r.BridgeMergedIds.size(); ++i) names.push_back(f.Label(f.r.BridgeMergedIds[i])->GetName());
  return names;
}

}  // namespace

TEST(MergeTouchingCrowns, EachCrownLandsInExactlyOneBridgeNamedByItsRun) {
  const struct {
    const char* name;
    std::vector<CrownPlace> crowns;
    const char* deleted;
    std::vector<QString> bridges;
    std::vector<int> crownsPerBridge;
    bool apartMessage;
  } cases[] = {
      {"one crown", {{"11", 0}}, nullptr, {"11"}, {1}, false},
      {"two apart", {{"11", 0}, {"12", 5}}, nullptr, {"11", "12"}, {1, 1}, false},
      {"three in a row", {{"11", 0}, {"12", 3.5}, {"13", 7}}, nullptr, {"11-13"}, {3}, false},
      {"two pairs", {{"11", 0}, {"12", 3.5}, {"13", 9}, {"14", 12.5}}, nullptr, {"11-12", "13-14"}, {2, 2}, false},
      // 11 and 13 touch, 12 stands aside: it must neither be lost nor 13 be built twice.
      {"first touches third", {{"11", 0}, {"12", 1.75, 10}, {"13", 3.5}}, nullptr, {"11-13", "12"}, {2, 1}, true},
      // Both sides of a long chain hold several crowns.
      {"five in a row", {{"11", 0}, {"12", 3.5}, {"13", 7}, {"14", 10.5}, {"15", 14}}, nullptr, {"11-15"}, {5}, false},
      // Each touches both others: no two sides, the members are united one by one.
      {"three touching each other", {{"11", 0}, {"12", 3.5}, {"13", 1.75, 3}}, nullptr, {"11-13"}, {3}, false},
      {"deleted crown", {{"11", 0}, {"12", 3.5}, {"13", 7}}, "12", {"11", "13"}, {1, 1}, false},
  };
  const double ball = BridgeFixture::WorldVolume(xMeshLabel("ball", 5, 1, SphereMesh(BridgeFixture::kRadius, 24), false));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeFixture f;
    f.AddCrowns(c.crowns);
    if (c.deleted) f.runtime.document->DeleteObject(f.Crown(c.deleted), false);
    f.r.BridgeMergedIds = {77};
    const size_t before = f.ObjectCount();

    ASSERT_TRUE(f.r.MergeTouchingCrowns(false));
    EXPECT_EQ(Names(f, 1), c.bridges);
    EXPECT_EQ(f.r.BridgeMergedIds.front(), 77) << "earlier results stay first";
    EXPECT_EQ(f.ObjectCount(), before + c.bridges.size());
    const auto& selection = f.runtime.document->GetSelection();
    ASSERT_GE(selection.size(), c.bridges.size());
    for (size_t i = 0; i < c.bridges.size(); ++i) {
      const xMeshLabel* bridge = f.Label(f.r.BridgeMergedIds[i + 1]);
      EXPECT_EQ(bridge->GetKind(), 8);
      EXPECT_EQ(selection[selection.size() - c.bridges.size() + i], bridge) << "selected, in creation order";
      // Overlapping balls unite to less than their sum but more than one ball fewer.
      const double volume = BridgeFixture::WorldVolume(*bridge);
      EXPECT_LE(volume, c.crownsPerBridge[i] * ball * 1.001) << bridge->GetName().toStdString();
      EXPECT_GT(volume, (c.crownsPerBridge[i] - 0.5) * ball) << bridge->GetName().toStdString();
    }
    EXPECT_EQ(f.Messages().size(), c.apartMessage ? 1u : 0u);
    for (const auto& entry : f.r.CrownMergedId) {
      if (!c.deleted || entry.second != 11) {
        EXPECT_NE(f.Label(entry.second), nullptr) << "merged crowns stay";
      }
    }
  }
}

TEST(MergeTouchingCrowns, BridgeTakesTheRootsJawAndTheModelsFrameWithoutMoving) {
  BridgeFixture f;
  vtkNew<vtkMatrix4x4> frame;
  frame->SetElement(0, 3, 7.0);
  f.Label(1)->SetTransform(frame);
  f.AddCrowns({{"11", 0}, {"12", 3.5}});
  f.Crown("11")->SetMaxilla(true);
  ASSERT_TRUE(f.r.MergeTouchingCrowns(false));
  const xMeshLabel* bridge = f.Label(f.r.BridgeMergedIds.back());
  EXPECT_TRUE(bridge->IsMaxilla());
  EXPECT_DOUBLE_EQ(bridge->GetTransform()->GetMatrix()->GetElement(0, 3), 7.0);
  vtkNew<vtkPolyData> world;
  bridge->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], -2.0, 0.05);
  EXPECT_NEAR(bounds[1], 5.5, 0.05);
}

TEST(MergeTouchingCrowns, RefusalsShowAMessageAndChangeNothing) {
  {
    SCOPED_TRACE("no model");
    BridgeFixture f(false);
    f.AddCrowns({{"11", 0}, {"12", 3.5}});
    const size_t before = f.ObjectCount();
    EXPECT_FALSE(f.r.MergeTouchingCrowns(false));
    EXPECT_EQ(f.Messages().size(), 1u);
    EXPECT_TRUE(f.r.BridgeMergedIds.empty());
    EXPECT_EQ(f.ObjectCount(), before);
  }
  // The open crown is the union's cause and is named, unless the merge before has named it.
  for (const bool told : {false, true}) {
    SCOPED_TRACE(told ? "failing union, open crown told before" : "failing union");
    BridgeFixture f;
    f.AddCrowns({{"11", 0}, {"12", 3.5}, {"13", 9}});
    // Crown 12 becomes an open sheet through crown 11: they touch, but a sheet bounds no volume to unite.
    vtkNew<vtkMatrix4x4> place;
    place->SetElement(0, 3, 1.0);
    place->SetElement(1, 3, -2.0);
    f.Crown("12")->SetMesh(GridMesh(4), false);
    f.Crown("12")->SetTransform(place);
    f.r.BridgeMergedIds = {77};
    const size_t before = f.ObjectCount();
    std::set<int> refused;
    if (told) refused.insert(f.Tooth("12")->GetId());
    EXPECT_FALSE(f.r.MergeTouchingCrowns(false, refused));
    if (told) {
      EXPECT_TRUE(f.Messages().empty()) << "one cause: the merge's";
    } else {
      ASSERT_EQ(f.Messages().size(), 1u);
      EXPECT_EQ(f.Messages()[0].toStdString(),
                "The crowns of the bridge 11-12 could not be merged:\nThe crown 12 is not closed onto its bottom; mend "
                "it at Modelation.")
          << "named by its run, not its first tooth alone, and the open crown by its tooth";
    }
    EXPECT_EQ(f.r.BridgeMergedIds, std::vector<std::int32_t>{77}) << "no bridge recorded, not even the good ones";
    EXPECT_EQ(f.ObjectCount(), before);
    EXPECT_EQ(f.Crown("11")->GetNumberOfPoints(), SphereMesh(2, 24)->GetNumberOfPoints()) << "operands untouched";
  }
  // A closed crown that crosses itself stops the union: the text names the crowns the failing
  // union joined, by their teeth, never "the first mesh" or "the second mesh".
  const struct {
    const char* name;
    std::vector<CrownPlace> crowns;
    const char* crossing;  // the crown given a moved copy of itself
    const char* expected;
  } crossingCases[] = {
      {"pair, the second crossing", {{"44", 0}, {"45", 3.5}}, "45",
       "The crowns of the bridge 44-45 could not be merged:\nThe crown 45 intersects itself."},
      {"pair, the first crossing", {{"44", 0}, {"45", 3.5}}, "44",
       "The crowns of the bridge 44-45 could not be merged:\nThe crown 44 intersects itself."},
      // The two ends go together, as one operand, round the pontic between them.
      {"three, the last crossing", {{"44", 0}, {"45", 3.5}, {"46", 7}}, "46",
       "The crowns of the bridge 44-46 could not be merged:\nThe group of the crowns 44 and 46 intersects itself."},
  };
  for (const auto& c : crossingCases) {
    SCOPED_TRACE(c.name);
    BridgeFixture f;
    f.AddCrowns(c.crowns);
    vtkNew<vtkPolyData> doubled;
    doubled->DeepCopy(f.Crown(c.crossing)->GetMesh());
    vtkNew<vtkPoints> points;
    points->DeepCopy(doubled->GetPoints());
    vtkNew<vtkCellArray> polys;
    polys->DeepCopy(doubled->GetPolys());
    const vtkIdType n = points->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      points->GetPoint(i, p);
      points->InsertNextPoint(p[0], p[1] + 1.0, p[2]);
    }
    vtkNew<vtkIdList> corners;
    for (vtkIdType cell = 0; cell < doubled->GetNumberOfPolys(); ++cell) {
      doubled->GetCellPoints(cell, corners);
      vtkIdType shifted[3] = {corners->GetId(0) + n, corners->GetId(1) + n, corners->GetId(2) + n};
      polys->InsertNextCell(3, shifted);
    }
    doubled->SetPoints(points);
    doubled->SetPolys(polys);
    f.Crown(c.crossing)->SetMesh(doubled, false);
    const size_t before = f.ObjectCount();
    EXPECT_FALSE(f.r.MergeTouchingCrowns(false));
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_EQ(f.Messages()[0].toStdString(), c.expected);
    EXPECT_EQ(f.ObjectCount(), before);
  }
  // A lone crown is copied into its bridge: one left open by its close onto the bottom, or with
  // nothing left of it, is no result, even beside a sound bridge.
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "lone crown with no triangles" : "lone crown left open");
    BridgeFixture f;
    f.AddCrowns({{"11", 0}, {"12", 3.5}, {"13", 9}});
    vtkNew<vtkPolyData> broken;
    broken->DeepCopy(f.Crown("13")->GetMesh());
    vtkNew<vtkCellArray> kept;
    vtkNew<vtkIdList> corners;
    for (vtkIdType cell = empty ? broken->GetNumberOfCells() : 3; cell < broken->GetNumberOfCells(); ++cell) {
      broken->GetCellPoints(cell, corners);
      kept->InsertNextCell(corners);
    }
    broken->SetPolys(kept);
    f.Crown("13")->SetMesh(broken, false);
    const size_t before = f.ObjectCount();
    EXPECT_FALSE(f.r.MergeTouchingCrowns(false));
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_TRUE(f.Messages()[0].startsWith("The crown 13 could not be created:\n")) << f.Messages()[0].toStdString();
    EXPECT_TRUE(f.r.BridgeMergedIds.empty()) << "the sound bridge 11-12 is not recorded either";
    EXPECT_EQ(f.ObjectCount(), before);
  }
  {
    SCOPED_TRACE("no merged crowns");
    BridgeFixture f;
    EXPECT_FALSE(f.r.MergeTouchingCrowns(false));
    EXPECT_TRUE(f.r.BridgeMergedIds.empty());
  }
}

TEST(MergeTouchingCrowns, PointsOnTheCrownBottomsOfTheGroupAreProtected) {
  BridgeFixture f;
  f.AddCrowns({{"11", 0}, {"12", 3.5}, {"13", 10}});
  // Bottoms under 12 and 13: a ball of the crown's own size at its centre stands for the surface.
  for (const char* fdi : {"12", "13"}) {
    const int id = 60 + f.Tooth(fdi)->GetId();
    double centre[3];
    f.Crown(fdi)->GetWorldCenterD(centre);
    f.runtime.document->AddObject(std::make_shared<xMeshLabel>("bottom", 3, id, SphereMesh(2, 24, centre), false), false);
    auto bottom = std::make_shared<xCrownBottom>(f.Tooth(fdi));
    bottom->CreatedId = id;
    f.r.CrownBottoms[f.Tooth(fdi)->GetId()] = bottom;
  }
  ASSERT_TRUE(f.r.MergeTouchingCrowns(false));
  ASSERT_EQ(f.r.BridgeMergedIds.size(), 2u);
  const auto protectedX = [&](int id, double& low, double& high) {
    xMeshLabel* bridge = f.Label(id);
    vtkNew<vtkPolyData> world;
    bridge->GetWorldMesh(world);
    int count = 0;
    low = 1e9, high = -1e9;
    const auto& mask = bridge->GetProtectionMask();
    for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
      if (size_t(i) < mask.size() && mask[size_t(i)]) {
        ++count;
        low = std::min(low, world->GetPoint(i)[0]);
        high = std::max(high, world->GetPoint(i)[0]);
      }
    return count;
  };
  double low = 0, high = 0;
  EXPECT_GT(protectedX(f.r.BridgeMergedIds[0], low, high), 0) << "11-12: the part of 12";
  EXPECT_GT(low, 1.5 - 0.01) << "nothing of 11 outside 12's ball";
  EXPECT_GT(protectedX(f.r.BridgeMergedIds[1], low, high), 0) << "13 on its own";
}

TEST(MergeTouchingCrowns, APonticApartFromTheCrownBesideItIsToldAndTheBridgeNamedByWhatTouches) {
  // 44 crown, 45 pontic, 46 crown raised off the pontic: the bridge comes out as 44-45 and 46.
  // Two crowns apart are single crowns and nothing is said.
  const struct {
    const char* name;
    std::vector<CrownPlace> crowns;
    std::vector<QString> bridges;
    std::vector<QString> messages;
  } cases[] = {
      {"pontic apart from 46",
       {{"44", 0}, {"45", 3.5, 0, 1}, {"46", 8}},
       {"44-45", "46"},
       {"A pontic does not touch the crown beside it, so the two were not joined into one bridge: 45 and 46. Move "
        "them together at Teeth Placement to join them."}},
      {"pontic touching both", {{"44", 0}, {"45", 3.5, 0, 1}, {"46", 7}}, {"44-46"}, {}},
      {"crowns apart", {{"44", 0}, {"45", 3.5}, {"46", 8}}, {"44-45", "46"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeFixture f;
    f.AddCrowns(c.crowns);
    ASSERT_TRUE(f.r.MergeTouchingCrowns(false));
    EXPECT_EQ(Names(f), c.bridges);
    EXPECT_EQ(f.Messages(), c.messages);
  }
}
