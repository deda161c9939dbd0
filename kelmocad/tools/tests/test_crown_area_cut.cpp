// The area cut of several crowns by one body read and checked once (CutCrownsByBody) against
// the cut of each crown alone (CutCrownByBody): the same results (size, points, volume) and the
// same success for crowns in the body, beside it (kept whole) and empty, with and without all regions kept;
// a bad body refused for every crown with the boolean's message, each crown kept; the crown
// bottoms' protections taken out of the body one by one, a bad one named and left out; a crown
// open along its margin cut and keeping its margin, or kept when the body crosses the margin.

#include "RunCarveBoolean.h"
#include "xCrownAreaCut.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Ball(double radius, double x, double z, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(x, 0.05, z);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> out = triangles->GetOutput();
  return out;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// The points, sorted: the boolean numbers the points it adds in an order of its own.
std::vector<std::array<double, 3>> SortedPoints(vtkPolyData* mesh) {
  std::vector<std::array<double, 3>> points(static_cast<std::size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) mesh->GetPoint(i, points[static_cast<std::size_t>(i)].data());
  std::sort(points.begin(), points.end());
  return points;
}

struct Cut {
  std::vector<BooleanResult> outcomes;
  std::vector<vtkSmartPointer<vtkPolyData>> results;
};

Cut CutAll(const std::vector<vtkSmartPointer<vtkPolyData>>& crowns, vtkPolyData* body, bool keepAll) {
  Cut cut;
  std::vector<vtkPolyData*> in, out;
  for (const auto& crown : crowns) {
    cut.results.push_back(vtkSmartPointer<vtkPolyData>::New());
    in.push_back(crown);
    out.push_back(cut.results.back());
  }
  cut.outcomes = CutCrownsByBody(in, body, keepAll, out);
  return cut;
}

// Three crowns in a row sunk into the body, one beside it and an empty one.
std::vector<vtkSmartPointer<vtkPolyData>> Crowns() {
  return {Ball(2, -2.6, 0.3, 40), Ball(2, 0.4, 0.3, 48), Ball(2, 3.2, 0, 36), Ball(2, 30, 0, 24),
          vtkSmartPointer<vtkPolyData>::New()};
}

}  // namespace

TEST(CrownAreaCut, SeveralCrownsByOneBodyAreCutAsEachAlone) {
  vtkSmartPointer<vtkPolyData> body = Ball(6, 0.3, -6, 64);
  const std::vector<vtkSmartPointer<vtkPolyData>> crowns = Crowns();
  for (bool keepAll : {false, true}) {
    SCOPED_TRACE(keepAll);
    const Cut all = CutAll(crowns, body, keepAll);
    ASSERT_EQ(all.outcomes.size(), crowns.size());
    for (std::size_t i = 0; i < crowns.size(); ++i) {
      SCOPED_TRACE(i);
      vtkNew<vtkPolyData> alone, cutSurface;
      const bool cut = CutCrownByBody(crowns[i], body, keepAll, alone, cutSurface);
      EXPECT_EQ(all.outcomes[i].ok, cut);
      if (i < 3) {
        EXPECT_TRUE(all.outcomes[i].ok) << "a crown in the body is cut";
      } else if (i == 4) {
        EXPECT_FALSE(all.outcomes[i].ok) << "an empty crown is not";
      }
      EXPECT_TRUE(all.outcomes[i].message.empty()) << all.outcomes[i].message;
      EXPECT_EQ(all.results[i]->GetNumberOfPolys(), alone->GetNumberOfPolys());
      EXPECT_EQ(all.results[i]->GetNumberOfPoints(), alone->GetNumberOfPoints());
      EXPECT_TRUE(SortedPoints(all.results[i]) == SortedPoints(alone));
      if (alone->GetNumberOfPolys() == 0) continue;
      EXPECT_DOUBLE_EQ(Volume(all.results[i]), Volume(alone));
      if (i < 3) {
        EXPECT_LT(Volume(all.results[i]), Volume(crowns[i]) - 1.0) << "the body took a piece";
      }
    }
  }
}

TEST(CrownAreaCut, ABadBodyIsRefusedForEveryCrownWithTheBooleansMessage) {
  // An open body and one that crosses itself (two balls as one mesh).
  vtkSmartPointer<vtkPolyData> ball = Ball(6, 0.3, -7, 64);
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(ball->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c + 4 < ball->GetNumberOfPolys(); ++c) {
    ball->GetCellPoints(c, ids);
    polys->InsertNextCell(ids);
  }
  open->SetPolys(polys);
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(ball);
  append->AddInputData(Ball(6, 1.3, -7, 64));
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->Update();
  vtkSmartPointer<vtkPolyData> crossing = clean->GetOutput();
  struct Case {
    vtkPolyData* body;
    std::string message;
  };
  const std::vector<vtkSmartPointer<vtkPolyData>> crowns = Crowns();
  for (const Case& c : {Case{open, "xCarveProgress::The second mesh is not closed."},
                        Case{crossing, "xCarveProgress::The second mesh intersects itself."}}) {
    SCOPED_TRACE(c.message);
    const Cut all = CutAll(crowns, c.body, false);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(all.outcomes[i].ok);
      EXPECT_EQ(all.outcomes[i].message, c.message);
      // As the boolean with the body itself says, and the crown is kept.
      vtkNew<vtkPolyData> result;
      EXPECT_EQ(RunCarveBoolean(crowns[i], c.body, result, nullptr, 2, false, "", false, false, nullptr, true).message,
                c.message);
      EXPECT_EQ(all.results[i]->GetNumberOfPolys(), crowns[i]->GetNumberOfPolys());
      EXPECT_TRUE(SortedPoints(all.results[i]) == SortedPoints(crowns[i]));
    }
  }
}

// Each protection goes out of the body in turn; one the boolean refuses leaves the body as it was
// and says why, and the later ones still go out.
TEST(CrownAreaCut, TheProtectionsGoOutOfTheBodyAndARefusedOneSaysWhy) {
  vtkSmartPointer<vtkPolyData> ball = Ball(2, -3, -2, 32);
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(ball->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c + 4 < ball->GetNumberOfPolys(); ++c) {
    ball->GetCellPoints(c, ids);
    polys->InsertNextCell(ids);
  }
  open->SetPolys(polys);
  vtkSmartPointer<vtkPolyData> first = Ball(2, -3, -1.5, 32), second = Ball(2, 3, -1.5, 36);
  const vtkSmartPointer<vtkPolyData> empty = vtkSmartPointer<vtkPolyData>::New();
  auto body = Ball(6, 0.3, -7, 64);
  const double whole = Volume(body);

  // What the boolean gives with the good protections alone, one after the other.
  vtkNew<vtkPolyData> expected, step;
  ASSERT_TRUE(RunCarveBoolean(body, first, step, nullptr, 2, false, "", false, false, nullptr, true).ok);
  ASSERT_TRUE(RunCarveBoolean(step, second, expected, nullptr, 2, false, "", false, false, nullptr, true).ok);

  const std::vector<BooleanResult> taken = SubtractCutProtections(body, {first, open, empty, nullptr, second});
  ASSERT_EQ(taken.size(), 5u);
  const bool ok[] = {true, false, true, true, true};
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].ok, ok[i]) << i;
  EXPECT_EQ(taken[1].message, "xCarveProgress::The second mesh is not closed.");
  EXPECT_LT(Volume(body), whole);
  EXPECT_NEAR(Volume(body), Volume(expected), 1e-6 * whole) << "the refused protection changed nothing";

  // An empty body has nothing to give: every protection counts as out, none is read.
  auto nothing = vtkSmartPointer<vtkPolyData>::New();
  for (const BooleanResult& r : SubtractCutProtections(nothing, {open, first})) EXPECT_TRUE(r.ok);
  EXPECT_EQ(nothing->GetNumberOfPoints(), 0);
}

namespace {

// The ball with nothing below z: open along one rim there, as a merged crown is along its margin
// until it is joined to its bottom.
vtkSmartPointer<vtkPolyData> OpenAt(vtkPolyData* ball, double z) {
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(ball->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < ball->GetNumberOfPolys(); ++c) {
    ball->GetCellPoints(c, ids);
    bool below = true;
    for (vtkIdType k = 0; k < 3; ++k) below = below && ball->GetPoint(ids->GetId(k))[2] < z;
    if (!below) polys->InsertNextCell(ids);
  }
  open->SetPolys(polys);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputData(open);
  clean->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(clean->GetOutput());
  return out;
}

// The open rims' points, sorted.
std::vector<std::array<double, 3>> RimPoints(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return SortedPoints(edges->GetOutput());
}

}  // namespace

// A crown open along its margin is cut as the closed crown would be, and keeps its margin; a
// body reaching across the margin leaves it as it was and says so.
TEST(CrownAreaCut, ACrownOpenAlongItsMarginIsCutAndKeepsItsMargin) {
  const vtkSmartPointer<vtkPolyData> crown = OpenAt(Ball(2, 0, 0, 40), -1.0);
  const std::vector<std::array<double, 3>> rim = RimPoints(crown);
  ASSERT_FALSE(rim.empty());
  struct Case {
    vtkSmartPointer<vtkPolyData> body;
    std::string message;  // empty: cut
  };
  const Case cases[] = {{Ball(3, 0, 4.5, 48), ""},
                        {Ball(2, 0, -2.5, 48), "The cut reaches the crown's open margin."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Cut all = CutAll({crown}, c.body, false);
    vtkNew<vtkPolyData> alone;
    EXPECT_EQ(CutCrownByBody(crown, c.body, false, alone, nullptr), c.message.empty());
    ASSERT_EQ(all.outcomes.size(), 1u);
    EXPECT_EQ(all.outcomes[0].ok, c.message.empty());
    EXPECT_EQ(all.outcomes[0].message, c.message);
    vtkPolyData* result = all.results[0];
    EXPECT_EQ(SortedPoints(result), SortedPoints(alone));
    if (!c.message.empty()) {
      EXPECT_EQ(result->GetNumberOfPolys(), crown->GetNumberOfPolys()) << "kept as it was";
      continue;
    }
    EXPECT_TRUE(RimPoints(result) == rim) << "open along the margin only, as before";
    double b[6];
    result->GetBounds(b);
    // The body's surface meets the crown at z = 1.69 and dips to 1.5 inside it.
    EXPECT_NEAR(b[5], 1.69, 0.03) << "the top taken off down to the body";
    EXPECT_NEAR(b[4], -1.0, 0.2) << "nothing left of the fans below";
  }
}
