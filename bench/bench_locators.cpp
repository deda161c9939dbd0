// The static locators and the point-merging filter against their references, same run.
//
// BM_PointLocatorBuildAndQuery: vtkStaticPointLocator2 built over the vertices of OpenCASCADE's
// head sample, then 300k FindClosestPoint queries in a parallel loop, against VTK's
// vtkStaticPointLocator doing the same (nanoflann's k-d tree, build plus the same queries, is
// reported as the counter nanoflann_ms).
// BM_WeldSoup/0: the exact weld (absolute tolerance 0, no conversions) of a 300k-triangle sphere
// soup by vl::vtkStaticCleanPolyData against VTK's vtkStaticCleanPolyData; /1 the same with the
// mesh toolkit's clean-up tolerance (1e-6 of the diagonal).
// BM_CellLocatorClosestPoints / BM_CellLocatorRays: 100k closest-point queries, or 100k segment
// queries, on the head sample from 8 threads (one query slot each) against CGAL's AABB_tree
// (closest_point, and do_intersect of the segment's middle 98 %); both trees are built before.
// Counter `ratio` is ours / reference of the median times.

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>
#include <nanoflann.hpp>
#include <vtkCellArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTriangle.h>

#include <array>
#include <random>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "vlStaticCleanPolyData.h"
#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// Times two mesh locators and a point-merging filter against library counterparts on identical
// input. A benchmark prepares its mesh and queries, then passes RunAlternating two closures that
// return the seconds they took; the samples land in a pair of vectors that go to ReportRatio. Work
// that should not count, such as filter settings or building the closest-point trees, therefore
// has to stay outside the Clock reads. Queries come from Around with fixed seeds, so both
// contenders answer the same ones. Parallel queries write only to their own index of a shared
// result vector and need no lock.
const char* kHead = "/usr/share/opencascade/data/stl/head.stl";

// The returned smart pointer takes its own reference to the output, so the mesh outlives the local
// reader.
vtkSmartPointer<vtkPolyData> Head() {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(kHead);
  reader->Update();
  return reader->GetOutput();
}

// Draws points uniformly from the mesh's bounding box, widened at both ends by a tenth of its
// extent, so that queries can also start outside the mesh. An axis running from 0 to 200 is
// sampled from -20 to 220. The same seed gives the same points again.
std::vector<std::array<double, 3>> Around(vtkPolyData* mesh, std::size_t count, unsigned seed) {
  double b[6];
  mesh->GetBounds(b);
  std::mt19937 random(seed);
  std::vector<std::array<double, 3>> q(count);
  for (auto& p : q) {
    for (int a = 0; a < 3; ++a) {
      const double pad = 0.1 * (b[2 * a + 1] - b[2 * a]);
      p[a] = std::uniform_real_distribution<double>(b[2 * a] - pad, b[2 * a + 1] + pad)(random);
    }
  }
  return q;
}

// Lets nanoflann read packed xyz floats in place: coordinate d of point i is element 3 * i + d, so
// y of point 2 is element 7. It owns nothing; the array has to outlive the tree built on it.
struct Cloud {
  const float* xyz;
  std::size_t n;
  std::size_t kdtree_get_point_count() const { return n; }
  float kdtree_get_pt(std::size_t i, std::size_t d) const { return xyz[3 * i + d]; }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    // False tells nanoflann to work out the bounding box from the points itself.
    return false;
  }
};

void BM_PointLocatorBuildAndQuery(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  auto head = Head();
  const auto queries = Around(head, benchtiming::Sized<std::size_t>(300000, 3000), 3);
  const vtkIdType n = static_cast<vtkIdType>(queries.size());
  std::vector<vtkIdType> found(queries.size());
  auto run = [&](auto& locator) {
    const auto start = Clock::now();
    locator->SetDataSet(head);
    locator->BuildLocator();
    vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) found[i] = locator->FindClosestPoint(queries[i].data());
    });
    return Seconds(start, Clock::now());
  };
  std::vector<double> ours, reference, kd;
  benchtiming::RunAlternating(
      state,
      [&] {
        auto locator = vtkSmartPointer<vtkStaticPointLocator2>::New();
        // The locator is new in each run, so there are no buckets to reuse and the full build is
        // timed.
        head->Modified();
        return run(locator);
      },
      [&] {
        auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
        head->Modified();
        return run(locator);
      },
      ours, reference);
  // nanoflann once per iteration count, outside the alternation.
  using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;
  // The raw pointer is read as float, which holds because vtkSTLReader stores single-precision
  // points; double-precision points would be misread here.
  const Cloud cloud{static_cast<const float*>(head->GetPoints()->GetVoidPointer(0)),
                    static_cast<std::size_t>(head->GetNumberOfPoints())};
  for (std::size_t r = 0; r < ours.size(); ++r) {
    const auto start = Clock::now();
    Tree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    tree.buildIndex();
    vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        const float x[3] = {float(queries[i][0]), float(queries[i][1]), float(queries[i][2])};
        unsigned index = 0;
        float d2 = 0;
        tree.knnSearch(x, 1, &index, &d2);
        found[i] = index;
      }
    });
    kd.push_back(Seconds(start, Clock::now()));
  }
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["nanoflann_ms"] = 1000.0 * benchtiming::Median(kd);
  state.counters["queries"] = double(n);
}

void BM_WeldSoup(benchmark::State& state) {
  vtkSMPTools::Initialize(8);
  vtkNew<vtkSphereSource> sphere;
  // A sphere source yields 2 * theta * (phi - 2) triangles: 500 and 302 give 300,000, on 2 + 500 *
  // 300 = 150,002 vertices.
  sphere->SetThetaResolution(benchtiming::Sized(500, 20));
  sphere->SetPhiResolution(benchtiming::Sized(302, 12));
  sphere->Update();
  vtkPolyData* mesh = sphere->GetOutput();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, ids);
    vtkIdType corners[3];
    // Corners are inserted afresh for each triangle, so neighbours share no point ids: 300,000
    // triangles become 900,000 points for the weld to bring back together.
    for (int k = 0; k < 3; ++k) corners[k] = points->InsertNextPoint(mesh->GetPoint(ids->GetId(k)));
    polys->InsertNextCell(3, corners);
  }
  vtkNew<vtkPolyData> soup;
  soup->SetPoints(points);
  soup->SetPolys(polys);
  vtkIdType oursPoints = 0, referencePoints = 0;
  const bool relative = state.range(0) == 1;
  // With the absolute flag set the tolerance is 0 and only identical coordinates merge; otherwise
  // it is a fraction of the bounding-box diagonal. With the conversions off, a triangle collapsed
  // by merging is dropped instead of becoming a line or a vertex. Each call receives a new filter,
  // so Update really executes.
  auto weld = [&](auto filter, vtkIdType& kept) {
    filter->SetInputData(soup);
    filter->SetToleranceIsAbsolute(!relative);
    filter->SetAbsoluteTolerance(0.0);
    filter->SetTolerance(relative ? 1e-6 : 0.0);
    filter->ConvertLinesToPointsOff();
    filter->ConvertPolysToLinesOff();
    filter->ConvertStripsToPolysOff();
    const auto start = Clock::now();
    filter->Update();
    const double s = Seconds(start, Clock::now());
    kept = filter->GetOutput()->GetNumberOfPoints();
    return s;
  };
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state, [&] { return weld(vtkSmartPointer<vl::vtkStaticCleanPolyData>::New(), oursPoints); },
      [&] { return weld(vtkSmartPointer<vtkStaticCleanPolyData>::New(), referencePoints); }, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["triangles"] = double(soup->GetNumberOfPolys());
  state.counters["points"] = double(oursPoints);
  state.counters["reference_points"] = double(referencePoints);
}

using K = CGAL::Simple_cartesian<double>;
using Primitive = CGAL::AABB_triangle_primitive<K, std::vector<K::Triangle_3>::const_iterator>;
using AabbTree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

// Runs body(slot, i) over [0, count) on 8 threads, each with its own slot; returns the seconds.
template <typename Body>
double OnEightThreads(std::size_t count, Body body) {
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while the threads run. Slot 3 takes items
    // 3, 11, 19 and so on; with fewer than 8 items the higher slots do nothing.
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < count; i += 8) body(t, i);
    });
  }
  for (auto& thread : threads) thread.join();
  return Seconds(start, Clock::now());
}

void CellLocatorAgainstAabbTree(benchmark::State& state, bool rays) {
  auto head = Head();
  std::vector<K::Triangle_3> triangles;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < head->GetNumberOfCells(); ++c) {
    head->GetCellPoints(c, ids);
    // GetPoint may return a pointer to a buffer that the next call overwrites, so each corner is
    // copied into a CGAL point before the next one is fetched.
    const double* a = head->GetPoint(ids->GetId(0));
    const K::Point_3 pa(a[0], a[1], a[2]);
    const double* b = head->GetPoint(ids->GetId(1));
    const K::Point_3 pb(b[0], b[1], b[2]);
    const double* q = head->GetPoint(ids->GetId(2));
    triangles.emplace_back(pa, pb, K::Point_3(q[0], q[1], q[2]));
  }
  // The primitives hold iterators into triangles, so the vector must neither grow nor go away
  // while the tree is in use.
  AabbTree tree(triangles.cbegin(), triangles.cend());
  tree.accelerate_distance_queries();
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(head);
  locator->BuildLocator();
  const std::size_t count = benchtiming::Sized<std::size_t>(100000, 2000);
  // The seeds have to differ: with equal ones every segment would start and end at the same point.
  const auto from = Around(head, count, 5), to = Around(head, count, 6);
  std::vector<double> result(count);
  // The locator gets these as working cells, one per thread slot, because threads sharing one
  // would race on it.
  std::vector<vtkSmartPointer<vtkGenericCell>> cells(8);
  std::vector<vtkSmartPointer<vtkTriangle>> scratch(8);
  for (int t = 0; t < 8; ++t) {
    cells[t] = vtkSmartPointer<vtkGenericCell>::New();
    scratch[t] = vtkSmartPointer<vtkTriangle>::New();
  }
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        return OnEightThreads(count, [&](int slot, std::size_t i) {
          double c[3], d2, t, x[3], pc[3];
          vtkIdType id;
          int sub;
          if (rays) {
            result[i] = locator->IntersectWithLine(from[i].data(), to[i].data(), 0.0, t, x, pc, sub, id,
                                                   scratch[slot], slot);
          } else {
            locator->FindClosestPoint(from[i].data(), c, cells[slot], id, sub, d2, slot);
            result[i] = d2;
          }
        });
      },
      [&] {
        return OnEightThreads(count, [&](int, std::size_t i) {
          const K::Point_3 a(from[i][0], from[i][1], from[i][2]);
          if (rays) {
            const K::Point_3 b(to[i][0], to[i][1], to[i][2]);
            const K::Vector_3 d = b - a;
            // This answers only whether anything is hit, so the search can end at the first
            // triangle found. A segment of length 100 is tested from 1 to 99.
            result[i] = tree.do_intersect(K::Segment_3(a + 0.01 * d, a + 0.99 * d)) ? 1 : 0;
          } else {
            result[i] = CGAL::squared_distance(a, tree.closest_point(a));
          }
        });
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["queries"] = double(count);
}

void BM_CellLocatorClosestPoints(benchmark::State& state) { CellLocatorAgainstAabbTree(state, false); }
void BM_CellLocatorRays(benchmark::State& state) { CellLocatorAgainstAabbTree(state, true); }

}  // namespace

// With manual time the reported figure is the measured seconds, without the setup around them; the
// fixed iteration count sets how many samples the medians have.
BENCHMARK(BM_PointLocatorBuildAndQuery)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldSoup)->Arg(0)->Arg(1)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellLocatorClosestPoints)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellLocatorRays)->UseManualTime()->Iterations(benchtiming::Iterations(7))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
