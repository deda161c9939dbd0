// The bone surface of a generated CBCT series (tools/dicomgen, the jaws phantom with its noise).
//
// BM_ClosedBoneSurface: ExtractClosedIsoSurface (the surface the create-STL run writes: capped at
// the border, no collapsed corners, checked to be a closed oriented manifold) at the bone
// threshold on the full series of 512 x 512 x 400 voxels (128 x 128 x 40 in a smoke run),
// against vtkFlyingEdges3D followed by vtkPolyDataNormals (consistent ordering, no splitting) on
// the same voxels: the library way to a consistently oriented surface.  Counter `ratio` is ours /
// reference of the median times; `triangles` and `reference_triangles` compare the two meshes.
//
// BM_RemeshBoneSurface: RemeshWithOpenMesh at 0.5 mm on the raw bone surface the program wrote
// before (flying edges at the integer threshold, points merged by position as an STL reader
// merges them: open, non-manifold, with collapsed triangles) of a field of view cutting through
// the jaws, against CGAL's isotropic_remeshing with the same target and rounds on the closed
// surface of the same voxels.  The raw input must take no longer than a clean one of its size
// (`ratio`), never an unbounded time.

#include "../app/testsupport/GeneratedBoneSurface.h"
#include "../geometry/tests/peer/xCgalMeshes.h"
#include "BenchTiming.h"
#include "xClosedIsoSurface.h"
#include "xIsotropicRemeshing.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Surface_mesh.h>

#include <benchmark/benchmark.h>

#include <vtkCleanPolyData.h>
#include <vtkFlyingEdges3D.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
constexpr double kBone = 1000.0;

vl::dicomgen::CbctSeriesOptions FullSeries() {
  vl::dicomgen::CbctSeriesOptions o;
  o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(benchtiming::Sized(512, 128), benchtiming::Sized(512, 128),
                                                         benchtiming::Sized(400, 40));
  return o;
}

void BM_ClosedBoneSurface(benchmark::State& state) {
  static const vtkSmartPointer<vtkImageData> volume = vltest::GeneratedVolume(FullSeries());
  long long triangles = 0, referenceTriangles = 0;
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> surface;
        const auto t0 = Clock::now();
        ExtractClosedIsoSurface(volume, kBone, 1.0, surface);
        const double s = Seconds(t0, Clock::now());
        triangles = surface->GetNumberOfPolys();
        return s;
      },
      [&] {
        const auto t0 = Clock::now();
        vtkNew<vtkFlyingEdges3D> contour;
        contour->SetInputData(volume);
        contour->ComputeNormalsOff();
        contour->ComputeGradientsOff();
        contour->ComputeScalarsOff();
        contour->SetValue(0, kBone);
        vtkNew<vtkPolyDataNormals> normals;
        normals->SetInputConnection(contour->GetOutputPort());
        normals->SplittingOff();
        normals->ConsistencyOn();
        normals->Update();
        const double s = Seconds(t0, Clock::now());
        referenceTriangles = normals->GetOutput()->GetNumberOfPolys();
        return s;
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["triangles"] = double(triangles);
  state.counters["reference_triangles"] = double(referenceTriangles);
}
BENCHMARK(BM_ClosedBoneSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

void BM_RemeshBoneSurface(benchmark::State& state) {
  constexpr double kTarget = 0.5;  // mm
  static const vtkSmartPointer<vtkImageData> volume =
      vltest::GeneratedVolume(vltest::JawCutSeries(benchtiming::Sized(72, 48), benchtiming::Sized(44, 32), 0.6));
  // The raw surface as an STL reader gets it: points of equal position merged, collapsed
  // triangles kept out as the reader keeps them out.
  vtkNew<vtkCleanPolyData> merged;
  merged->SetInputData(vltest::RawBoneSurface(volume, kBone));
  merged->SetTolerance(0.0);
  merged->ConvertPolysToLinesOff();
  merged->Update();
  vtkNew<vtkPolyData> raw;
  raw->ShallowCopy(merged->GetOutput());
  vtkNew<vtkPolyData> closed;
  ExtractClosedIsoSurface(volume, kBone, 1.0, closed);
  // CGAL's remeshing does not end on shells smaller than a tetrahedron of the target edge (the
  // noise specks): the reference gets the closed surface without them, as ours drops them.
  auto prepared = vltest::ToCgalMesh(closed);
  {
    namespace PMP = CGAL::Polygon_mesh_processing;
    auto component = prepared.add_property_map<decltype(prepared)::Face_index, std::size_t>("f:c", 0).first;
    const std::size_t count = PMP::connected_components(prepared, component);
    std::vector<double> area(count, 0.0);
    for (auto f : prepared.faces()) area[component[f]] += PMP::face_area(f, prepared);
    std::vector<std::size_t> specks;
    for (std::size_t c = 0; c < count; ++c)
      if (area[c] < std::sqrt(3.0) * kTarget * kTarget) specks.push_back(c);
    PMP::remove_connected_components(prepared, specks, component);
    prepared.collect_garbage();
  }
  long long triangles = 0, referenceTriangles = 0;
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<vtkPolyData> remeshed;
        const auto t0 = Clock::now();
        RemeshWithOpenMesh(raw, kTarget, remeshed);
        const double s = Seconds(t0, Clock::now());
        triangles = remeshed->GetNumberOfPolys();
        return s;
      },
      [&] {
        auto mesh = prepared;
        const auto t0 = Clock::now();
        CGAL::Polygon_mesh_processing::isotropic_remeshing(
            faces(mesh), kTarget, mesh, CGAL::Polygon_mesh_processing::parameters::number_of_iterations(10));
        const double s = Seconds(t0, Clock::now());
        referenceTriangles = static_cast<long long>(mesh.number_of_faces());
        return s;
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["input_triangles"] = double(raw->GetNumberOfPolys());
  state.counters["triangles"] = double(triangles);
  state.counters["reference_triangles"] = double(referenceTriangles);
}
BENCHMARK(BM_RemeshBoneSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

}  // namespace

BENCHMARK_MAIN();
