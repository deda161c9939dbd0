// Cutting a placed label along a loop drawn in the world, resampling and snapping onto its
// surface, refining along a loop and simplifying with protected points.
#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "xCADLog.h"
#include "xMeshLabel.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkMassProperties.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

// Pieces are compared by area because cutting changes the number of points and triangles but not
// the total surface, so inside and rest must add up to the whole.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// The CAD log of a test in a folder of its own, read back as text.
struct TestLog {
  // The folder is declared before the log because the log's path is built from it. Members are
  // destroyed in reverse order, so the log goes before its folder is removed.
  QTemporaryDir dir;
  std::unique_ptr<xCADLog> log = std::make_unique<xCADLog>(dir.path().toStdString() + "/");
  // The slot holds a plain pointer that code under test logs through. The destructor clears it
  // before the members are destroyed, so it does not point at a dead log in the next test.
  TestLog() { *GetCADLogSlot() = log.get(); }
  ~TestLog() { *GetCADLogSlot() = nullptr; }
  QString Text() const {
    // The file is opened again at each call, so a text taken earlier does not include later lines.
    // A file that cannot be opened reads as empty text.
    QFile file(QString::fromStdString(log->GetPath()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

// A sphere of radius 5 about the origin, placed by a turn about x and a shift.
std::unique_ptr<xMeshLabel> PlacedSphere(vtkTransform* placement) {
  // The transform premultiplies, so a local point is shifted by 10 along z first and then turned
  // by 30 degrees about x. The centre lands at about (0, -5, 8.66), well away from the origin, so
  // mixing up local and world coordinates shows in the checks.
  auto label = std::make_unique<xMeshLabel>("crown", 2, 1, SphereMesh(5, 48), false);
  placement->RotateX(30);
  placement->Translate(0, 0, 10);
  placement->PreMultiply();
  label->SetTransform(placement->GetMatrix());
  return label;
}

// A closed ring of world points at local height z on the placed sphere (slightly off the surface).
vtkSmartPointer<vtkPoints> WorldRing(vtkTransform* placement, double z, int count, double r = 5.1) {
  auto ring = vtkSmartPointer<vtkPoints>::New();
  // The ring lies on a sphere of radius r, so its own radius shrinks with the height: r = 5.1 and
  // z = 3 give sqrt(26.01 - 9), about 4.12, against 4 on the label's sphere. The height must stay
  // below r. The first point is not repeated at the end.
  const double radius = std::sqrt(r * r - z * z);
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    const double local[3] = {radius * std::cos(a), radius * std::sin(a), z};
    double world[3];
    placement->TransformPoint(local, world);
    ring->InsertNextPoint(world);
  }
  return ring;
}

}  // namespace

// The plane z = 3 divides the sphere of radius 5 into a cap of area 2 pi 5 * 2, about 63, and a
// rest of about 251. The first call cuts without band or refinement and serves as the baseline for
// the second.
TEST(MeshLabelCuts, CutAlongAWorldLoopSplitsTheLabelIntoInsideAndRest) {
  TestLog log;
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  const double whole = Area(label->GetMesh());
  const vtkIdType before = label->GetNumberOfPoints();
  auto loop = WorldRing(placement, 3, 24);
  vtkNew<vtkPoints> used;
  vtkNew<xPolyData> inside, rest;
  double worldRef[3];
  const double localRef[3] = {0, 0, 5};
  placement->TransformPoint(localRef, worldRef);
  // The reference is the pole above the ring, handed over in world coordinates. It is an in-out
  // argument in single precision, hence the tolerance of 1e-4 when it is compared afterwards.
  float reference[3] = {float(worldRef[0]), float(worldRef[1]), float(worldRef[2])};
  label->CutInsideSplineLoop(loop, 0.5, used, inside, 0.0f, 1, reference, 2, false, rest);

  ASSERT_GT(inside->GetNumberOfCells(), 0);
  ASSERT_GT(rest->GetNumberOfCells(), 0);
  EXPECT_EQ(label->GetNumberOfPoints(), before) << "the label's own mesh stays";
  EXPECT_NEAR(Area(inside) + Area(rest), whole, 2e-3 * whole);
  // The cap starts at z = 3, so 2.5 leaves a margin for flat triangles, while the other piece
  // reaches down to -5 and would fail at once.
  for (vtkIdType i = 0; i < inside->GetNumberOfPoints(); ++i)
    ASSERT_GT(inside->GetPoint(i)[2], 2.5) << "kind 1: the cap nearest to the reference, in local coordinates";
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(reference[k], worldRef[k], 1e-4) << "mapped in and back";
  // The loop out is the rim of the inside piece: every point lies at the cut height.
  ASSERT_GT(used->GetNumberOfPoints(), 10);
  for (vtkIdType i = 0; i < used->GetNumberOfPoints(); ++i) EXPECT_NEAR(used->GetPoint(i)[2], 3.0, 0.2);
  // Taken before the second cut, so the point count looked for belongs to the first inside piece.
  const QString text = log.Text();
  EXPECT_TRUE(text.contains("xMeshLabel::CutInsideSplineLoop::crown -> ")) << text.toStdString();
  EXPECT_TRUE(text.contains("pCutMesh: " + QString::number(inside->GetNumberOfPoints())));

  // With refinement the crossed triangles are split first; with a width the band of the rest
  // along the rim joins the inside piece (the rest keeps it too).
  vtkNew<xPolyData> fine, fineRest;
  // A band 0.5 wide along a rim about 25 long adds roughly 12 to the inside area, so the threshold
  // of 0.5 is passed clearly. As the rest keeps the band as well, the two areas no longer add up
  // to the whole.
  label->CutInsideSplineLoop(loop, 0.5, used, fine, 0.5f, 1, reference, 2, true, fineRest);
  EXPECT_GT(fine->GetNumberOfCells() + fineRest->GetNumberOfCells(), inside->GetNumberOfCells() + rest->GetNumberOfCells());
  EXPECT_GT(Area(fine), Area(inside) + 0.5) << "the band of 0.5 joined the inside piece";
  EXPECT_NEAR(Area(fineRest), Area(rest), 5e-3 * whole) << "the rest keeps its band";
  EXPECT_TRUE(log.Text().contains("Remesh\n"));
}

// Each rejected call must return before it touches its output or the log. The spacing of 1000 is
// far beyond the ring's length of about 25.8.
TEST(MeshLabelCuts, LoopsThatCannotCutWriteNothing) {
  TestLog log;
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  auto ring = WorldRing(placement, 3, 24);
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(ring->GetPoint(0));
  two->InsertNextPoint(ring->GetPoint(5));
  const struct {
    const char* what;
    vtkPoints* loop;
    double spacing;
  } cases[] = {{"two points", two, 0.5}, {"no spacing", ring, 0.0}, {"NaN spacing", ring, std::nan("")},
               {"spacing past the length", ring, 1000.0}};
  for (const auto& c : cases) {
    vtkNew<xPolyData> inside;
    // The output is filled beforehand, so a call that cleared it would be noticed as well as one
    // that wrote a piece.
    inside->DeepCopy(GridMesh());
    label->CutInsideSplineLoop(c.loop, c.spacing, vtkNew<vtkPoints>(), inside, 0.0f, 2, nullptr, 2, false, nullptr);
    EXPECT_EQ(inside->GetNumberOfCells(), GridMesh()->GetNumberOfCells()) << c.what;
  }
  // Checked once after the loop, which covers all the cases because they share one log.
  EXPECT_FALSE(log.Text().contains("CutInsideSplineLoop")) << "no log line";
}

TEST(MeshLabelCuts, ResampledAndSnappedPointsLieOnTheSurface) {
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  // At height 0 the ring has radius 6, so every point starts off the surface and has to be moved
  // onto it.
  auto loop = WorldRing(placement, 0, 12, 6.0);
  CellSampleMap map;
  label->ResampleLoopOnSurface(loop, 0.5, map, 2, false);
  // round(2 pi r) / 0.5 samples, r = 6 (the ring's length as a 12-gon, a little under 2 pi 6).
  const vtkIdType n = loop->GetNumberOfPoints();
  // The 12-gon is about 37.27 long, which rounds to 37, and 37 / 0.5 gives 74 samples.
  EXPECT_EQ(n, vtkIdType(std::round(12 * 2 * 6 * std::sin(M_PI / 12)) / 0.5));
  double first[3], last[3];
  loop->GetPoint(0, first);
  loop->GetPoint(n - 1, last);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(first[k], last[k], 1e-5) << "first and last sample coincide";
  size_t mapped = 0;
  // The map groups the samples under non-negative keys. The group sizes must add up to the number
  // of samples, so the coinciding first and last ones both count.
  for (const auto& entry : map) {
    EXPECT_GE(entry.first, 0);
    mapped += entry.second.size();
  }
  EXPECT_EQ(mapped, size_t(n));
  for (vtkIdType i = 0; i < n; ++i) {
    const double* p = loop->GetPoint(i);
    // The mesh is made of flat triangles that dip slightly below radius 5 between their corners,
    // which the tolerance of 0.05 allows for.
    ASSERT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 5.0, 0.05) << "local, on the sphere";
  }

  // The ring starts 2 away from the surface. Results in world coordinates are brought back through
  // the inverse transform, so both modes meet the same radius check.
  for (bool toWorld : {false, true}) {
    auto points = WorldRing(placement, 2, 10, 7.0);
    CellSampleMap snapped;
    label->SnapPointsToSurface(points, snapped, toWorld);
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double local[3];
      if (toWorld) {
        label->GetTransformInv()->TransformPoint(points->GetPoint(i), local);
      } else {
        points->GetPoint(i, local);
      }
      ASSERT_NEAR(std::sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]), 5.0, 0.05) << toWorld;
    }
  }
}

TEST(MeshLabelCuts, SubdivisionStaysAlongTheLoopAndKeepsTheRim) {
  auto label = std::make_unique<xMeshLabel>("model", 0, 1, GridMesh(8), false);
  vtkNew<xPolyData> out;
  // This gives the unrefined baseline; the second call reuses the same output, which must then be
  // replaced and not added to.
  label->SubdivideAlongLoop(out, CellSampleMap(), true, 0.1f, true);
  EXPECT_EQ(out->GetNumberOfCells(), label->GetMesh()->GetNumberOfCells()) << "an empty map refines nothing";
  EXPECT_EQ(out->GetNumberOfPoints(), label->GetNumberOfPoints());

  // Two triangles at the rim (x = 0) and their neighbourhood.
  vtkNew<vtkPoints> samples;
  // The samples hover 0.5 above the flat grid in the cells between x = 0 and 1. Snapping fills the
  // map that the subdivision takes as its guide.
  samples->InsertNextPoint(0.2, 3.5, 0.5);
  samples->InsertNextPoint(0.2, 4.5, 0.5);
  CellSampleMap map;
  label->SnapPointsToSurface(samples, map, false);
  ASSERT_FALSE(map.empty());
  label->SubdivideAlongLoop(out, map, true, 0.1f, true);
  EXPECT_GT(out->GetNumberOfCells(), label->GetMesh()->GetNumberOfCells());
  double bounds[6];
  out->GetBounds(bounds);
  // Original points keep their ids, so new ones start at the old point count. The refined
  // triangles touch the column x = 0 to 1 and its neighbours, which is why new points must stay
  // within x = 2.
  for (vtkIdType i = label->GetNumberOfPoints(); i < out->GetNumberOfPoints(); ++i) {
    const double* p = out->GetPoint(i);
    EXPECT_GT(p[0], 1e-9) << "no new point on the rim x = 0";
    EXPECT_LT(p[0], 2.0 + 1e-9) << "only near the loop";
  }
}

TEST(MeshLabelCuts, SimplifyKeepsProtectedPointsFirstAndExact) {
  CADRuntimeFixture runtime;
  xMeshLabel label("model", 0, 1, SphereMesh(5, 40), false);
  vtkNew<vtkPoints> picks;
  picks->InsertNextPoint(5, 0, 0);
  picks->InsertNextPoint(0, 0, 5);
  label.ProtectPoints(picks, false);
  label.ProtectBoundary(true);  // a closed sphere: nothing more
  // Coordinates are collected in ascending point id, the order in which the simplified mesh is
  // expected to hold them at ids 0 and 1.
  std::vector<std::array<double, 3>> kept;
  for (vtkIdType i = 0; i < label.GetNumberOfPoints(); ++i)
    if (label.GetProtectionMask()[size_t(i)]) kept.push_back({label.GetMesh()->GetPoint(i)[0],
                                                             label.GetMesh()->GetPoint(i)[1],
                                                             label.GetMesh()->GetPoint(i)[2]});
  ASSERT_EQ(kept.size(), 2u);
  const vtkIdType cells = label.GetMesh()->GetNumberOfCells();
  // Compared as a difference, since building the label may already have counted rebuilds.
  const int rebuilds = label.GetRebuildCount();
  label.Simplify(0.8f, true, false);
  EXPECT_LT(label.GetMesh()->GetNumberOfCells(), cells / 2);
  EXPECT_EQ(label.GetRebuildCount(), rebuilds + 1) << "one rebuild";
  // Simplifying renumbers the points, so the mask must be rebuilt to match: one entry per
  // remaining point, with the protected ones in front.
  ASSERT_EQ(label.GetProtectionMask().size(), size_t(label.GetNumberOfPoints()));
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(label.GetProtectionMask()[i], 1);
    // Compared without a tolerance, because a protected point may not move at all.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(label.GetMesh()->GetPoint(vtkIdType(i))[k], kept[i][size_t(k)]);
  }
  EXPECT_EQ(std::count(label.GetProtectionMask().begin(), label.GetProtectionMask().end(), 1), 2);

  label.Simplify(0.5f, false, false);
  EXPECT_TRUE(label.GetProtectionMask().empty()) << "without protection the mask goes";
}
