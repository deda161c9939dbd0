// The bar keeps its swept mesh current: every change of sections, flags or state rebuilds it at
// once, control-point edits wait for MarkModified, a copy owns its own mesh, reading a record
// links it up into the mesh of the bar that was saved, and the bar's scene object is the mesh
// merged and subdivided, named and set up as the document needs it.
#include "../../core/tests/CADRuntimeFixture.h"
#include "RecordProjectIO.h"
#include "ShrinkOpsFixture.h"
#include "TestSupport.h"
#include "xBar.h"
#include "xMeshLabel.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Both bar tests and the scene object test start from this path, 36 long in x. The points are
// written straight into the field and no section is set, so the kept mesh stays empty until a
// setter, LinkUp or MarkModified runs.
xBar<xPillar> Arch() {
  xBar<xPillar> bar;
  bar.ControlPoints = {{{0.f, 0.f, 0.f}}, {{8.f, 6.f, 0.f}}, {{18.f, 8.f, 0.5f}}, {{28.f, 6.f, 0.f}}, {{36.f, 0.f, 0.f}}};
  bar.Axis = {{0.f, 0.f, 1.f}};
  return bar;
}

// The mesh a fresh sweep of the bar gives.
bool IsFreshSweep(const xIBar& bar) {
  // GetMesh sweeps the current points and sections into the caller's object, while GetBarPolyData
  // hands out the mesh kept since the last rebuild; a stale kept mesh shows up as a difference
  // between the two.
  vtkNew<vtkPolyData> fresh;
  bar.GetMesh(fresh);
  vtkPolyData* kept = bar.GetBarPolyData();
  // The counts have to agree before the loop, which uses one index for both meshes. Cells are
  // compared by number only, not by their point ids.
  if (fresh->GetNumberOfPoints() != kept->GetNumberOfPoints() || fresh->GetNumberOfCells() != kept->GetNumberOfCells())
    return false;
  for (vtkIdType i = 0; i < fresh->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    fresh->GetPoint(i, a);
    kept->GetPoint(i, b);
    if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 1e-9) return false;
  }
  return true;
}

// vtkMassProperties works on triangles, and its volume only means something for a closed surface.
double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(BarMeshUpdates, EveryCurveChangeRebuildsTheMesh) {
  xBar<xPillar> bar = Arch();
  EXPECT_EQ(bar.GetBarPolyData()->GetNumberOfPoints(), 0) << "points alone build nothing";

  struct Change {
    const char* name;
    std::function<void(xIBar&)> apply;
  };
  // The changes run in this order on one bar, so each starts from the state the one before it
  // left.
  const std::vector<Change> changes = {
      {"a section for all", [](xIBar& b) { b.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.5f)); }},
      {"one section", [](xIBar& b) { b.SetCrossSection(2, xParametricCrossSection::MakeCircle(3.5f)); }},
      {"rounded ends", [](xIBar& b) { b.SetRoundedEnd(true); }},
      {"the S-curve", [](xIBar& b) { b.SetSmoothTransition(false); }},
      {"a swapped state", [](xIBar& b) {
         std::vector<xIBar::Point> points = {{{0.f, 0.f, 0.f}}, {{15.f, 3.f, 0.f}}, {{30.f, 0.f, 0.f}}};
         // The section list goes in empty, yet the loop still demands cells after this step: a bar
         // without sections has to sweep too.
         xIBar::SectionList sections;
         b.SwapState(points, sections);
       }},
      {"the link-up", [](xIBar& b) {
         // Moving the end point by hand rebuilds nothing, so the new shape can only come from
         // LinkUp. Without the move, the check that the mesh changed would fail.
         b.ControlPoints.back()[0] += 2.f;
         b.LinkUp();
       }},
  };
  // No mesh has -1 points, so the first change passes the comparison with its predecessor.
  vtkIdType previous = -1;
  double previousVolume = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(bar);
    // Two empty meshes would count as equal in IsFreshSweep, so emptiness is ruled out first.
    ASSERT_GT(bar.GetBarPolyData()->GetNumberOfCells(), 0);
    EXPECT_TRUE(IsFreshSweep(bar));
    const double volume = Volume(bar.GetBarPolyData());
    // A new diameter can leave the number of points as it was; the volume then shows the change.
    EXPECT_TRUE(bar.GetBarPolyData()->GetNumberOfPoints() != previous || std::abs(volume - previousVolume) > 1e-6)
        << "the mesh changed with the curve";
    previous = bar.GetBarPolyData()->GetNumberOfPoints();
    previousVolume = volume;
  }

  // Control-point edits wait for the caller's MarkModified.
  const vtkIdType before = bar.GetBarPolyData()->GetNumberOfPoints();
  bar.InsertControlPoint(1, {{8.f, 2.f, 0.f}});
  EXPECT_EQ(bar.GetBarPolyData()->GetNumberOfPoints(), before);
  // An unchanged point count alone could also come from a rebuild; the mismatch with a fresh sweep
  // proves that the kept mesh is the old one.
  EXPECT_FALSE(IsFreshSweep(bar));
  bar.MarkModified();
  EXPECT_TRUE(IsFreshSweep(bar));

  // A copy owns its own mesh: changing it leaves the original's alone.
  xBar<xPillar> copy = bar;
  EXPECT_NE(copy.GetBarPolyData(), bar.GetBarPolyData());
  // The bar has had rounded ends since the loop, so this really alters the copy; with a shared
  // mesh the original would no longer match its own sweep.
  copy.SetRoundedEnd(false);
  EXPECT_TRUE(IsFreshSweep(bar));
  EXPECT_TRUE(IsFreshSweep(copy));

  // Too short a bar leaves the mesh empty.
  bar.ControlPoints = {{{0.f, 0.f, 0.f}}, {{0.4f, 0.f, 0.f}}};
  // The mesh of the longer path is still held here, so the rebuild has to clear it, not merely
  // skip the sweep.
  bar.MarkModified();
  EXPECT_EQ(bar.GetBarPolyData()->GetNumberOfCells(), 0);
}

TEST(BarMeshUpdates, AReadBarLinksUpIntoTheSavedBarsMesh) {
  QTemporaryDir folder;
  xBar<xPillar> bar = Arch();
  bar.SetRoundedEnd(true);
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));
  const SavedRecord saved = SaveRecord(bar, folder.path());
  xBar<xPillar> read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  // The test calls neither LinkUp nor MarkModified on the read bar, so these cells come from the
  // loading itself.
  ASSERT_GT(read.GetBarPolyData()->GetNumberOfCells(), 0);
  EXPECT_EQ(read.GetBarPolyData()->GetNumberOfPoints(), bar.GetBarPolyData()->GetNumberOfPoints());
  // Equal point counts would not reveal a lost diameter; the volume does.
  EXPECT_NEAR(Volume(read.GetBarPolyData()), Volume(bar.GetBarPolyData()), 1e-6);
}

TEST(BarMeshUpdates, TheSceneObjectIsTheMergedFineMeshNamedBar) {
  vltest::App();
  {
    // This bar has a mesh and the runtime does not exist yet, so the null result can only be due
    // to the document. The empty bar below turns the case round.
    xBar<xPillar> bar = Arch();
    bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));
    EXPECT_EQ(bar.CreateBarMeshLabel(), nullptr) << "no document";
  }
  CADRuntimeFixture runtime;
  xBar<xPillar> empty;
  EXPECT_EQ(empty.CreateBarMeshLabel(), nullptr) << "no mesh";

  xBar<xPillar> bar = Arch();
  bar.Maxilla = true;
  // The axis has unit length (0.36 + 0.64 = 1), so the undercut direction compares equal whether
  // or not it is normalised on the way.
  bar.Axis = {{0.f, 0.6f, 0.8f}};
  bar.SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));
  const std::shared_ptr<xMeshLabel> first = bar.CreateBarMeshLabel();
  const std::shared_ptr<xMeshLabel> label = bar.CreateBarMeshLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), "Bar");
  EXPECT_EQ(label->GetKind(), 56);
  EXPECT_NE(label->GetId(), first->GetId()) << "each a new document id";
  EXPECT_TRUE(label->IsMaxilla());
  EXPECT_EQ(label->GetRepresentation(), kRepresentationFlat);
  float undercut[3];
  label->GetUndercutDirF(undercut);
  EXPECT_FLOAT_EQ(undercut[1], 0.6f);
  EXPECT_FLOAT_EQ(undercut[2], 0.8f);
  EXPECT_EQ(bar.BarId, -1) << "the caller stores the id";

  vtkPolyData* mesh = label->GetMesh();
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(mesh), 0) << "the rings' seams are merged";
  // Merging points and splitting triangles in their own plane keep the volume, so only a relative
  // rounding error of a millionth is allowed.
  EXPECT_NEAR(Volume(mesh), Volume(bar.GetBarPolyData()), 1e-6 * Volume(mesh));
  double longest = 0;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, n, ids);
    for (vtkIdType k = 0; k < n; ++k) {
      double a[3], b[3];
      mesh->GetPoint(ids[k], a);
      // The modulo closes the polygon: in a triangle, k = 2 pairs the last point with point 0.
      mesh->GetPoint(ids[(k + 1) % n], b);
      longest = std::max(longest, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
    }
  }
  EXPECT_LE(longest, 0.4 + 1e-6);
}
