// xSleeveAnnotation on sleeves from BuildSleeveSolid: the profile's corners, the dimensions and
// labels of the plain, lipped and pin layouts, the drawing of a single dimension (short ones,
// aligned points) and the section with its cut face.

#include "TRingSurface.h"
#include "xSleeveAnnotation.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkFollower.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST(SleeveAnnotation, LayoutsGetTheirDimensionsAndLabels) {
  struct Case {
    const char* what;
    double a, b, c, d, e;  // BuildSleeveSolid's length, head, outer, inner, lip
    double lipArgument, offset, total;
    std::vector<std::string> labels;
    std::vector<std::array<double, 2>> corners;  // x, z from the lowest inner corner on
  };
  const Case cases[] = {
      {"plain", 5, 0, 5, 2.2, 0, 0, 4, 20,
       {"O5.0", "O2.2", "5.0", "4.0", "20.0"},
       {{1.1, 0}, {1.1, 5}, {2.5, 5}, {2.5, 0}}},
      {"with a lip", 6, 8, 5, 2.2, 1, 1, 4, 22,
       {"O5.0", "O2.2", "O8.0", "1.0", "6.0", "4.0", "22.0"},
       {{1.1, 0}, {1.1, 6}, {2.5, 6}, {2.5, 1}, {4, 1}, {4, 0}}},
      {"fixation pin", 5, 0, 5, 2.2, 0, 3, -1, 8,
       {"5.0", "3.0", "O5.0"},
       {{1.1, 0}, {1.1, 5}, {2.5, 5}, {2.5, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto solid = BuildSleeveSolid(k.a, k.b, k.c, k.d, k.e, 0, 180);
    ASSERT_TRUE(solid);
    vtkNew<vtkActor> placement;
    xSleeveAnnotation annotation(solid, placement, k.lipArgument, std::fabs(k.b), k.c, k.a, k.offset,
                                 k.d, k.total, 5);
    EXPECT_EQ(Sorted(annotation.GetLabelTexts()), Sorted(k.labels));
    EXPECT_EQ(annotation.GetLabelActors().size(), k.labels.size());
    ASSERT_EQ(annotation.GetCorners().size(), k.corners.size());
    for (size_t i = 0; i < k.corners.size(); ++i) {
      EXPECT_NEAR(annotation.GetCorners()[i][0], k.corners[i][0], 1e-9) << i;
      EXPECT_NEAR(annotation.GetCorners()[i][2], k.corners[i][1], 1e-9) << i;
    }
    // Two arrowheads per dimension.
    EXPECT_EQ(annotation.GetDimensionMesh()->GetNumberOfPolys(), 2 * static_cast<vtkIdType>(k.labels.size()));
    EXPECT_EQ(annotation.GetName(), L"sleeve_annotation");
  }
}

TEST(SleeveAnnotation, DiameterLabelsCarryTheSlash) {
  SleeveDimension plain, diameter;
  plain.p2[2] = diameter.p2[0] = 30;
  diameter.kind = 2;
  plain.value = diameter.value = 5;
  diameter.diameter = true;
  vtkNew<vtkPolyData> lines, arrows;
  double position[3];
  std::string plainText, diameterText;
  auto plainLabel = xSleeveAnnotation::DrawDimension(plain, 5, lines, arrows, position, &plainText);
  auto diameterLabel = xSleeveAnnotation::DrawDimension(diameter, 5, lines, arrows, position, &diameterText);
  EXPECT_EQ(plainText, "5.0");
  EXPECT_EQ(diameterText, "O5.0");
  // "O5.0" has the cells of "5.0", an "O" and the slash.
  EXPECT_GT(diameterLabel->GetNumberOfCells(), plainLabel->GetNumberOfCells());
  // Labels are centred on the origin.
  double b[6];
  diameterLabel->GetBounds(b);
  EXPECT_NEAR(b[0] + b[1], 0, 1e-6);
  EXPECT_NEAR(b[2] + b[3], 0, 1e-6);
}

TEST(SleeveAnnotation, ShortDimensionsPointInwardsFromOutside) {
  // Size 5: F = 10, L = 3.5, a dimension shorter than 14 is short.
  struct Case {
    double length;
    bool isShort;
  };
  for (const Case& c : {Case{13.9, true}, Case{14.1, false}}) {
    SCOPED_TRACE(c.length);
    SleeveDimension d;
    d.p2[2] = c.length;  // vertical, along +z
    vtkNew<vtkPolyData> lines, arrows;
    double position[3];
    xSleeveAnnotation::DrawDimension(d, 5, lines, arrows, position);
    // The first arrowhead's base points lie beyond its tip (outside) for a short dimension.
    double tip[3], base[3];
    arrows->GetPoint(0, tip);
    arrows->GetPoint(1, base);
    EXPECT_EQ(base[2] < tip[2], c.isShort);
    // Two half lines, and for a short dimension the line joining the tips.
    EXPECT_EQ(lines->GetNumberOfLines(), c.isShort ? 3 : 2);
  }
}

TEST(SleeveAnnotation, AHorizontalDimensionIsDrawnAtOneHeightWithItsExtensionLine) {
  SleeveDimension d;
  d.kind = 2;
  d.farOffset = true;
  d.p1[0] = -2;
  d.p1[2] = 5;
  d.p2[0] = 2;
  d.p2[2] = 3;  // lower: h.x * h.z < 0, so p2 moves up to z = 5
  vtkNew<vtkPolyData> lines, arrows;
  double position[3];
  xSleeveAnnotation::DrawDimension(d, 5, lines, arrows, position);
  double t1[3], t2[3];
  arrows->GetPoint(0, t1);
  arrows->GetPoint(3, t2);
  EXPECT_NEAR(t1[2], t2[2], 1e-12);
  EXPECT_NEAR(t1[2], 5 + 10, 1e-12);  // farOffset: F above
  // The last line: from p2 where it was to its arrow tip.
  double from[3], to[3];
  const vtkIdType last = lines->GetNumberOfPoints();
  lines->GetPoint(last - 2, from);
  lines->GetPoint(last - 1, to);
  EXPECT_NEAR(from[0], 2, 1e-12);
  EXPECT_NEAR(from[2], 3, 1e-12);
  EXPECT_NEAR(to[2], 15, 1e-12);
}

TEST(SleeveAnnotation, SectionIsTheHalfWithItsCutFaceAndFollowsThePlacement) {
  auto solid = BuildSleeveSolid(6, 8, 5, 2.2, 1, 0, 180);
  ASSERT_TRUE(solid);
  vtkNew<vtkActor> placement;
  vtkNew<vtkTransform> toWorld;
  toWorld->Translate(10, 20, 30);
  placement->SetUserTransform(toWorld);
  xSleeveAnnotation annotation(solid, placement, 1, 8, 5, 6, 4, 2.2, 22, 5);
  double b[6];
  annotation.GetHalfSleeve()->GetBounds(b);
  EXPECT_GE(b[2], -1e-9);  // y > 0 kept
  EXPECT_NEAR(b[3], 4 * std::cos(M_PI / 6), 1e-9);  // the hexagon's flat
  vtkPolyData* face = annotation.GetCutFace();
  ASSERT_GT(face->GetNumberOfPolys(), 0);
  face->GetBounds(b);
  EXPECT_NEAR(b[2], 0, 1e-9);  // in the cut plane
  EXPECT_NEAR(b[3], 0, 1e-9);
  EXPECT_NEAR(b[0], -4, 1e-9);
  EXPECT_NEAR(b[1], 4, 1e-9);
  // Labels sit in the world: the placement moved them.
  for (const auto& label : annotation.GetLabelActors()) EXPECT_GT(label->GetPosition()[1], 19);

  vtkNew<vtkRenderer> renderer;
  annotation.AddToRenderer(renderer);
  const int count = renderer->GetViewProps()->GetNumberOfItems();
  EXPECT_EQ(count, 3 + 7);
  annotation.AddToRenderer(renderer);
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), count);
  EXPECT_EQ(annotation.GetLabelActors()[0]->GetCamera(), renderer->GetActiveCamera());
}

TEST(SleeveAnnotation, LeavesTheRendererWhenDestroyed) {
  auto solid = BuildSleeveSolid(5, 0, 5, 2.2, 0, 0, 180);
  vtkNew<vtkActor> placement;
  vtkNew<vtkRenderer> renderer;
  {
    xSleeveAnnotation annotation(solid, placement, 0, 0, 5, 5, 4, 2.2, 20, 5);
    annotation.AddToRenderer(renderer);
    EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 3 + 5);
  }
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 0);
}

}  // namespace
