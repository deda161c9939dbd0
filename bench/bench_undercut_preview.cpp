// The undercut preview and the mesh ray caster against CGAL's AABB tree, same run, 8 threads,
// on bunny00.off after one Loop pass (a small sphere in a smoke run).
//
// BM_UndercutPreviewRefresh: one refresh of the "Undercut" array along +z (the caster over the
// mesh is built by a first refresh before timing) against the same vertex loop asking CGAL's
// AABB_tree::do_intersect for the same segments (the tree built before).  Aim: ratio at or
// below 1.5 and under 300 ms.
// BM_MeshRayCasts: first hits of 200k rays from around and inside the box by
// xMeshRayCaster::CastRay against AABB_tree::first_intersection of the same rays.  Aim: ratio at
// or below 0.5.
// Counter `ratio` is ours / reference of the median times.

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <atomic>
#include <cmath>
#include <random>
#include <vector>

#include "BenchBunny.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xMeshAccess.h"
#include "xMeshLabel.h"
#include "xMeshRayCaster.h"
#include "xUndercutPreview.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// Compares two ray queries of the planning code with CGAL's AABB tree on the same mesh: the sight
// line from each vertex along +z, and the first hit of free rays. Both benchmarks set the thread
// limits, load the mesh, build both search structures untimed and then hand two lambdas to
// RunAlternating, each returning the seconds it measured itself. The answers of the last run on
// each side stay in variables outside the lambdas, so counters filled after timing can show
// whether both sides found the same thing.
constexpr int kThreads = 8;

// Holds the TBB limit only while the object lives, since global_control lifts it on destruction.
// It must therefore be a named local declared before the parallel work. The two VTK settings are
// made once in the constructor and are not undone.
struct EightThreads {
  tbb::global_control tbbLimit{tbb::global_control::max_allowed_parallelism, kThreads};
  EightThreads() {
    vtkSMPTools::Initialize(kThreads);
    vtkMultiThreader::SetGlobalMaximumNumberOfThreads(kThreads);
  }
};

using Kernel = CGAL::Simple_cartesian<double>;
using Triangle = Kernel::Triangle_3;
using Iterator = std::vector<Triangle>::const_iterator;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

// Gives null when the bunny file can't be found; both benchmarks test for that and skip with a
// message.
vtkSmartPointer<vtkPolyData> Mesh() { return benchmeshes::LoopedBunny(); }

// Copies the mesh's triangles into CGAL form; cells with another number of corners are left out.
// The tree's primitives keep iterators into this vector, so the caller must keep it alive and
// unchanged as long as the tree is in use.
std::vector<Triangle> Triangles(vtkPolyData* mesh) {
  std::vector<Triangle> out;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    out.emplace_back(Kernel::Point_3(a[0], a[1], a[2]), Kernel::Point_3(b[0], b[1], b[2]),
                     Kernel::Point_3(c[0], c[1], c[2]));
  }
  return out;
}

void BM_UndercutPreviewRefresh(benchmark::State& state) {
  const EightThreads threads;
  vtkSmartPointer<vtkPolyData> mesh = Mesh();
  if (!mesh) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  xMeshLabel label(QStringLiteral("model"), 1, 1, mesh, false);
  // The reference reads its vertices, normals and box from the label's own mesh, the one that also
  // carries the "Undercut" array, so index i means the same vertex on both sides.
  vtkPolyData* local = label.GetMesh();
  const double up[3] = {0.0, 0.0, 1.0};
  xUndercutPreview preview(&label, up, true, false);
  preview.Refresh(false);  // builds the caster

  const std::vector<Triangle> triangles = Triangles(local);
  Tree tree(triangles.begin(), triangles.end());
  tree.accelerate_distance_queries();
  // CGAL would otherwise build the tree at the first query, which here would fall inside the timed
  // loop.
  tree.build();
  double bounds[6];
  local->GetBounds(bounds);
  // Ends each segment 10 above the highest point, clear of the mesh: with a box top at z = 5 they
  // all end at z = 15.
  const double plane = bounds[5] + 10.0;
  // Lifts the start off the vertex, as a segment from the vertex itself would touch the triangles
  // around it. The lift grows with the box diagonal but is at least 1e-6: a diagonal of 0.25 gives
  // 1e-6, one of 200 gives 2e-4.
  const double start = 1e-6 * std::max(1.0, local->GetLength());
  const float* normals = GetPointNormalsPointer(local);
  const vtkIdType count = local->GetNumberOfPoints();
  // One byte per vertex, so threads can write neighbouring entries at the same time; the packed
  // bits of a vector<bool> would not allow that.
  std::vector<unsigned char> reference(static_cast<std::size_t>(count));

  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        preview.Refresh(false);
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        vtkSMPTools::For(0, count, [&](vtkIdType first, vtkIdType last) {
          for (vtkIdType i = first; i < last; ++i) {
            // Normals lie as x, y, z triples, so vertex 4 has its z at index 14. A vertex facing
            // down is marked 0 without asking the tree.
            if (normals[3 * i + 2] < 0.0f) {
              reference[static_cast<std::size_t>(i)] = 0;
              continue;
            }
            double p[3];
            local->GetPoint(i, p);
            const Kernel::Segment_3 segment(Kernel::Point_3(p[0], p[1], p[2] + start),
                                            Kernel::Point_3(p[0], p[1], plane));
            // 0 where some triangle lies above the vertex, 255 where the way up is open.
            reference[static_cast<std::size_t>(i)] = tree.do_intersect(segment) ? 0 : 255;
          }
        });
        return Seconds(t0, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  // How many vertices the two decide differently (rays grazing an edge).
  auto* values = vtkUnsignedCharArray::SafeDownCast(local->GetPointData()->GetArray("Undercut"));
  vtkIdType differ = 0;
  // Without the array the loop doesn't run and `differ` stays 0.
  for (vtkIdType i = 0; values && i < count; ++i) differ += values->GetValue(i) != reference[static_cast<std::size_t>(i)];
  state.counters["vertices"] = static_cast<double>(count);
  state.counters["differ"] = static_cast<double>(differ);
}

void BM_MeshRayCasts(benchmark::State& state) {
  const EightThreads threads;
  vtkSmartPointer<vtkPolyData> mesh = Mesh();
  if (!mesh) {
    state.SkipWithError("libcgal-demo's bunny00.off is missing");
    return;
  }
  const xMeshRayCaster caster(mesh);
  const std::vector<Triangle> triangles = Triangles(mesh);
  Tree tree(triangles.begin(), triangles.end());
  tree.build();

  const std::size_t rays = benchtiming::Sized<std::size_t>(200000, 1000);
  double bounds[6], centre[3];
  mesh->GetBounds(bounds);
  mesh->GetCenter(centre);
  // The fixed seed gives the same rays in every run, so times and hit counts can be compared.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<std::array<double, 6>> queries(rays);
  for (auto& q : queries) {
    // Origins spread 0.8 of a side to both sides of the centre, while the box reaches only 0.5.
    // With a side of 10 around 0 they fall in -8 to 8 against a box of -5 to 5, so about a quarter
    // (0.625 cubed) start inside the box.
    for (int a = 0; a < 3; ++a) q[a] = centre[a] + 0.8 * unit(random) * (bounds[2 * a + 1] - bounds[2 * a]);
    // The small shift in z keeps a draw of three zeros from giving a vector without direction.
    double d[3] = {unit(random), unit(random), unit(random) + 1e-3};
    vtkMath::Normalize(d);
    // Entries 0 to 2 hold the origin and 3 to 5 the unit direction; CastRay gets them as two
    // pointers into the same array.
    for (int a = 0; a < 3; ++a) q[3 + a] = d[a];
  }
  const double limit = 1e30;
  std::atomic<long> oursHits{0}, theirHits{0};
  std::vector<double> ours, theirs;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        std::atomic<long> hits{0};
        vtkSMPTools::For(0, static_cast<vtkIdType>(rays), [&](vtkIdType first, vtkIdType last) {
          // Counts per chunk and adds to the shared atomic once at its end, so the threads don't
          // contend for it at each ray.
          long local = 0;
          for (vtkIdType i = first; i < last; ++i) {
            double hit[3];
            local += caster.CastRay(queries[i].data(), queries[i].data() + 3, hit, limit);
          }
          hits += local;
        });
        oursHits = hits.load();
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        std::atomic<long> hits{0};
        vtkSMPTools::For(0, static_cast<vtkIdType>(rays), [&](vtkIdType first, vtkIdType last) {
          long local = 0;
          for (vtkIdType i = first; i < last; ++i) {
            const auto& q = queries[i];
            const Kernel::Ray_3 ray(Kernel::Point_3(q[0], q[1], q[2]), Kernel::Vector_3(q[3], q[4], q[5]));
            // The result is an optional that is empty on a miss; only its presence is counted, not
            // the point.
            local += tree.first_intersection(ray) ? 1 : 0;
          }
          hits += local;
        });
        theirHits = hits.load();
        return Seconds(t0, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  // Close counts show that both sides did the same work; a large gap would make the ratio
  // meaningless.
  state.counters["hits"] = static_cast<double>(oursHits.load());
  state.counters["reference_hits"] = static_cast<double>(theirHits.load());
}

}  // namespace

BENCHMARK(BM_UndercutPreviewRefresh)->UseManualTime()->Iterations(benchtiming::Iterations(9))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshRayCasts)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
