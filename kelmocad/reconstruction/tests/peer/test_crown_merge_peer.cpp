// A crown merged onto a bottom finished with its cement gap (the created object joins the
// bottom mesh and its border band), judged by admesh (one closed, consistently oriented part)
// and by CGAL's is_closed; the cut-protection solid around that bottom, judged the same way and
// by VTK's distances; the minimal-thickness union judged by vtkDistancePolyDataFilter.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../ShrinkOpsFixture.h"
#include "FinishedBottomFixture.h"
#include "MeshChecks.h"
#include "xCrownBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkDistancePolyDataFilter.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

void ExpectClosedSolid(vtkPolyData* mesh) {
  const vltest::AdmeshReport report = vltest::RunAdmesh(mesh);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(mesh)));
}

// Signed distances (negative inside) of every stride-th point of `from` to the surface of `to`.
std::vector<double> SignedDistances(vtkPolyData* from, vtkPolyData* to, vtkIdType stride = 1) {
  vtkNew<vtkPoints> points;
  for (vtkIdType i = 0; i < from->GetNumberOfPoints(); i += stride) points->InsertNextPoint(from->GetPoint(i));
  vtkNew<vtkCellArray> vertices;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) vertices->InsertNextCell(1, &i);
  vtkNew<vtkPolyData> sample;
  sample->SetPoints(points);
  sample->SetVerts(vertices);
  vtkNew<vtkDistancePolyDataFilter> distance;
  distance->SetInputData(0, sample);
  distance->SetInputData(1, to);
  distance->SignedDistanceOn();
  distance->ComputeSecondDistanceOff();
  distance->Update();
  vtkDataArray* values = distance->GetOutput()->GetPointData()->GetArray("Distance");
  std::vector<double> out;
  for (vtkIdType i = 0; values && i < values->GetNumberOfTuples(); ++i) out.push_back(values->GetTuple1(i));
  return out;
}

// mesh and a copy of it moved by dy: closed, and crossing itself where the two overlap.
vtkSmartPointer<vtkPolyData> WithShiftedCopy(vtkPolyData* mesh, double dy) {
  auto doubled = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->DeepCopy(mesh->GetPoints());
  vtkNew<vtkCellArray> polys;
  polys->DeepCopy(mesh->GetPolys());
  const vtkIdType n = points->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    points->InsertNextPoint(p[0], p[1] + dy, p[2]);
  }
  const vtkIdType cells = polys->GetNumberOfCells();
  vtkNew<vtkIdList> corners;
  for (vtkIdType cell = 0; cell < cells; ++cell) {
    polys->GetCellAtId(cell, corners);
    for (vtkIdType k = 0; k < corners->GetNumberOfIds(); ++k) corners->SetId(k, corners->GetId(k) + n);
    polys->InsertNextCell(corners);
  }
  doubled->SetPoints(points);
  doubled->SetPolys(polys);
  return doubled;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  return mass->GetVolume();
}

}  // namespace

TEST(CrownMergePeer, TheMergedCrownIsOpenAtItsMarginUntilTheBottomIsMergedOn) {
  FinishedBottomFixture f;
  xCrownBottom* bottom = f.bottom.get();
  ASSERT_TRUE(bottom->IsBuilt());
  // The created object's seam between the bottom and its band is closed too.
  EXPECT_EQ(vltest::BoundaryLoops(bottom->GetMarginBorderMesh())->GetNumberOfCells(), 2);
  ASSERT_TRUE(f.created);
  EXPECT_EQ(vltest::BoundaryLoops(f.created->GetMesh())->GetNumberOfCells(), 1);
  ASSERT_TRUE(bottom->BuildCrownMerge(0.8f, 0.05f, false));
  std::shared_ptr<xMeshLabel> merged = bottom->BuildMergedCrown();
  ASSERT_TRUE(merged);
  // One rim, the margin's, every point of it protected while the crown is modelled.
  EXPECT_EQ(vltest::BoundaryLoops(merged->GetMesh())->GetNumberOfCells(), 1);
  const std::vector<std::uint8_t>& mask = merged->GetProtectionMask();
  vtkNew<vtkPolyData> rim;
  rim->DeepCopy(vltest::BoundaryLoops(merged->GetMesh()));
  ASSERT_GT(rim->GetNumberOfPoints(), 10);
  EXPECT_GE(std::count(mask.begin(), mask.end(), 1), rim->GetNumberOfPoints());

  // Leaving the modelation merges the bottom on: then the crown is one closed solid.
  f.runtime.document->GetObjects().push_back(merged);
  bottom->SetMergedId(merged->GetId());
  ASSERT_TRUE(bottom->Merge(false, false, false));
  vtkNew<vtkPolyData> closed;
  merged->GetWorldMesh(closed);
  ExpectClosedSolid(closed);
}

TEST(CrownMergePeer, MergeClosesAnOpenDesignedCrownOnItsBottom) {
  // The designed crown as the merge finds it: the crown part above the margin, open at its rim.
  for (const bool removeBoundary : {false, true}) {
    SCOPED_TRACE(removeBoundary);
    FinishedBottomFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_TRUE(f.bottom->BuildCrownMerge(0.8f, 0.05f, false));
    auto merged = std::make_shared<xMeshLabel>("11", 5, f.crown->GetId() + 1, f.bottom->CrownMergeMesh.Get(), false);
    f.runtime.document->GetObjects().push_back(merged);
    f.bottom->SetMergedId(merged->GetId());
    ASSERT_GT(vltest::OpenEdgeCount(merged->GetMesh()), 0);
    ASSERT_TRUE(f.bottom->Merge(false, false, removeBoundary));
    vtkNew<vtkPolyData> joined;
    merged->GetWorldMesh(joined);
    ExpectClosedSolid(joined);
    EXPECT_GT(std::count(merged->GetProtectionMask().begin(), merged->GetProtectionMask().end(), 1), 100)
        << "the bottom's points are protected";
  }
}

TEST(CrownMergePeer, CutProtectionIsAClosedShellStitchingOffsetOffTheBottom) {
  FinishedBottomFixture f;
  ASSERT_TRUE(f.created);
  f.bottom->StitchingOffset = 0.25f;
  vtkNew<vtkPolyData> protection;
  f.bottom->BuildOffsetCutProtection(protection, false);
  ASSERT_GT(protection->GetNumberOfPolys(), 0);
  ExpectClosedSolid(protection);
  vtkNew<vtkPolyData> surface;
  f.bottom->BuildSurface(surface);
  // Every point of the bottom lies inside the shell, a stitching offset from its surface (within a
  // voxel of 0.08 mm).
  std::vector<double> distances = SignedDistances(surface, protection, 7);
  ASSERT_FALSE(distances.empty());
  std::sort(distances.begin(), distances.end());
  EXPECT_LT(distances.back(), 0.0) << "inside";
  const double median = distances[distances.size() / 2];
  EXPECT_NEAR(-median, 0.25, 0.08);
  EXPECT_NEAR(-distances.front(), 0.25, 0.1);

  // Without a created object nothing is made.
  f.bottom->CreatedId = -1;
  vtkNew<vtkPolyData> none;
  f.bottom->BuildOffsetCutProtection(none, false);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);
}

TEST(CrownMergePeer, CutProtectionIsClosedWhereverTheBottomLiesOnTheVoxelGrid) {
  // Bottoms 14 and 16 of this arch are the same stump under the same open dome, 20 mm apart, so
  // their volumes' grids meet the bottom at different fractions of a voxel.
  shrinkfixture::Fixture f;
  for (const auto& [tooth, bottom] : f.record.CrownBottoms) {
    SCOPED_TRACE(tooth);
    vtkNew<vtkPolyData> protection;
    bottom->BuildOffsetCutProtection(protection, false);
    ASSERT_GT(protection->GetNumberOfPolys(), 0);
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(protection), 0) << "open or non-manifold edges";
    ExpectClosedSolid(protection);
    EXPECT_GT(Volume(protection), 0.0);
  }
}

TEST(CrownMergePeer, MinimalThicknessIsAddedOnlyAsOnePiece) {
  FinishedBottomFixture f;
  vtkNew<vtkPolyData> crown;
  crown->DeepCopy(SphereMesh(4.0, 32));
  EXPECT_FALSE(f.bottom->AddMinimalThickness(crown, false)) << "no minimal-thickness body";

  // A body poking out of the crown at both ends: afterwards every point of it lies inside.
  auto body = std::make_shared<xMeshLabel>("11", 4, 50, BoxMesh(2, 2, 10), false);
  f.runtime.document->GetObjects().push_back(body);
  f.bottom->MinimalThicknessId = body->GetId();
  vtkNew<vtkPolyData> bodyWorld;
  body->GetWorldMesh(bodyWorld);
  std::vector<double> before = SignedDistances(bodyWorld, crown);
  ASSERT_FALSE(before.empty());
  EXPECT_GT(*std::max_element(before.begin(), before.end()), 0.5) << "the body reaches out of the crown";
  const double volume = Volume(crown);
  ASSERT_TRUE(f.bottom->AddMinimalThickness(crown, false));
  ExpectClosedSolid(crown);
  std::vector<double> after = SignedDistances(bodyWorld, crown);
  ASSERT_FALSE(after.empty());
  EXPECT_LT(*std::max_element(after.begin(), after.end()), 1e-3);
  EXPECT_GT(Volume(crown), volume + 1.0);

  // A body apart from the crown would make two pieces: the crown stays as it was.
  vtkNew<vtkTransform> away;
  away->Translate(20, 0, 0);
  body->SetTransform(away->GetMatrix());
  vtkNew<vtkPolyData> sphere;
  sphere->DeepCopy(SphereMesh(4.0, 32));
  const vtkIdType cells = sphere->GetNumberOfPolys();
  EXPECT_FALSE(f.bottom->AddMinimalThickness(sphere, false));
  EXPECT_EQ(sphere->GetNumberOfPolys(), cells);
}

TEST(CrownMergePeer, AnticipatedMinimalThicknessJoinsTheClosedMergedCrown) {
  FinishedBottomFixture f;
  ASSERT_TRUE(f.created);
  ASSERT_TRUE(f.bottom->BuildCrownMerge(0.8f, 0.05f, false));
  std::shared_ptr<xMeshLabel> merged = f.bottom->BuildMergedCrown();
  ASSERT_TRUE(merged);
  f.runtime.document->GetObjects().push_back(merged);
  f.bottom->SetMergedId(merged->GetId());
  // Without a minimal-thickness body the open crown is still closed on its bottom; a closed crown
  // then has nothing to grow by.
  ASSERT_TRUE(f.bottom->Merge(true, false, false));
  EXPECT_FALSE(f.bottom->Merge(true, false, false)) << "no minimal-thickness body";

  // A post through the crown's top: the merged crown grows by what stands out of it.
  vtkNew<vtkTransform> up;
  up->Translate(0, 0, 6);
  auto body = std::make_shared<xMeshLabel>("11", 4, merged->GetId() + 1, BoxMesh(1.5, 1.5, 4), false);
  body->SetTransform(up->GetMatrix());
  f.runtime.document->GetObjects().push_back(body);
  f.bottom->MinimalThicknessId = body->GetId();
  vtkNew<vtkPolyData> before;
  merged->GetWorldMesh(before);
  ASSERT_TRUE(f.bottom->Merge(true, false, false));
  vtkNew<vtkPolyData> after;
  merged->GetWorldMesh(after);
  ExpectClosedSolid(after);
  EXPECT_GT(Volume(after), Volume(before) + 1.5 * 1.5 * 1.0);
  vtkNew<vtkPolyData> bodyWorld;
  body->GetWorldMesh(bodyWorld);
  const std::vector<double> distances = SignedDistances(bodyWorld, after);
  ASSERT_FALSE(distances.empty());
  EXPECT_LT(*std::max_element(distances.begin(), distances.end()), 1e-3) << "the body lies inside";
}

namespace {

// The fixture's crown, whose dome lies less than 0.8 mm over the stump's top edge, merged; the
// minimal-thickness shell of 0.8 mm over its bottom, built as the bottoms step builds it.
struct ThinCrown {
  FinishedBottomFixture f;
  std::shared_ptr<xMeshLabel> merged, thickness;

  ThinCrown() {
    if (!f.created || !f.bottom->BuildCrownMerge(0.8f, 0.05f, false)) return;
    merged = f.bottom->BuildMergedCrown();
    thickness = f.bottom->CreateMinimalThicknessLabel(0.8f);
    if (!merged || !thickness) return;
    f.runtime.document->GetObjects().push_back(merged);
    f.bottom->SetMergedId(merged->GetId());
  }
  void AddThickness() {
    f.runtime.document->GetObjects().push_back(thickness);
    f.bottom->MinimalThicknessId = thickness->GetId();
  }
};

// The shell's points over the stump, half a millimetre or more inside the margin: where the layer
// must be whole (towards the margin it thins out onto the bottom).
vtkSmartPointer<vtkPolyData> OverTheStump(vtkPolyData* shell) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    const double* p = shell->GetPoint(i);
    if (std::hypot(p[0], p[1]) < stumpfixture::kMarginRadius - 0.5) points->InsertNextPoint(p);
  }
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->SetPoints(points);
  return out;
}

// The anticipated crown is closed, holds the shell, grew out of the crown it was, and keeps the
// bottom it sits on.
void ExpectThicknessAdded(vtkPolyData* result, vtkPolyData* crown, vtkPolyData* layer, vtkPolyData* bottom) {
  ExpectClosedSolid(result);
  vtkSmartPointer<vtkPolyData> shell = OverTheStump(layer);
  ASSERT_GT(shell->GetNumberOfPoints(), 1000);
  const std::vector<double> before = SignedDistances(shell, crown, 3);
  ASSERT_FALSE(before.empty());
  EXPECT_GT(*std::max_element(before.begin(), before.end()), 0.2) << "the crown was thinner than the shell";
  const std::vector<double> after = SignedDistances(shell, result, 3);
  ASSERT_FALSE(after.empty());
  // The union takes the shell halved: within its decimation error.
  EXPECT_LT(*std::max_element(after.begin(), after.end()), 0.03) << "the shell lies inside";
  EXPECT_GT(Volume(result), Volume(crown) + 0.5);
  for (double d : SignedDistances(bottom, result, 5)) {
    ASSERT_LT(std::fabs(d), 1e-3) << "the fit surface stays where it was";
  }
}

}  // namespace

TEST(CrownMergePeer, TheOpenMinimalThicknessShellIsUnitedAsTheLayerOverTheBottom) {
  ThinCrown c;
  ASSERT_TRUE(c.merged && c.thickness);
  ASSERT_GT(vltest::OpenEdgeCount(c.thickness->GetMesh()), 0) << "the shell is open at the margin";
  ASSERT_TRUE(c.f.bottom->Merge(false, false, false));
  vtkNew<vtkPolyData> crown, shell, bottom;
  c.merged->GetWorldMesh(crown);
  c.thickness->GetWorldMesh(shell);
  c.f.bottom->BuildSurface(bottom);
  c.AddThickness();

  vltest::MessageRecorder messages;
  vtkNew<vtkPolyData> result;
  result->DeepCopy(crown);
  ASSERT_TRUE(c.f.bottom->AddMinimalThickness(result, false));
  EXPECT_TRUE(messages.Messages().empty());
  ExpectThicknessAdded(result, crown, shell, bottom);
}

TEST(CrownMergePeer, MergeAnticipatingTheMinimalThicknessClosesTheCrownAndThenAddsIt) {
  // The designed crown as the merge finds it, open at its rim; the same crown merged without the
  // thickness is what it must grow out of.
  ThinCrown plain;
  ASSERT_TRUE(plain.merged && plain.thickness);
  ASSERT_TRUE(plain.f.bottom->Merge(false, false, false));
  vtkNew<vtkPolyData> crown, shell, bottom;
  plain.merged->GetWorldMesh(crown);
  plain.thickness->GetWorldMesh(shell);
  plain.f.bottom->BuildSurface(bottom);

  ThinCrown c;
  ASSERT_TRUE(c.merged && c.thickness);
  c.AddThickness();
  ASSERT_GT(vltest::OpenEdgeCount(c.merged->GetMesh()), 0);
  vltest::MessageRecorder messages;
  ASSERT_TRUE(c.f.bottom->Merge(true, false, false));
  EXPECT_TRUE(messages.Messages().empty());
  vtkNew<vtkPolyData> result;
  c.merged->GetWorldMesh(result);
  ExpectThicknessAdded(result, crown, shell, bottom);
}

TEST(CrownMergePeer, AMinimalThicknessThatCannotBeAddedIsToldAndLeavesTheCrown) {
  ThinCrown c;
  ASSERT_TRUE(c.merged && c.thickness);
  ASSERT_TRUE(c.f.bottom->Merge(false, false, false));
  c.thickness->SetName(QStringLiteral("11"));
  c.AddThickness();
  vtkNew<vtkPolyData> crown;
  c.merged->GetWorldMesh(crown);
  {
    // A crown the union refuses (here one that overlaps itself): the boolean's text names the
    // crown as the user knows it, never "the first mesh".
    vltest::MessageRecorder told;
    vtkSmartPointer<vtkPolyData> crossing = WithShiftedCopy(crown, 0.5);
    EXPECT_FALSE(c.f.bottom->AddMinimalThickness(crossing, false));
    ASSERT_EQ(told.Messages().size(), 1u);
    const std::string text = told.Messages()[0].text.toStdString();
    EXPECT_EQ(text.rfind("The minimal thickness of tooth 11 could not be added; the design was left without it.\n"
                         "The design of tooth 11 ",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("mesh"), std::string::npos) << text;
  }
  // Without its bottom the open shell bounds no layer.
  c.f.bottom->CreatedId = -1;
  vltest::MessageRecorder messages;
  vtkNew<vtkPolyData> result;
  result->DeepCopy(crown);
  EXPECT_FALSE(c.f.bottom->AddMinimalThickness(result, false));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, QStringLiteral("Minimal thickness"));
  // Told per tooth: each failing tooth gets a box of its own, which says which one it is about.
  EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("The minimal thickness of tooth 11 could not be added")))
      << messages.Messages()[0].text.toStdString();
  EXPECT_EQ(result->GetNumberOfPolys(), crown->GetNumberOfPolys());
  // The same crown and body again (a step left and entered anew builds them as they were): not
  // told twice.  A changed crown, or a moved body: told again.
  EXPECT_FALSE(c.f.bottom->AddMinimalThickness(result, false));
  EXPECT_EQ(messages.Messages().size(), 1u);
  vtkNew<vtkPolyData> moved;
  moved->DeepCopy(crown);
  double p[3];
  moved->GetPoint(0, p);
  moved->GetPoints()->SetPoint(0, p[0] + 0.01, p[1], p[2]);
  EXPECT_FALSE(c.f.bottom->AddMinimalThickness(moved, false));
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_FALSE(c.f.bottom->AddMinimalThickness(moved, false));
  vtkNew<vtkTransform> shift;
  shift->Translate(0.01, 0, 0);
  c.thickness->SetTransform(shift->GetMatrix());
  EXPECT_FALSE(c.f.bottom->AddMinimalThickness(moved, false));
  EXPECT_EQ(messages.Messages().size(), 3u);
  // From a job the failure goes to the caller instead, who tells it once the job is done.
  messages.Clear();
  std::string failure;
  EXPECT_FALSE(c.f.bottom->AddMinimalThickness(result, false, false, &failure));
  EXPECT_FALSE(failure.empty());
  EXPECT_TRUE(messages.Messages().empty());
}
