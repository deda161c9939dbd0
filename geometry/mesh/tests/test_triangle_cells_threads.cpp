// Many threads read one mesh of 32-bit cells at once, as the slice views' workers cut one
// shared mesh: each reads every id, and none changes the cells (suites ending in "Threads" also
// run under ThreadSanitizer in CI).

#include "vlPlaneCutter.h"
#include "xTriangleCells.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A strip of 2 * n triangles over a row of 2 * (n + 1) points, its ids in 32-bit storage.
vtkSmartPointer<vtkPolyData> NarrowStrip(int n) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i <= n; ++i) {
    points->InsertNextPoint(i, 0, -1);
    points->InsertNextPoint(i, 0, 1);
  }
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->Use32BitStorage();
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType a[3] = {2 * i, 2 * i + 2, 2 * i + 1}, b[3] = {2 * i + 1, 2 * i + 2, 2 * i + 3};
    cells->InsertNextCell(3, a);
    cells->InsertNextCell(3, b);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// The lines of all the cutter's pieces; -1 for an output that is no composite.
vtkIdType CutLines(vtkDataObject* output) {
  auto* composite = vtkCompositeDataSet::SafeDownCast(output);
  if (!composite) return -1;
  vtkIdType lines = 0;
  vtkSmartPointer<vtkCompositeDataIterator> leaf;
  leaf.TakeReference(composite->NewIterator());
  for (leaf->InitTraversal(); !leaf->IsDoneWithTraversal(); leaf->GoToNextItem())
    if (auto* piece = vtkPolyData::SafeDownCast(leaf->GetCurrentDataObject())) lines += piece->GetNumberOfLines();
  return lines;
}

// Runs `work(thread)` on `count` threads that start together.
template <class Work>
void OnThreads(int count, const Work& work) {
  std::atomic<int> waiting{count};
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t)
    threads.emplace_back([&, t] {
      --waiting;
      while (waiting.load() > 0) std::this_thread::yield();
      work(t);
    });
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

TEST(TriangleCellsThreads, ReadersOfOneMeshLeaveItsStorageAlone) {
  constexpr int kThreads = 8, kStrip = 20000;
  auto mesh = NarrowStrip(kStrip);
  vtkCellArray* cells = mesh->GetPolys();
  const vtkMTimeType before = cells->GetMTime();
  // Each triangle pair (2i, 2i+2, 2i+1), (2i+1, 2i+2, 2i+3) sums to 12i + 9.
  const long long expected = 12LL * (kStrip - 1) * kStrip / 2 + 9LL * kStrip;
  std::vector<long long> sums(kThreads, 0);
  OnThreads(kThreads, [&](int t) {
    const xTriangleCells view(cells);
    long long sum = 0;
    for (vtkIdType i = 0; i < view.NumberOfTriangles(); ++i)
      for (int k = 0; k < 3; ++k) sum += view.Id(i, k);
    sums[size_t(t)] = sum;
  });
  for (long long sum : sums) EXPECT_EQ(sum, expected);
  EXPECT_FALSE(cells->IsStorage64Bit());
  EXPECT_EQ(cells->GetMTime(), before);
}

// The plane cutter reads its input's triangles through the adapter: cutting one mesh from many
// threads, each with a cutter of its own, gives every thread the whole section.
TEST(TriangleCellsThreads, CuttersOfOneMeshEachGetTheSection) {
  constexpr int kThreads = 6, kStrip = 2000;
  auto mesh = NarrowStrip(kStrip);
  std::vector<vtkIdType> lines(kThreads, 0);
  OnThreads(kThreads, [&](int t) {
    vtkNew<vl::vtkPlaneCutter> cutter;
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(0, 0, 0.25);
    plane->SetNormal(0, 0, 1);
    cutter->SetInputData(mesh);
    cutter->SetPlane(plane);
    cutter->Update();
    lines[size_t(t)] = CutLines(cutter->GetOutputDataObject(0));
  });
  EXPECT_FALSE(mesh->GetPolys()->IsStorage64Bit());
  EXPECT_GE(lines[0], kStrip) << "every triangle crosses the plane";
  for (vtkIdType count : lines) EXPECT_EQ(count, lines[0]);
}
