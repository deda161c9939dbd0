// 2D sections of placed meshes: the cut with a slice plane, its cache, cuts on worker threads,
// and drawing / filling the section into a 2D view.

#include "../../tests/ViewTestVolume.h"
#include "SectionTestSupport.h"
#include "TCurveVTK.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TBitmap.h"
#include "TWidget2D.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPoints.h>

#include <array>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using vltest::ViewVolume;

constexpr double kCos = 0.99969881869620425;  // cos(pi / 128): edge midpoints of the 128-gon

// A generic cylinder of the radius and length with its platform at the position and its axis
// along the direction.
std::unique_ptr<TImplantVTK> PlacedCylinder(double radius, double length, const double position[3],
                                            const double direction[3]) {
  auto object = meshtest::Cylinder(2 * radius, length);
  object->SetPosition(position);
  double secondary[3], helper[3] = {0, 0, 1};
  if (std::fabs(direction[2]) > 0.9) helper[0] = 1, helper[2] = 0;
  vtkMath::Cross(direction, helper, secondary);
  object->AlignAxis(direction, secondary);
  return object;
}

// Every point of the cut, in order, per polyline.
std::vector<std::vector<std::array<double, 3>>> Polylines(vtkPolyData* cut) {
  std::vector<std::vector<std::array<double, 3>>> result;
  if (!cut) return result;
  vtkNew<vtkIdList> ids;
  vtkCellArray* lines = cut->GetLines();
  lines->InitTraversal();
  while (lines->GetNextCell(ids)) {
    result.emplace_back();
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
      std::array<double, 3> p;
      cut->GetPoint(ids->GetId(i), p.data());
      result.back().push_back(p);
    }
  }
  return result;
}

}  // namespace

TEST(TPolyObjectVTKSection, AxialCutOfAPlacedCylinderIsACircle) {
  const double radius = 3, length = 10;
  const double position[3] = {10, 20, 30}, direction[3] = {1, 0, 0};
  auto cylinder = PlacedCylinder(radius, length, position, direction);
  // Mid-length plane across the axis (the cylinder runs from x = 0 to x = 10).
  const double origin[3] = {5, 0, 0}, normal[3] = {1, 0, 0};
  cylinder->ComputeSliceCut(origin, normal);
  vtkPolyData* cut = cylinder->GetSliceCut();
  ASSERT_NE(cut, nullptr);
  const auto loops = Polylines(cut);
  ASSERT_EQ(loops.size(), 1u);
  const auto& loop = loops[0];
  EXPECT_EQ(loop.front(), loop.back());  // closed
  EXPECT_EQ(loop.size(), 2 * 128 + 1u);  // each side quad is two triangles
  for (const auto& p : loop) {
    EXPECT_NEAR(p[0], 5, 1e-9);
    const double r = std::hypot(p[1] - 20, p[2] - 30);
    EXPECT_GE(r, radius * kCos - 1e-9);
    EXPECT_LE(r, radius + 1e-9);
  }
  // The independent pipeline finds the same points.
  vtkSmartPointer<vtkPolyData> reference = meshtest::ReferenceCut(cylinder.get(), origin, normal);
  ASSERT_EQ(reference->GetNumberOfPoints(), cut->GetNumberOfPoints());
  double b1[6], b2[6];
  cut->GetBounds(b1);
  reference->GetBounds(b2);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b1[i], b2[i], 1e-9);

  // A plane beyond the apex misses: no cut.
  const double beyond[3] = {-1, 0, 0};
  cylinder->ComputeSliceCut(beyond, normal);
  EXPECT_EQ(cylinder->GetSliceCut(), nullptr);
  // A tilted plane through the axis: two lines along the wall (an open section).
  const double along[3] = {5, 20, 30}, sideways[3] = {0, 0, 1};
  cylinder->ComputeSliceCut(along, sideways);
  ASSERT_NE(cylinder->GetSliceCut(), nullptr);
  double bounds[6];
  cylinder->GetSliceCut()->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], 0, 1e-9);
  EXPECT_NEAR(bounds[1], 10, 1e-9);
  EXPECT_NEAR(bounds[2], 20 - radius, 1e-9);
  EXPECT_NEAR(bounds[3], 20 + radius, 1e-9);
}

TEST(TPolyObjectVTKSection, CacheIsSharedWithinAPlaneAndDroppedWhenTheObjectMoves) {
  const double position[3] = {0, 0, 10}, up[3] = {0, 0, 1};
  auto cylinder = PlacedCylinder(2, 10, position, up);
  const double normal[3] = {0, 0, 1};
  const double o1[3] = {0, 0, 5}, o2[3] = {7, -3, 5};  // same plane z = 5
  cylinder->ComputeSliceCut(o1, normal);
  vtkPolyData* first = cylinder->GetSliceCut();
  ASSERT_NE(first, nullptr);
  cylinder->ComputeSliceCut(o2, normal);
  EXPECT_EQ(cylinder->GetSliceCut(), first);
  // An unnormalised normal names the same plane.
  const double longNormal[3] = {0, 0, 4};
  cylinder->ComputeSliceCut(o1, longNormal);
  EXPECT_EQ(cylinder->GetSliceCut(), first);

  // Moved sideways: a new cut around the new place.
  const double moved[3] = {5, 0, 10};
  cylinder->SetPosition(moved);
  EXPECT_EQ(cylinder->GetSliceCut(), nullptr);
  cylinder->ComputeSliceCut(o1, normal);
  ASSERT_NE(cylinder->GetSliceCut(), nullptr);
  double bounds[6];
  cylinder->GetSliceCut()->GetBounds(bounds);
  EXPECT_NEAR((bounds[0] + bounds[1]) / 2, 5, 1e-9);

  // Moved directly through the actor: PrepareSliceCut (or any GUI-thread cut) notices.
  cylinder->GetActor()->SetPosition(-5, 0, 10);
  cylinder->PrepareSliceCut();
  cylinder->ComputeSliceCut(o1, normal);
  cylinder->GetSliceCut()->GetBounds(bounds);
  EXPECT_NEAR((bounds[0] + bounds[1]) / 2, -5, 1e-9);

  // A new mesh: a new cut; DropSliceCache forgets the last one.
  cylinder->SetPolyData(meshtest::Cylinder(8, 10)->GetPolyData());
  cylinder->ComputeSliceCut(o1, normal);
  cylinder->GetSliceCut()->GetBounds(bounds);
  EXPECT_NEAR(bounds[1] - bounds[0], 8, 1e-9);
  cylinder->DropSliceCache();
  EXPECT_EQ(cylinder->GetSliceCut(), nullptr);
}

TEST(TPolyObjectVTKSection, DroppingTheCacheAsksForARender) {
  int renders = 0;
  auto previous = TPolyObjectVTK::SetRenderRequestHandler([&renders] { ++renders; });
  auto cylinder = meshtest::Cylinder(2, 10);
  renders = 0;
  const double p[3] = {1, 2, 3};
  cylinder->SetPosition(p);
  EXPECT_EQ(renders, 1);
  cylinder->ResetCutCache();
  cylinder->InvalidateCutCache();
  EXPECT_EQ(renders, 3);
  cylinder->DropSliceCache();  // the quiet variant
  EXPECT_EQ(renders, 3);
  TPolyObjectVTK::SetRenderRequestHandler(previous);
}

// Suites whose names end in "Threads" also run under ThreadSanitizer in CI.
TEST(TPolyObjectVTKSectionThreads, WorkerThreadCutsMatchSerialCuts) {
  // Two identical sets of objects: one cut serially, the other on one thread per object.
  auto makeSet = [] {
    std::vector<std::unique_ptr<TPolyObjectVTK>> set;
    for (int i = 0; i < 6; ++i) {
      const double position[3] = {2.0 * i, 1.0 * i, 10}, direction[3] = {0.1 * i, 0.2, 1};
      set.push_back(PlacedCylinder(1 + 0.3 * i, 12, position, direction));
    }
    auto tube = std::make_unique<TCurveVTK>(nullptr);
    const double points[9] = {-5, 0, 4, 0, 2, 6, 5, 0, 8};
    tube->BuildTube(3, points, 1.5);
    set.push_back(std::move(tube));
    return set;
  };
  const double normals[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 1, 1}};
  const double origin[3] = {2, 1, 5};
  auto serial = makeSet();
  auto threaded = makeSet();
  using Result = std::vector<std::vector<std::vector<std::array<double, 3>>>>;
  std::vector<Result> expected(serial.size()), got(threaded.size());
  for (size_t i = 0; i < serial.size(); ++i)
    for (const auto& n : normals) {
      serial[i]->ComputeSliceCut(origin, n);
      expected[i].push_back(Polylines(serial[i]->GetSliceCut()));
    }
  // Handed to the workers as the item collection does: the copies they cut are made here.
  for (auto& object : threaded) object->PrepareSliceCut();
  std::vector<std::thread> workers;
  for (size_t i = 0; i < threaded.size(); ++i)
    workers.emplace_back([&, i] {
      for (const auto& n : normals) {
        threaded[i]->ComputeSliceCut(origin, n);
        got[i].push_back(Polylines(threaded[i]->GetSliceCut()));
      }
    });
  for (std::thread& t : workers) t.join();
  for (size_t i = 0; i < serial.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(expected[i][0].empty());
    EXPECT_EQ(got[i], expected[i]);
  }
}

// An edit in place (points moved, the mesh marked modified, as the brush and the voxel tools
// do) reaches the GUI thread's cuts at once, and a worker only through the next hand-over: the
// worker keeps cutting the copy of the last one meanwhile, never the mesh being edited.
TEST(TPolyObjectVTKSectionThreads, WorkersCutTheHandedOverCopyAndTheGUISeesEditsAtOnce) {
  auto cylinder = meshtest::Cylinder(4, 10);  // radius 2, z from -10 to 0
  const double origin[3] = {0, 0, -5}, normal[3] = {0, 0, 1};
  auto workerRadius = [&] {
    double radius = -1;
    std::thread worker([&] {
      cylinder->ComputeSliceCut(origin, normal);
      vtkPolyData* cut = cylinder->GetSliceCut();
      if (!cut) return;
      double b[6];
      cut->GetBounds(b);
      radius = (b[1] - b[0]) / 2;
    });
    worker.join();
    return radius;
  };
  auto guiRadius = [&] {
    vtkPolyData* section = cylinder->GetSliceContour(origin, normal, -1, nullptr);
    if (!section) return -1.0;
    double b[6];
    section->GetBounds(b);
    return (b[1] - b[0]) / 2;
  };
  cylinder->PrepareSliceCut();
  EXPECT_NEAR(workerRadius(), 2, 0.01);
  EXPECT_NEAR(guiRadius(), 2, 0.01);

  // The mesh widened to twice its size in x and y, in place.
  vtkPolyData* mesh = cylinder->GetPolyData();
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    points->SetPoint(i, 2 * p[0], 2 * p[1], p[2]);
  }
  points->Modified();
  mesh->Modified();
  EXPECT_NEAR(guiRadius(), 4, 0.01);
  cylinder->DropSliceCache();
  EXPECT_NEAR(workerRadius(), 2, 0.01);  // the copy of the last hand-over
  cylinder->PrepareSliceCut();
  EXPECT_NEAR(workerRadius(), 4, 0.01);
}

namespace {

// Distance of an overlay pixel's centre (image coordinates) from the world point in the plane.
double PixelDistance(TWidget2D* view, int u, int v, const double centre[3]) {
  double c[2];
  view->GetPresenter()->WorldToImage(centre, c);
  return std::hypot(u - c[0], v - c[1]);
}

}  // namespace

TEST(TPolyObjectVTKSection, FillCutStampsTheSectionIntoTheOverlay) {
  ViewVolume volume;
  auto view = meshtest::PlaneView(6);
  // A hollow part: an outer and an inner cylinder around the same axis, 15 model units long.
  auto outer = meshtest::Cylinder(16, 15);
  auto inner = meshtest::Cylinder(6, 15);
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(outer->GetPolyData());
  both->AddInputData(inner->GetPolyData());
  both->Update();
  auto part = meshtest::Object(both->GetOutput(), 12, 10, 14);
  const double centre[3] = {12, 10, 6};

  view->PrepareOverlayImage();
  QImage* overlay = view->GetOverlayImage();
  ASSERT_NE(overlay, nullptr);
  const QColor colour(10, 200, 30);
  part->FillCut(view.get(), overlay, colour);
  int filled = 0;
  for (int v = 0; v < overlay->height(); ++v)
    for (int u = 0; u < overlay->width(); ++u) {
      const double d = PixelDistance(view.get(), u, v, centre);
      const bool on = overlay->pixel(u, v) == colour.rgba();
      filled += on;
      if (d < 3 - 1 || d > 8 + 1) {
        EXPECT_FALSE(on) << u << "," << v;  // the hole and outside
      } else if (d > 3 + 1 && d < 8 - 1) {
        EXPECT_TRUE(on) << u << "," << v;  // the wall
      }
    }
  EXPECT_NEAR(filled, vtkMath::Pi() * (64 - 9), 0.1 * vtkMath::Pi() * (64 - 9));

  // The frame taken on the GUI thread fills the same pixels from a worker thread.
  const QImage first = overlay->copy();
  overlay->fill(0);
  const TCutImageFrame frame = TPolyObjectVTK::GetCutImageFrame(view.get());
  ASSERT_TRUE(frame.valid);
  part->DropSliceCache();
  std::thread worker([&] { part->FillCut(frame, overlay, colour); });
  worker.join();
  EXPECT_EQ(*overlay, first);
}

TEST(TPolyObjectVTKSection, DrawCutOutlinesTheSectionOnTheView) {
  ViewVolume volume;
  auto view = meshtest::PlaneView(6);
  auto cylinder = meshtest::Cylinder(12, 15);
  const double position[3] = {12, 10, 14};
  cylinder->SetPosition(position);
  const QColor colour(255, 0, 255);
  cylinder->DrawCut(view.get(), colour, 3);
  const QImage shown = view->GetBitmap()->toImage();
  // The outline passes through the point 6 units right of the centre, not through the centre.
  const double rim[3] = {18, 10, 6}, centre[3] = {12, 10, 6};
  double s[2], c[2];
  view->WorldToScreen(rim, s);
  view->WorldToScreen(centre, c);
  EXPECT_EQ(shown.pixelColor(static_cast<int>(s[0]), static_cast<int>(s[1])), colour);
  EXPECT_NE(shown.pixelColor(static_cast<int>(c[0]), static_cast<int>(c[1])), colour);
}

TEST(TPolyObjectVTKSection, PanoramicViewsAndViewsWithoutImageGetNothing) {
  ViewVolume volume;
  auto panoramic = meshtest::PlaneView(6, CPR);
  auto cylinder = meshtest::Cylinder(12, 15);
  const double position[3] = {12, 10, 14};
  cylinder->SetPosition(position);
  const QImage before = panoramic->GetBitmap()->toImage();
  cylinder->DrawCut(panoramic.get(), QColor(255, 0, 255), 3);
  EXPECT_EQ(panoramic->GetBitmap()->toImage(), before);
  EXPECT_FALSE(TPolyObjectVTK::GetCutImageFrame(panoramic.get()).valid);
  panoramic->PrepareOverlayImage();
  cylinder->FillCut(panoramic.get(), panoramic->GetOverlayImage(), QColor(255, 0, 255));
  EXPECT_EQ(panoramic->GetOverlayImage()->pixel(12, 10), 0u);

  TWidget2D bare;
  cylinder->DrawCut(&bare, QColor(255, 0, 255), 3);
  QImage image(10, 10, QImage::Format_ARGB32);
  image.fill(0);
  cylinder->FillCut(&bare, &image, QColor(255, 0, 255));
  cylinder->FillCut(nullptr, &image, QColor(255, 0, 255));
  EXPECT_EQ(image.pixel(5, 5), 0u);
}
