// The waxup stitcher's seam smoothing on a large waxup.
//
// BM_SmoothSeamVsOpenMesh: ours is xWaxupStitcher::SmoothSeam (ten weighted Jacobi passes over
// the band within 3 edge lengths + 3 mm of a seam, the graph distances and vertex rings included)
// on a sphere of about 200k vertices whose equator is the seam; the reference is OpenMesh's
// JacobiLaplaceSmootherT, ten iterations over the same mesh with every vertex outside that band
// locked, so both move the same vertices (its set-up included; the band is found before the
// clock starts).  Counter `smoothed` is the band's vertex count, `ratio` ours / reference of the
// median times; the aim is at or below 1.

#include <benchmark/benchmark.h>

// OpenMesh's smoother templates, instantiated here, trip GCC's maybe-uninitialized analysis in
// their own vector code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Smoother/JacobiLaplaceSmootherT.hh>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "xGraphDistance.h"
#include "xMeshMeasures.h"
#include "xMeshTopology.h"
#include "xWaxupStitcher.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using OmMesh = OpenMesh::TriMesh_ArrayKernelT<>;

vtkSmartPointer<vtkPolyData> Sphere(int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(5);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  // A little roughness, so that both sides have work to do.
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    const double s = 1.0 + 0.01 * std::sin(37.0 * p[0]) * std::cos(29.0 * p[1]);
    mesh->GetPoints()->SetPoint(i, s * p[0], s * p[1], s * p[2]);
  }
  return mesh;
}

// The seam of the benchmark: the points within half an edge of the equator.
void SeamPoints(vtkPolyData* mesh, double averageEdgeLength, vtkIdList* seam) {
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    if (std::fabs(mesh->GetPoint(i)[2]) < 0.5 * averageEdgeLength) seam->InsertNextId(i);
}

// Whether each point lies in the band the seam smoothing moves: off the seam and nearer to it
// along the edges than the limit.
std::vector<bool> SmoothedBand(vtkPolyData* mesh, vtkIdList* seam, float limit) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  vtkNew<vtkIdTypeArray> seeds;
  for (vtkIdType i = 0; i < seam->GetNumberOfIds(); ++i) seeds->InsertNextValue(seam->GetId(i));
  std::vector<float> distance(static_cast<size_t>(n), -1.0f);
  std::unique_ptr<xMeshTopology> topology;
  ComputeGraphDistanceFromSeeds(mesh, topology, seeds, distance.data(), limit, -1.0f);
  std::vector<bool> band(static_cast<size_t>(n));
  for (size_t i = 0; i < band.size(); ++i) band[i] = distance[i] > 0 && distance[i] < limit;
  return band;
}

void ToOpenMesh(vtkPolyData* mesh, OmMesh& out) {
  out.clear();
  std::vector<OmMesh::VertexHandle> handles;
  handles.reserve(static_cast<size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    handles.push_back(out.add_vertex(OmMesh::Point(float(p[0]), float(p[1]), float(p[2]))));
  }
  vtkNew<vtkIdList> cell;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(cell);)
    out.add_face(handles[static_cast<size_t>(cell->GetId(0))], handles[static_cast<size_t>(cell->GetId(1))],
                 handles[static_cast<size_t>(cell->GetId(2))]);
}

void BM_SmoothSeamVsOpenMesh(benchmark::State& state) {
  const auto source = Sphere(benchtiming::Sized(450, 40));
  xWaxupStitcher settings(nullptr, {});
  const float averageEdgeLength = ComputeAverageEdgeLength(source, true);
  vtkNew<vtkIdList> seam;
  SeamPoints(source, averageEdgeLength, seam);
  const std::vector<bool> band =
      SmoothedBand(source, seam, 3 * averageEdgeLength + settings.StitchFalloff);
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> mesh;
        mesh->DeepCopy(source);
        xWaxupStitcher stitcher(nullptr, {});
        stitcher.AverageEdgeLength = averageEdgeLength;
        stitcher.SeamIds->DeepCopy(seam);
        const auto start = Clock::now();
        stitcher.SmoothSeam(mesh);
        return Seconds(start, Clock::now());
      },
      [&] {
        OmMesh mesh;
        ToOpenMesh(source, mesh);
        mesh.request_vertex_status();
        for (auto v : mesh.vertices()) mesh.status(v).set_locked(!band[static_cast<size_t>(v.idx())]);
        const auto start = Clock::now();
        OpenMesh::Smoother::JacobiLaplaceSmootherT<OmMesh> smoother(mesh);
        smoother.initialize(OpenMesh::Smoother::SmootherT<OmMesh>::Tangential_and_Normal,
                            OpenMesh::Smoother::SmootherT<OmMesh>::C0);
        smoother.smooth(static_cast<unsigned>(settings.SeamSmoothingPasses));
        return Seconds(start, Clock::now());
      },
      ours, reference);
  state.counters["vertices"] = static_cast<double>(source->GetNumberOfPoints());
  state.counters["smoothed"] = static_cast<double>(std::count(band.begin(), band.end(), true));
  benchtiming::ReportRatio(state, ours, reference);
}

}  // namespace

#pragma GCC diagnostic pop

BENCHMARK(BM_SmoothSeamVsOpenMesh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));

BENCHMARK_MAIN();
