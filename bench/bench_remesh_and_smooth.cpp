// RemeshAndSmooth of a 50,000-triangle patch (a bumped square grid) with its rim locked and five
// smoothing passes, against CGAL's isotropic_remeshing alone on the same patch with the same
// target, iterations and locked rim (the mesh built before its clock starts).  Ours includes
// the copies in and out of CGAL's mesh, the rim mask and the smoothing.
// Counter `ratio` is ours / reference of the median times; `triangles` and `reference_triangles`
// show that both sides made the same mesh.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Surface_mesh.h>

#include <benchmark/benchmark.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

#include "BenchTiming.h"
#include "xMeshCleaning.h"
#include "xPolyData.h"
#include "xRemeshAndSmooth.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr double kSize = 10.0;
// The rounds RemeshAndSmooth's remeshing runs: the reference runs as many, so both do the same work.
constexpr int kRemeshRounds = 10;

vtkSmartPointer<xPolyData> Patch(int resolution) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(kSize, 0, 0);
  plane->SetPoint2(0, kSize, 0);
  plane->SetResolution(resolution, resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  CopyMesh(triangles->GetOutput(), mesh, false, false);
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    p[2] = std::sin(p[0] * 0.6) * std::cos(p[1] * 0.4);
    points->SetPoint(i, p);
  }
  return mesh;
}

SurfaceMesh ToSurfaceMesh(vtkPolyData* poly) {
  SurfaceMesh mesh;
  std::vector<SurfaceMesh::Vertex_index> v;
  for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i) {
    double p[3];
    poly->GetPoint(i, p);
    v.push_back(mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < poly->GetNumberOfPolys(); ++c) {
    poly->GetPolys()->GetCellAtId(c, ids);
    mesh.add_face(v[ids->GetId(0)], v[ids->GetId(1)], v[ids->GetId(2)]);
  }
  return mesh;
}

void BM_RemeshAndSmooth(benchmark::State& state) {
  // 158 x 158 squares: 49,928 triangles (a smoke run takes a small patch).
  const int resolution = benchtiming::Sized(158, 20);
  auto patch = Patch(resolution);
  const double target = 3.0 * kSize / resolution;  // three grid steps: edges collapse
  std::vector<double> ours, reference;
  vtkIdType triangles = 0;
  double referenceTriangles = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<xPolyData> out;
        const auto start = Clock::now();
        RemeshAndSmooth(patch, target, 5, out, true);
        const double s = Seconds(start, Clock::now());
        triangles = out->GetNumberOfPolys();
        return s;
      },
      [&] {
        SurfaceMesh mesh = ToSurfaceMesh(patch);
        auto vertexLocked = mesh.add_property_map<SurfaceMesh::Vertex_index, bool>("v:l", false).first;
        auto edgeLocked = mesh.add_property_map<SurfaceMesh::Edge_index, bool>("e:l", false).first;
        for (SurfaceMesh::Edge_index e : mesh.edges()) {
          if (mesh.is_border(e)) {
            edgeLocked[e] = true;
            vertexLocked[mesh.vertex(e, 0)] = vertexLocked[mesh.vertex(e, 1)] = true;
          }
        }
        const auto start = Clock::now();
        PMP::isotropic_remeshing(faces(mesh), target, mesh,
                                 PMP::parameters::number_of_iterations(kRemeshRounds)
                                     .vertex_is_constrained_map(vertexLocked)
                                     .edge_is_constrained_map(edgeLocked)
                                     .protect_constraints(true));
        const double s = Seconds(start, Clock::now());
        referenceTriangles = static_cast<double>(mesh.number_of_faces());
        return s;
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["reference_triangles"] = referenceTriangles;
  state.counters["input_triangles"] = static_cast<double>(patch->GetNumberOfPolys());
}

BENCHMARK(BM_RemeshAndSmooth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));

}  // namespace

BENCHMARK_MAIN();
