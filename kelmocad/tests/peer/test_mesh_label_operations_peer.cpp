// The mesh edit panel's three operations, started by its buttons in a running CAD module, judged
// by independent tools: Simplify's triangle count against vtkQuadricDecimation at the same
// reduction, the isotropic remesh against CGAL's own isotropic_remeshing at the same target edge
// length (and VTK's distance to the input surface), the repair in one part per admesh (a closed
// surface stays closed; an open scan keeps its rim, vtkFeatureEdges' one loop, and loses its hole).
// Each is one undo step that gives the mesh back.  The straightening tool's boundary on a real
// mesh with holes (libcgal-demo's holes.off) is the longest loop of vtkFeatureEdges + vtkStripper.
#include "AdmeshReport.h"
#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "xArchivedMeshes.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xObject.h"
#include "TModelEditWidget.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xUndoManager.h"

// TBB, under CGAL, names a function "emit", which the test headers define as a Qt keyword.
#pragma push_macro("emit")
#undef emit
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Surface_mesh.h>
#pragma pop_macro("emit")

#include <QLabel>
#include <QWidget>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkQuadricDecimation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

// The triangle whose centre lies highest, outside the pole's fan.
vtkIdType TopmostTriangle(vtkPolyData* mesh) {
  vtkIdType best = -1;
  double bestZ = -1e300;
  vtkNew<vtkIdList> cell;
  const double* bounds = mesh->GetBounds();
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    double z = 0;
    bool atPole = false;
    for (vtkIdType k = 0; k < 3; ++k) {
      const double pz = mesh->GetPoint(cell->GetId(k))[2];
      atPole = atPole || pz > bounds[5] - 1e-9;
      z += pz / 3;
    }
    if (!atPole && z > bestZ) {
      bestZ = z;
      best = c;
    }
  }
  return best;
}

// The lengths of the mesh's boundary loops.
std::vector<double> BoundaryLoopLengths(vtkPolyData* mesh) {
  vtkSmartPointer<vtkPolyData> loops = vltest::BoundaryLoops(mesh);
  std::vector<double> lengths;
  vtkNew<vtkIdList> line;
  for (vtkIdType c = 0; c < loops->GetNumberOfLines(); ++c) {
    loops->GetLines()->GetCellAtId(c, line);
    double length = 0;
    for (vtkIdType k = 1; k < line->GetNumberOfIds(); ++k) {
      double p[3], q[3];
      loops->GetPoint(line->GetId(k - 1), p);
      loops->GetPoint(line->GetId(k), q);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
    }
    lengths.push_back(length);
  }
  return lengths;
}

// CGAL's isotropic remeshing of the same triangles at the same target, ten rounds.
vtkIdType CgalRemeshedTriangles(vtkPolyData* mesh, double target) {
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
  Mesh surface;
  std::vector<Mesh::Vertex_index> vertices;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    vertices.push_back(surface.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  }
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    surface.add_face(vertices[size_t(cell->GetId(0))], vertices[size_t(cell->GetId(1))],
                     vertices[size_t(cell->GetId(2))]);
  }
  CGAL::Polygon_mesh_processing::isotropic_remeshing(
      faces(surface), target, surface, CGAL::Polygon_mesh_processing::parameters::number_of_iterations(10));
  return vtkIdType(surface.number_of_faces());
}

// Mean length over all triangle edges (each shared edge counted once per triangle).
double MeanEdgeLength(vtkPolyData* mesh) {
  double sum = 0;
  vtkIdType count = 0;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, cell);
    for (int k = 0; k < 3; ++k) {
      double a[3], b[3];
      mesh->GetPoint(cell->GetId(k), a);
      mesh->GetPoint(cell->GetId((k + 1) % 3), b);
      sum += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
      ++count;
    }
  }
  return count ? sum / double(count) : 0.0;
}

class MeshLabelOperationsPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 36), nullptr);
  }
  void TearDown() override { xKelmoCAD::Instance().StopModule(); }

  std::shared_ptr<xMeshLabel> AddLabel(vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>("Scan", 0, GetDocument()->NextObjectId(), mesh, false);
    GetDocument()->AddObject(label, false);
    return label;
  }

  std::unique_ptr<QWidget> window;
};

TEST_F(MeshLabelOperationsPeer, SimplifyRemovesWhatVtkQuadricDecimationRemovesAsOneUndo) {
  vtkSmartPointer<vtkPolyData> sphere = vltest::SphereMesh(80, 80, 10.0);
  auto label = AddLabel(sphere);
  TModelEditWidget panel(label.get());
  panel.show();
  for (const int strength : {60, 0}) {
    SCOPED_TRACE(strength);
    vtkNew<vtkQuadricDecimation> reference;
    reference->SetInputData(sphere);
    reference->SetTargetReduction(strength / 100.0);
    reference->Update();
    panel.GetSimplifySlider()->setValue(strength);
    panel.GetSimplifyButton()->click();
    EXPECT_EQ(GetUndoManager()->GetUndoText(), "Simplify Mesh");
    const double ours = double(label->GetMesh()->GetNumberOfPolys());
    const double theirs = double(reference->GetOutput()->GetNumberOfPolys());
    EXPECT_NEAR(ours / theirs, 1.0, 0.03) << ours << " against " << theirs;
    EXPECT_EQ(vltest::OpenEdgeCount(label->GetMesh(), vltest::kWithNonManifold), 0)
        << "the sphere stays closed";
    EXPECT_EQ(panel.GetTriangleCountLabel()->text(), QString::number(label->GetMesh()->GetNumberOfCells()));
    ASSERT_TRUE(GetUndoManager()->Undo());
    EXPECT_EQ(label->GetMesh()->GetNumberOfPolys(), sphere->GetNumberOfPolys());
  }
}

TEST_F(MeshLabelOperationsPeer, RemeshMatchesCgalAndStaysOnTheSurfaceAsOneUndo) {
  // Uneven triangles: the sphere's poles are fans of slivers.
  vtkSmartPointer<vtkPolyData> sphere = vltest::SphereMesh(48, 48, 10.0);
  auto label = AddLabel(sphere);
  const double target = MeanEdgeLength(sphere);
  TModelEditWidget panel(label.get());
  panel.show();
  panel.GetIsotropicRemeshButton()->click();
  EXPECT_EQ(GetUndoManager()->GetUndoText(), "Isotropic Remesh");
  vtkPolyData* remeshed = label->GetMesh();
  const double cgal = double(CgalRemeshedTriangles(sphere, target));
  EXPECT_NEAR(double(remeshed->GetNumberOfPolys()) / cgal, 1.0, 0.05);
  EXPECT_NEAR(MeanEdgeLength(remeshed) / target, 1.0, 0.2);
  EXPECT_EQ(vltest::OpenEdgeCount(remeshed, vltest::kWithNonManifold), 0);
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(sphere);
  double worst = 0;
  for (vtkIdType i = 0; i < remeshed->GetNumberOfPoints(); ++i)
    worst = std::max(worst, std::abs(distance->EvaluateFunction(remeshed->GetPoint(i))));
  EXPECT_LT(worst, 0.05) << "every point stays on the input surface";
  ASSERT_TRUE(GetUndoManager()->Undo());
  EXPECT_EQ(label->GetMesh()->GetNumberOfPolys(), sphere->GetNumberOfPolys());
}

TEST_F(MeshLabelOperationsPeer, RepairClosesASmallHoleKeepsTheRimInOnePartPerAdmeshAsOneUndo) {
  // An open scan: a dome whose rim is its outline, with one triangle near its top taken out.
  // The repair keeps the outline (the longest loop) and closes the small hole.
  const double radius = 10.0;
  vtkSmartPointer<vtkPolyData> holed = vltest::DomeMesh(40, 40, radius);
  const vtkIdType top = TopmostTriangle(holed);
  holed->BuildLinks();
  holed->DeleteCell(top);
  holed->RemoveDeletedCells();
  ASSERT_EQ(BoundaryLoopLengths(holed).size(), 2u);
  auto label = AddLabel(holed);
  const vtkIdType before = holed->GetNumberOfPolys();
  TModelEditWidget panel(label.get());
  panel.show();
  panel.GetRepairButton()->click();
  EXPECT_EQ(GetUndoManager()->GetUndoText(), "Repair Label");
  const std::vector<double> loops = BoundaryLoopLengths(label->GetMesh());
  ASSERT_EQ(loops.size(), 1u) << "the hole is closed, the rim stays open";
  EXPECT_NEAR(loops.front(), 2 * vtkMath::Pi() * radius, 0.15 * 2 * vtkMath::Pi() * radius);
  const vltest::AdmeshReport report = vltest::RunAdmesh(label->GetMesh());
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1) << report.text;
  // About 1.2 times the label's points are kept.
  EXPECT_LT(label->GetMesh()->GetNumberOfPoints(), holed->GetNumberOfPoints() * 13 / 10);
  ASSERT_TRUE(GetUndoManager()->Undo());
  EXPECT_EQ(label->GetMesh()->GetNumberOfPolys(), before);
}

TEST_F(MeshLabelOperationsPeer, RepairOfAClosedSurfaceStaysClosedInOnePartPerAdmesh) {
  auto label = AddLabel(vltest::SphereMesh(32, 32, 10.0));
  TModelEditWidget panel(label.get());
  panel.show();
  panel.GetRepairButton()->click();
  EXPECT_EQ(GetUndoManager()->GetUndoText(), "Repair Label");
  const vltest::AdmeshReport report = vltest::RunAdmesh(label->GetMesh());
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.disconnectedFacets, 0) << report.text;
  EXPECT_EQ(report.parts, 1) << report.text;
}

TEST_F(MeshLabelOperationsPeer, TheBoundaryIsTheLongestLoopOfVtkFeatureEdgesAndStripper) {
  QTemporaryDir dir;
  vtkSmartPointer<xPolyData> holes = vltest::ReadArchivedOff(dir, "holes.off");
  ASSERT_NE(holes, nullptr) << "libcgal-demo's data archive is missing";
  auto label = AddLabel(holes);

  vtkSmartPointer<vtkPolyData> loops = vltest::BoundaryLoops(holes);
  ASSERT_GT(loops->GetNumberOfLines(), 1) << "the fixture has several holes";
  // The longest loop by its length, as a set of points.
  double longest = -1;
  std::set<std::tuple<float, float, float>> expected;
  vtkNew<vtkIdList> line;
  for (vtkIdType c = 0; c < loops->GetNumberOfLines(); ++c) {
    loops->GetLines()->GetCellAtId(c, line);
    double length = 0, p[3], q[3];
    std::set<std::tuple<float, float, float>> points;
    for (vtkIdType k = 0; k < line->GetNumberOfIds(); ++k) {
      loops->GetPoint(line->GetId(k), p);
      points.emplace(float(p[0]), float(p[1]), float(p[2]));
      if (k == 0) continue;
      loops->GetPoint(line->GetId(k - 1), q);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
    }
    if (length > longest) {
      longest = length;
      expected = points;
    }
  }

  xObject params;
  params.SetProperty("MeshLabel", QVariant::fromValue<QObject*>(label.get()));
  xBoundaryEdgesStraightenWidget tool(&params);
  tool.RunDetection();
  vtkPolyData* boundary = tool.GetBoundaryLine();
  std::set<std::tuple<float, float, float>> found;
  for (vtkIdType i = 0; i < boundary->GetNumberOfPoints(); ++i) {
    double p[3];
    boundary->GetPoint(i, p);
    found.emplace(float(p[0]), float(p[1]), float(p[2]));
    // Every loop id names the mesh vertex at that boundary point.
    double q[3];
    holes->GetPoint(tool.GetLoopIds()->GetId(i), q);
    EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(p, q)), 1e-6);
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
