// The pillar's size and outlines: the size a tooth's margin line gives (or the defaults where it
// gives none), the outlines' corners (square or rounded, the rounding kept within the wall), the
// solids following their values, and which channel the placed slot is.
#include "xPillar.h"
#include "xPillarOutlines.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

TEST(PillarShape, ItsSizeComesFromTheMarginLinesRadius) {
  const struct {
    float radius;
    bool pillar;
    float outer, inner, height, slot;
  } rows[] = {
      {3.0f, true, 3.0f, 2.5f, 3.0f, 2.0f},
      {0.4f, true, 0.4f, 0.1f, 0.4f, 0.05f},  // the inner radius and the slot at their least
      {3.0f, false, 3.0f, 2.5f, 0.0f, 2.0f},  // no pillar: no height, whatever the radius
      {0.0f, true, 2.95f, 1.75f, 4.9f, 1.5f},  // implant sites set no radius: the defaults
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "radius " << row.radius << (row.pillar ? "" : ", no pillar"));
    xToothInfo tooth("36", QString(), 0);
    tooth.GetMarginLine(0)->SetRadius(row.radius);
    const xPillar pillar(&tooth, row.pillar);
    const xPillarParameters& p = pillar.GetParams();
    EXPECT_FLOAT_EQ(p.PillarOuterRadii, row.outer);
    EXPECT_FLOAT_EQ(p.PillarInnerRadii, row.inner);
    EXPECT_FLOAT_EQ(p.PillarHeight, row.height);
    EXPECT_FLOAT_EQ(p.SlotRadii, row.slot);
    EXPECT_FLOAT_EQ(p.PillarOffset, 0.25f);
    EXPECT_GT(pillar.GetBodyMeshData()->GetNumberOfPolys(), 0) << "built at once";
  }
  const xPillar alone(nullptr, true);
  EXPECT_FLOAT_EQ(alone.GetParams().PillarHeight, 4.9f);
  EXPECT_FLOAT_EQ(alone.GetTopHeight(), 5.15f);
  EXPECT_TRUE(alone.GetTransform()->GetMatrix()->IsIdentity());
  EXPECT_GT(alone.GetStraightSlotMeshData()->GetNumberOfPolys(), 0);
  EXPECT_GT(alone.GetInclinedSlotMeshData()->GetNumberOfPolys(), 0);
}

TEST(PillarShape, TheOutlinesTurnTheirCornersAsTheValuesSay) {
  xPillarParameters p;  // O 0.25, H 4.9, Ri 1.75, Ro 2.95, square top
  vtkNew<vtkPoints> outline;
  PillarBodyOutline(p, 50, outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 4) << "a square top: the wall's four corners";
  const double corners[4][2] = {{1.751, 5.15}, {1.751, 0.25}, {2.95, 0.25}, {2.95, 5.15}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(outline->GetPoint(k)[0], corners[k][0], 1e-6);
    EXPECT_NEAR(outline->GetPoint(k)[2], corners[k][1], 1e-6);
  }

  // A rounding over the wall is held to it: the arc ends where the inner wall begins.
  p.PillarTopRoundness = 9.0f;
  PillarBodyOutline(p, 50, outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 53);
  EXPECT_NEAR(outline->GetPoint(3)[2], 5.15 - (2.95 - 1.751), 1e-6) << "the arc leaves the side one wall down";
  EXPECT_NEAR(outline->GetPoint(52)[0], 1.751, 0.04) << "and nearly reaches the inner wall";

  BlockoutSolidOutline(p, 5.0f, 50, outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 53);
  EXPECT_NEAR(outline->GetPoint(0)[2], 0.25 - 5.0, 1e-6) << "5 mm below the pillar";
  EXPECT_NEAR(outline->GetPoint(2)[2], 5.15 - (2.95 - 1.75), 1e-6) << "the solid's rounding: the wall's, no clearance";
  EXPECT_NEAR(outline->GetPoint(52)[0], 0.0, 1e-12);

  p.PillarTopRoundness = 0.5f;
  WallCutBodyOutline(p, 50, outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 58);
  EXPECT_NEAR(outline->GetPoint(54)[0], 2.951, 1e-6) << "the arc ends on the outer side";
  EXPECT_NEAR(outline->GetPoint(54)[2], 5.15 - 0.5, 1e-6);
  EXPECT_NEAR(outline->GetPoint(55)[2], 5.15, 1e-6) << "then the square corner";

  InclinedChannelOutline(p, 0.5f, 50, outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 54);
  EXPECT_NEAR(outline->GetPoint(0)[0], 0.0, 1e-6);
  EXPECT_NEAR(outline->GetPoint(0)[2], 0.5 - 1.75, 1e-6) << "the bottom's pole";
  EXPECT_NEAR(outline->GetPoint(49)[0], 1.75, 1e-6);
  EXPECT_NEAR(outline->GetPoint(49)[2], 0.5, 1e-6);
  EXPECT_NEAR(outline->GetPoint(53)[2], 0.5 + 1.75 + 1.0 + 10.0, 1e-6);
}

TEST(PillarShape, TheSolidsFollowTheValuesAndTheSlotIsTheChannelTheFlagPicks) {
  xPillar pillar(nullptr, true);
  xPillarParameters p = pillar.GetParams();
  p.PillarTopRoundness = 3.0f;
  p.Inclined = true;
  pillar.SetParams(p);
  EXPECT_FLOAT_EQ(pillar.GetEffectiveTopRoundness(), 2.95f - 1.75f);
  EXPECT_TRUE(pillar.GetCustomTransform()->GetMatrix()->IsIdentity()) << "inclined but not tilted";

  const auto bounds = [](vtkPolyData* mesh, double b[6]) { mesh->GetBounds(b); };
  double slot[6], inclined[6], straight[6];
  vtkNew<vtkPolyData> mesh;
  pillar.GetMesh(mesh);
  bounds(mesh, slot);
  bounds(pillar.GetInclinedSlotMeshData(), inclined);
  bounds(pillar.GetStraightSlotMeshData(), straight);
  EXPECT_NEAR(slot[4], inclined[4], 1e-6) << "the inclined channel, with its round bottom";
  EXPECT_NEAR(slot[4], -1.75, 1e-6);
  p.Inclined = false;
  pillar.SetParams(p);
  pillar.GetMesh(mesh);
  bounds(mesh, slot);
  EXPECT_NEAR(slot[4], straight[4], 1e-6);
  EXPECT_NEAR(slot[5], 20.0 - 0.001, 1e-5);

  // The offset grows the wall both ways and lifts it; the derived solids keep the pillar's size.
  pillar.ApplyOffset(0.1f, 0.5f);
  double body[6], solid[6];
  bounds(pillar.GetBodyMeshData(), body);
  pillar.GetBlockoutSolid(mesh);
  bounds(mesh, solid);
  EXPECT_NEAR(body[1], 3.05, 1e-5);
  EXPECT_NEAR(body[4], 0.75, 1e-5);
  EXPECT_NEAR(solid[1], 2.95, 1e-5);
  EXPECT_NEAR(solid[5], 5.15, 1e-5);
  EXPECT_FLOAT_EQ(pillar.GetParams().PillarOuterRadii, 2.95f) << "the values stay";
  pillar.ApplyOffset(0.f, 0.f);
  bounds(pillar.GetBodyMeshData(), body);
  EXPECT_NEAR(body[1], 2.95, 1e-5);
  EXPECT_NEAR(body[4], 0.25, 1e-5);

  // Placed in the world by Transform alone.
  pillar.GetTransform()->Translate(4, 0, 0);
  pillar.GetSlotTransform()->Translate(0, 0, 9);
  pillar.GetPillarMesh(mesh);
  bounds(mesh, body);
  EXPECT_NEAR(body[1], 4 + 2.95, 1e-5);
  EXPECT_NEAR(body[4], 0.25, 1e-5) << "the slot's move is not the body's";
}

}  // namespace
