// The line tube: its surface around the segment (ends, radius, 50 sides, two caps), the material
// as VTK keeps it, and the actor leaving the renderer with the tube.

#include "TTubeActor.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTubeFilter.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

struct Segment {
  const char* name;
  Vec first;
  Vec second;
  double radius;
};

// Every point of the surface lies at the radius from the segment's axis, between the two end
// planes; the caps are the two 50-gons at the ends.
TEST(TubeActor, SurfaceRunsAroundTheSegmentWithFiftySidesAndTwoCaps) {
  const Segment segments[] = {
      {"along x", {0, 0, 0}, {10, 0, 0}, 1.0},
      {"oblique", {1, 2, 3}, {-4, 7, 11}, 0.35},
      {"short and thick", {5, 5, 5}, {5, 5.5, 5}, 2.0},
  };
  for (const Segment& s : segments) {
    SCOPED_TRACE(s.name);
    const TTubeActor tube(nullptr, s.first.data(), s.second.data(), 1, 0, 0, s.radius, 0.2, 0.8,
                          0.5, 20, 1);
    EXPECT_EQ(tube.GetTubeFilter()->GetNumberOfSides(), 50);
    EXPECT_EQ(tube.GetTubeFilter()->GetCapping(), 1);

    // The line: the two end points and one line cell over ids 0 and 1.
    vtkPolyData* line = tube.GetLine();
    ASSERT_EQ(line->GetNumberOfPoints(), 2);
    ASSERT_EQ(line->GetNumberOfLines(), 1);
    vtkNew<vtkIdList> ids;
    line->GetLines()->GetCellAtId(0, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 2);
    EXPECT_EQ(ids->GetId(0), 0);
    EXPECT_EQ(ids->GetId(1), 1);

    vtkPolyData* surface = tube.GetTubeFilter()->GetOutput();
    ASSERT_GT(surface->GetNumberOfPoints(), 0);
    const Vec axis = Sub(s.second, s.first);
    const double length = std::sqrt(Dot(axis, axis));
    const Vec unit{axis[0] / length, axis[1] / length, axis[2] / length};
    double nearest = length;
    double farthest = 0;
    for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) {
      double p[3];
      surface->GetPoint(i, p);
      const Vec d = Sub({p[0], p[1], p[2]}, s.first);
      const double along = Dot(d, unit);
      const Vec across{d[0] - along * unit[0], d[1] - along * unit[1], d[2] - along * unit[2]};
      EXPECT_NEAR(std::sqrt(Dot(across, across)), s.radius, 1e-5 * (1 + s.radius)) << i;
      nearest = std::min(nearest, along);
      farthest = std::max(farthest, along);
    }
    EXPECT_NEAR(nearest, 0, 1e-6);
    EXPECT_NEAR(farthest, length, 1e-6);

    // The wall: one strip along each of the 50 sides; the caps: a strip over the 50 corners of
    // each end.
    vtkCellArray* strips = surface->GetStrips();
    int walls = 0;
    int caps = 0;
    for (vtkIdType c = 0; c < strips->GetNumberOfCells(); ++c) {
      strips->GetCellAtId(c, ids);
      walls += ids->GetNumberOfIds() == 4 ? 1 : 0;
      caps += ids->GetNumberOfIds() == 50 ? 1 : 0;
    }
    EXPECT_EQ(strips->GetNumberOfCells(), 52);
    EXPECT_EQ(walls, 50);
    EXPECT_EQ(caps, 2);
  }
}

TEST(TubeActor, ActorShowsTheTubeWithTheMaterialAsVtkKeepsIt) {
  vtkNew<vtkRenderer> renderer;
  const double a[3] = {0, 0, 0};
  const double b[3] = {0, 0, 4};
  const TTubeActor tube(renderer, a, b, 0.1, 0.6, 0.9, 0.5, 0.3, 0.7, 1.5, 200, 1.5);
  vtkProperty* property = tube.GetActor()->GetProperty();
  double colour[3];
  property->GetColor(colour);
  EXPECT_DOUBLE_EQ(colour[0], 0.1);
  EXPECT_DOUBLE_EQ(colour[1], 0.6);
  EXPECT_DOUBLE_EQ(colour[2], 0.9);
  EXPECT_DOUBLE_EQ(property->GetAmbient(), 0.3);
  EXPECT_DOUBLE_EQ(property->GetDiffuse(), 0.7);
  EXPECT_DOUBLE_EQ(property->GetSpecular(), 1.0);         // clamped to 0..1
  EXPECT_DOUBLE_EQ(property->GetSpecularPower(), 128.0);  // clamped to 0..128
  EXPECT_DOUBLE_EQ(property->GetOpacity(), 1.0);          // clamped to 0..1
  // The mapper draws the tube filter's surface.
  auto* mapper = vtkPolyDataMapper::SafeDownCast(tube.GetActor()->GetMapper());
  ASSERT_NE(mapper, nullptr);
  mapper->Update();
  EXPECT_EQ(mapper->GetInput(), tube.GetTubeFilter()->GetOutput());
}

TEST(TubeActor, DestroyingTheTubeTakesOnlyItsActorOutOfTheRenderer) {
  vtkNew<vtkRenderer> renderer;
  const double a[3] = {0, 0, 0};
  const double b[3] = {1, 1, 1};
  auto kept = std::make_unique<TTubeActor>(renderer, a, b, 1, 1, 1, 0.1, 0, 1, 0, 1, 1);
  auto removed = std::make_unique<TTubeActor>(renderer, b, a, 1, 1, 1, 0.1, 0, 1, 0, 1, 1);
  ASSERT_EQ(renderer->GetActors()->GetNumberOfItems(), 2);
  EXPECT_TRUE(renderer->HasViewProp(removed->GetActor()));
  removed.reset();
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 1);
  EXPECT_TRUE(renderer->HasViewProp(kept->GetActor()));
  // Taken out by hand first: the destructor's removal is harmless.
  renderer->RemoveActor(kept->GetActor());
  kept.reset();
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0);
}

}  // namespace
