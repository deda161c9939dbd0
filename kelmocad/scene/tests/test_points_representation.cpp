// x3DPointsRepresentation: the glyph pipeline and its RGBA colours (points past the pickable count
// drawn transparent), world positions through its transform, edits with indices out of range, the
// pick rule judged against VTK's own point-to-line distance, and the "Points Modified" records
// through the undo manager.

#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "x3DPointsRepresentation.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkGlyph3DMapper.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

const std::uint8_t kNormal[3] = {255, 255, 0};
const std::uint8_t kHighlight[3] = {255, 0, 0};

vtkSmartPointer<vtkPolyData> PointSet(std::initializer_list<std::array<float, 3>> positions) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (const auto& p : positions) points->InsertNextPoint(p.data());
  auto data = vtkSmartPointer<vtkPolyData>::New();
  data->SetPoints(points);
  return data;
}

int Alpha(const x3DPointsRepresentation& r, vtkIdType i) { return r.GetColors()->GetTypedComponent(i, 3); }

std::vector<vtkIdType> Highlighted(const x3DPointsRepresentation& r) {
  std::vector<vtkIdType> out;
  for (vtkIdType i = 0; i < r.GetNumberOfPoints(); ++i)
    if (r.IsHighlighted(i)) out.push_back(i);
  return out;
}

}  // namespace

TEST(PointsRepresentation, GlyphsColouredByRgbaScalarsWithThePickableCountOpaque) {
  auto data = PointSet({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  x3DPointsRepresentation points(data, 0.5, kNormal, kHighlight, nullptr, 8);
  auto* mapper = vtkGlyph3DMapper::SafeDownCast(points.GetActor()->GetMapper());
  ASSERT_NE(mapper, nullptr) << "sphere glyphs at the points";
  EXPECT_FALSE(mapper->GetScaling());
  EXPECT_EQ(mapper->GetInput(), data.Get()) << "the caller's points themselves";
  EXPECT_FALSE(points.GetActor()->GetPickable());
  vtkUnsignedCharArray* colors = points.GetColors();
  EXPECT_EQ(data->GetPointData()->GetScalars(), colors);
  EXPECT_STREQ(colors->GetName(), "colors");
  EXPECT_EQ(colors->GetNumberOfComponents(), 4);
  EXPECT_EQ(points.GetPickableCount(), 3) << "the point count when made";

  points.HighlightPoint(1);
  points.SetPickableCount(2);
  EXPECT_EQ(Highlighted(points), std::vector<vtkIdType>{}) << "a full recolouring highlights nothing";
  EXPECT_EQ(Alpha(points, 0), 255);
  EXPECT_EQ(Alpha(points, 1), 255);
  EXPECT_EQ(Alpha(points, 2), 0) << "past the pickable count: invisible";
  vtkIdType index = -1;
  const float onThird[3] = {2, 0, 0};
  EXPECT_FALSE(points.PickPoint(onThird, &index, nullptr)) << "and not pickable";
  const float offset[3] = {0, 1, 0};
  points.MoveAllPoints(offset);
  EXPECT_EQ(data->GetPoints()->GetPoint(1)[1], 1);
  EXPECT_EQ(data->GetPoints()->GetPoint(2)[1], 0) << "only the pickable points move together";

  // Made without points: nothing is pickable; added points are drawn opaque until the next full
  // recolouring, and an insertion highlights only the inserted point.
  x3DPointsRepresentation empty(nullptr, 0.5, kNormal, kHighlight, nullptr, 8);
  EXPECT_EQ(empty.GetPickableCount(), 0);
  const float a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
  EXPECT_EQ(empty.AddPoint(a, 1), 0);
  EXPECT_EQ(empty.AddPoint(b, 0), 1);
  EXPECT_EQ(Alpha(empty, 0), 255);
  EXPECT_EQ(Highlighted(empty), std::vector<vtkIdType>{0});
  EXPECT_FALSE(empty.PickPoint(a, &index, nullptr));
  empty.InsertPoint(b, 1, true);
  EXPECT_EQ(Highlighted(empty), std::vector<vtkIdType>{1});
  EXPECT_EQ(Alpha(empty, 0), 0);
  empty.SetPickableCount(std::numeric_limits<vtkIdType>::max());
  EXPECT_EQ(Alpha(empty, 2), 255);
  EXPECT_TRUE(empty.PickPoint(a, &index, nullptr));
}

TEST(PointsRepresentation, WorldPositionsAndEditsOutOfRange) {
  vtkNew<vtkTransform> place;
  place->Translate(10, 0, 0);
  place->RotateZ(90);
  x3DPointsRepresentation points(nullptr, 0.5, kNormal, kHighlight, place, 8);
  const float a[3] = {10, 0, 0}, b[3] = {10, 2, 0};
  points.AddPoint(a, 0);
  points.AddPoint(b, 0);
  // Stored in the transform's source frame, handed back in the world.
  EXPECT_NEAR(points.GetPoints()->GetPoint(1)[0], 2.0, 1e-12);
  EXPECT_NEAR(points.GetPoints()->GetPoint(1)[1], 0.0, 1e-12);
  const float offset[3] = {0, 1, 0};
  points.MovePoint(1, offset);
  double world[3];
  points.GetWorldPoint(1, world);
  EXPECT_NEAR(world[1], 3.0, 1e-6) << "a world offset, taken in as a vector";
  EXPECT_NEAR(world[0], 10.0, 1e-6);

  int changes = 0;
  points.SetChangeCallback([&] { ++changes; });
  for (vtkIdType bad : {vtkIdType(-1), vtkIdType(2), vtkIdType(100)}) {
    points.SetPoint(bad, a);
    points.MovePoint(bad, offset);
    points.HighlightPoint(bad);
    points.RemovePoint(bad, false);
    points.RemovePoint(bad, true);
  }
  EXPECT_EQ(changes, 0) << "nothing changed";
  EXPECT_EQ(points.GetNumberOfPoints(), 2);
  EXPECT_EQ(points.GetColors()->GetNumberOfTuples(), 2);
  EXPECT_EQ(Highlighted(points), std::vector<vtkIdType>{});

  // The owner removed the point itself: only its colour goes.
  points.GetPoints()->SetNumberOfPoints(1);
  points.RemovePoint(1, true);
  EXPECT_EQ(points.GetColors()->GetNumberOfTuples(), 1);
  EXPECT_EQ(changes, 1);
}

// Random points under a turned and shifted frame: the pick is the nearest pickable point within
// one radius, in 3D or across the view direction (VTK's point-to-line distance), the previous pick
// loses its highlight and the new one gets it; out of reach nothing is highlighted.
TEST(PointsRepresentation, PickIsTheNearestPointWithinOneRadius) {
  vtkNew<vtkTransform> place;
  place->Translate(3, -2, 5);
  place->RotateWXYZ(35, 1, 2, 0.5);
  vtkNew<vtkMinimalStandardRandomSequence> random;
  random->SetSeed(7);
  auto next = [&](double lo, double hi) {
    random->Next();
    return random->GetRangeValue(lo, hi);
  };
  auto data = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> stored;
  for (int i = 0; i < 40; ++i) stored->InsertNextPoint(next(-5, 5), next(-5, 5), next(-5, 5));
  data->SetPoints(stored);
  const double radius = 0.8;
  x3DPointsRepresentation points(data, radius, kNormal, kHighlight, place, 8);
  points.SetPickableCount(30);

  int hits = 0, misses = 0;
  vtkIdType previous = -1;
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const bool withDirection = trial % 2 == 1;
    double p[3] = {next(-6, 6), next(-6, 6), next(-6, 6)}, d[3] = {next(-1, 1), next(-1, 1), next(-1, 1)};
    place->TransformPoint(p, p);  // a world point near the set
    double q[3] = {p[0] + d[0], p[1] + d[1], p[2] + d[2]};
    vtkIdType expected = -1;
    double best = radius * radius;
    for (vtkIdType i = 0; i < 30; ++i) {
      double w[3];
      points.GetWorldPoint(i, w);
      const double d2 = withDirection ? vtkLine::DistanceToLine(w, p, q) : vtkMath::Distance2BetweenPoints(w, p);
      if (d2 <= best) {
        best = d2;
        expected = i;
      }
    }
    vtkIdType index = previous;
    const bool hit = points.PickPoint(p, &index, withDirection ? d : nullptr);
    EXPECT_EQ(index, expected);
    EXPECT_EQ(hit, expected != -1);
    EXPECT_EQ(Highlighted(points), expected == -1 ? std::vector<vtkIdType>{} : std::vector<vtkIdType>{expected});
    (hit ? hits : misses)++;
    previous = index;
  }
  EXPECT_GT(hits, 40);
  EXPECT_GT(misses, 40);

  x3DPointsRepresentation none(nullptr, radius, kNormal, kHighlight, nullptr, 8);
  vtkIdType untouched = 5;
  const float origin[3] = {0, 0, 0};
  EXPECT_FALSE(none.PickPoint(origin, &untouched, nullptr));
  EXPECT_EQ(untouched, 5) << "without points the index stays";
}

// A move taken back and forth through the history: the points come back, nothing stays
// highlighted and the owner hears of it; a joined record adds no group; the records leave the
// history with the representation, and one kept under another owner then does nothing.
TEST(PointsRepresentation, PointsModifiedRecordsThroughTheUndoManager) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto data = PointSet({{0, 0, 0}, {1, 0, 0}});
  auto points = std::make_unique<x3DPointsRepresentation>(data, 0.5, kNormal, kHighlight, nullptr, 8);
  int changes = 0;
  points->SetChangeCallback([&] { ++changes; });
  const float offset[3] = {0, 0, 2};
  AddPointsModifiedUndo(points.get(), false);
  ASSERT_EQ(runtime.undo->GetGroupCount(), 1);
  EXPECT_EQ(runtime.undo->GetUndoText(), "Points Modified");
  EXPECT_EQ(runtime.undo->GetGroup(0)->GetRefresh(), xUndoStack::kRefreshRender);
  points->MovePoint(1, offset);
  AddPointsModifiedUndo(points.get(), true);  // joins the move's group
  points->MovePoint(0, offset);
  EXPECT_EQ(runtime.undo->GetGroupCount(), 1);
  points->HighlightPoint(1);
  changes = 0;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(runtime.undo->Undo());
    EXPECT_EQ(data->GetPoints()->GetPoint(0)[2], 0);
    EXPECT_EQ(data->GetPoints()->GetPoint(1)[2], 0);
    EXPECT_EQ(Highlighted(*points), std::vector<vtkIdType>{});
    ASSERT_TRUE(runtime.undo->Redo());
    EXPECT_EQ(data->GetPoints()->GetPoint(0)[2], 2);
    EXPECT_EQ(data->GetPoints()->GetPoint(1)[2], 2);
  }
  EXPECT_EQ(changes, 8) << "each of the two records tells on every undo and redo";

  // Added points come and go with their colours.
  AddPointsModifiedUndo(points.get(), false);
  points->AddPoint(offset, 0);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(points->GetNumberOfPoints(), 2);
  EXPECT_EQ(points->GetColors()->GetNumberOfTuples(), 2);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(points->GetColors()->GetNumberOfTuples(), 3);

  points.reset();
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0) << "its records went with it";

  struct Tool : xUndo {} tool;
  auto held = std::make_unique<x3DPointsRepresentation>(data, 0.5, kNormal, kHighlight, nullptr, 8);
  held->SetUndoOwner(&tool);
  AddPointsModifiedUndo(held.get(), false);
  held.reset();
  ASSERT_EQ(runtime.undo->GetGroupCount(), 1);
  EXPECT_TRUE(runtime.undo->Undo()) << "a record of a representation that is gone does nothing";
  runtime.undo->RemoveUndoOf(&tool);
}
