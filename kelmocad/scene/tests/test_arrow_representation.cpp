// x3DArrowRepresentation: the geometry SetArrow builds (tip on the end point, ball on the start,
// for axis-aligned, oblique and reversed arrows), picking the head and the ball across the view
// direction, and the part colours.

#include "x3DArrowRepresentation.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCompositePolyDataMapper2.h>
#include <vtkMath.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// The farthest world point of the head from the start: the tip.
double TipDistance(const x3DArrowRepresentation& arrow, const double start[3], double tip[3]) {
  auto* blocks = vtkMultiBlockDataSet::SafeDownCast(arrow.GetActor()->GetMapper()->GetInputDataObject(0, 0));
  vtkPolyData* head = vtkPolyData::SafeDownCast(blocks->GetBlock(0));
  double best = -1;
  for (vtkIdType i = 0; i < head->GetNumberOfPoints(); ++i) {
    double p[3];
    arrow.GetTransform()->TransformPoint(head->GetPoint(i), p);
    const double d = std::sqrt(vtkMath::Distance2BetweenPoints(p, start));
    if (d > best) {
      best = d;
      for (int a = 0; a < 3; ++a) tip[a] = p[a];
    }
  }
  return best;
}

}  // namespace

TEST(ArrowRepresentation, TheTipIsTheEndAndTheBallTheStart) {
  x3DArrowRepresentation arrow(true, 10, 1);
  EXPECT_DOUBLE_EQ(arrow.GetShaftRadius(), 0.1);
  struct Case {
    double start[3], end[3];
  };
  const Case cases[] = {{{1, 2, 3}, {1, 2, 13}}, {{0, 0, 0}, {3, -4, 12}}, {{5, 5, 5}, {5, 5, -5}}};
  for (const Case& c : cases) {
    arrow.SetArrow(c.start, c.end);
    double tip[3];
    TipDistance(arrow, c.start, tip);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(tip, c.end)), 1e-4) << "the tip";
    double ball[3];
    ASSERT_TRUE(arrow.GetPartCenter(1, ball));
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(ball, c.start)), 1e-5) << "the ball";
    double headCentre[3];
    ASSERT_TRUE(arrow.GetPartCenter(0, headCentre));
    // The head's bounds centre lies half the head length (10 x 0.1) before the tip.
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(headCentre, c.end)), 0.5, 1e-4);
  }
  EXPECT_FALSE(arrow.GetPartCenter(2, nullptr));
}

TEST(ArrowRepresentation, PickPartProjectsAcrossTheViewDirection) {
  x3DArrowRepresentation arrow(false, 10, 1);
  const double start[3] = {0, 0, 0}, end[3] = {10, 0, 0};
  arrow.SetArrow(start, end);
  double head[3];
  arrow.GetPartCenter(0, head);
  const double view[3] = {0, 0, -1};
  struct Case {
    double point[3];
    int part;
    int hitHead;
  };
  const Case cases[] = {
      {{head[0], head[1], head[2]}, 0, 0},
      {{head[0] + 0.9, 0, 0}, 0, 0},  // within the head radius 1.0
      {{head[0], 0, 50}, 0, -1},      // in front of the head along the view: picked, not hit
      {{0.2, 0.1, 0}, 1, -1},          // within the ball radius 0.3
      {{0, 0, -20}, 1, -1},
      {{5, 0, 0}, -1, -1},             // the shaft is no handle
      {{head[0], 2, 0}, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arrow.PickPart(c.point, view), c.part) << c.point[0] << " " << c.point[1] << " " << c.point[2];
    EXPECT_EQ(arrow.HitHead(c.point), c.hitHead);
  }
  double projected[3];
  const double p[3] = {3, 4, 7};
  arrow.ProjectOnPartPlane(1, p, view, projected);
  EXPECT_DOUBLE_EQ(projected[2], 0.0);
  EXPECT_DOUBLE_EQ(projected[0], 3.0);
  double untouched[3] = {9, 9, 9};
  arrow.ProjectOnPartPlane(2, p, view, untouched);
  EXPECT_DOUBLE_EQ(untouched[0], 9.0);
}

TEST(ArrowRepresentation, PartColoursAndVisibility) {
  x3DArrowRepresentation arrow(false, 10, 1);
  auto* mapper = vtkCompositePolyDataMapper2::SafeDownCast(arrow.GetActor()->GetMapper());
  ASSERT_NE(mapper, nullptr);
  double normal[3], highlighted[3], ball[3];
  std::copy_n(mapper->GetBlockColor(1), 3, normal);
  arrow.SetPartHighlightColor(0);
  std::copy_n(mapper->GetBlockColor(1), 3, highlighted);
  std::copy_n(mapper->GetBlockColor(2), 3, ball);
  EXPECT_EQ(ball[0], normal[0]) << "the ball keeps the handle colour";
  arrow.SetPartColor(0);
  double back[3];
  std::copy_n(mapper->GetBlockColor(1), 3, back);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], normal[i]);
  arrow.SetPartHighlightColor(5);  // no such part: nothing changes
  std::copy_n(mapper->GetBlockColor(1), 3, back);
  EXPECT_EQ(back[0], normal[0]);
  arrow.SetVisible(false);
  EXPECT_EQ(arrow.GetActor()->GetVisibility(), 0);
  EXPECT_FALSE(arrow.GetActor()->GetPickable() == 0) << "the arrow is picked";
}
