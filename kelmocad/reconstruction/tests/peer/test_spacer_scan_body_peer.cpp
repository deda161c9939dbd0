// The spacer workflow's blockout model on a straight scan body: a 64-sided cylinder of radius 2
// standing on a slab, the margin line a circle of the same radius round it, so the default
// spacer's skirt lies on the cylinder's wall.  The model with the spacer fused on must be one
// closed part that admesh finds nothing to mend in and CGAL finds closed, outward and free of
// self-intersections.

#include <gtest/gtest.h>

#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../ILProvisionalJaw.h"
#include "TMeshBoolean.h"
#include "xMarginLine.h"
#include "xSpacer.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <memory>

using namespace ilprovisional_test;

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;

// Off the origin, as on a jaw scan: the float points round differently round the axis.
constexpr double kCx = 30.1, kCy = 23.4;
constexpr double kRadius = 2.0;
constexpr int kSides = 64;

// A closed cylinder of float points about (kCx, kCy), rings every half millimetre from z0 to z1.
vtkSmartPointer<vtkPolyData> ScanBody(double z0, double z1) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const int rings = int(std::lround((z1 - z0) / 0.5)) + 1;
  for (int k = 0; k < rings; ++k)
    for (int i = 0; i < kSides; ++i) {
      const double a = 2 * M_PI * i / kSides;
      points->InsertNextPoint(kCx + kRadius * std::cos(a), kCy + kRadius * std::sin(a), z0 + 0.5 * k);
    }
  const vtkIdType bottom = points->InsertNextPoint(kCx, kCy, z0), top = points->InsertNextPoint(kCx, kCy, z1);
  vtkNew<vtkCellArray> cells;
  const auto at = [](int k, int i) { return vtkIdType(k * kSides + (i % kSides)); };
  for (int k = 0; k + 1 < rings; ++k)
    for (int i = 0; i < kSides; ++i) {
      const vtkIdType lower[3] = {at(k, i), at(k, i + 1), at(k + 1, i + 1)}, upper[3] = {at(k, i), at(k + 1, i + 1), at(k + 1, i)};
      cells->InsertNextCell(3, lower);
      cells->InsertNextCell(3, upper);
    }
  for (int i = 0; i < kSides; ++i) {
    const vtkIdType down[3] = {bottom, at(0, i + 1), at(0, i)}, up[3] = {top, at(rings - 1, i), at(rings - 1, i + 1)};
    cells->InsertNextCell(3, down);
    cells->InsertNextCell(3, up);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// A 20 x 20 x 4 slab (top at z 0) with the scan body standing on it up to z 6.
vtkSmartPointer<vtkPolyData> SlabWithScanBody() {
  vtkSmartPointer<vtkPolyData> slab = Box(20, 20, 4, -2);
  for (vtkIdType i = 0; i < slab->GetNumberOfPoints(); ++i) {
    double p[3];
    slab->GetPoint(i, p);
    slab->GetPoints()->SetPoint(i, p[0] + kCx, p[1] + kCy, p[2]);
  }
  const TMeshBoolean::Result joined = TMeshBoolean::Compute(slab, ScanBody(-1, 6), TMeshBoolean::kUnion);
  EXPECT_TRUE(joined.ok) << joined.message;
  auto model = vtkSmartPointer<vtkPolyData>::New();
  if (joined.ok) model->DeepCopy(joined.mesh);
  return model;
}

// The record on that model with one lower tooth, 36, whose margin line is a circle of the scan
// body's radius round it at z 4; messages collected instead of shown.
struct ScanBodyJaw {
  BlockoutVoxelSize coarse{Jaw::kBlockoutVoxel};
  CADRuntimeFixture runtime;
  Messages messages;
  xILProvisionalReconstruction* r = nullptr;

  ScanBodyJaw() {
    vltest::App();
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
    r = record.get();
    const int model = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>("scan", 0, model, SlabWithScanBody(), false));
    r->AddObjectId(model);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    r->AddTeeth(std::move(teeth));
    xMarginLine* line = r->GetTeeth().front()->GetMarginLine(0);
    std::vector<Vec3f> ring;
    for (int i = 0; i < 125; ++i) {
      const double a = 2 * M_PI * i / 125;
      ring.push_back({float(kCx + kRadius * std::cos(a)), float(kCy + kRadius * std::sin(a)), 4.0f});
    }
    line->SetLinePoints(ring);
    line->SetMarginMeshPoints(ring);
    line->SetRadius(float(kRadius));
    runtime.document->GetReconstructions().push_back(std::move(record));
  }
  void Next(int option = 0) {
    QString message;
    ASSERT_TRUE(r->CanGoNext(message, option)) << message.toStdString();
    r->NextStep(option);
  }
};

}  // namespace

TEST(SpacerScanBodyPeer, TheDefaultSpacerOnAStraightScanBodyFusesIntoOneClosedModel) {
  ScanBodyJaw jaw;
  xILProvisionalReconstruction& r = *jaw.r;
  jaw.Next(2);
  ASSERT_EQ(r.GetWizardStep(), 8);
  const std::vector<xSpacer*> spacers = r.GetSpacers();
  ASSERT_EQ(spacers.size(), 1u);
  ASSERT_FLOAT_EQ(spacers[0]->GetParams().BottomExtRadii, float(kRadius)) << "the default: the margin circle's radius";
  jaw.Next();
  ASSERT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts.front().toStdString();
  ASSERT_EQ(r.GetWizardStep(), 4);
  ASSERT_NE(r.GetModel(), nullptr);

  vtkNew<vtkPolyData> blocked;
  r.GetModel()->GetWorldMesh(blocked);
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(blocked);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  const vltest::CgalMesh cgal = vltest::ToCgalMesh(blocked);
  ASSERT_TRUE(CGAL::is_closed(cgal));
  EXPECT_TRUE(PMP::is_outward_oriented(cgal));
  EXPECT_FALSE(PMP::does_self_intersect(cgal));
  // The spacer's cap stands on the scan body: its top, 0.3 + 3.5 above the margin, is the model's.
  double bounds[6];
  blocked->GetBounds(bounds);
  EXPECT_NEAR(bounds[5], 4.0 + 0.3 + 3.5, 1e-3);
}
