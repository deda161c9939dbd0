/*
 * Ties points to a closed box of control points and moves them as the box is reshaped. The order
 * is: build the cage, compute the weights against its undeformed shape, move control points, then
 * apply the weights as often as needed. Row i of the table belongs to point i and column j to cage
 * point j, so reordering either side makes it stale, and only a change of size is detected.
 */
#include "xControlPointCage.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkMeanValueCoordinatesInterpolator.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A loop over points i = t, t + T, ... per thread of vtkMultiThreader's default count.
template <class Body>
void ForEachStrided(vtkIdType count, Body& body) {
  // The job and the body stay on the caller's stack; this works because SingleMethodExecute
  // returns only after all its threads have finished.
  struct Job {
    vtkIdType count;
    Body* body;
  } job{count, &body};
  vtkNew<vtkMultiThreader> threader;
  threader->SetSingleMethod(
      [](void* argument) -> VTK_THREAD_RETURN_TYPE {
        auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(argument);
        auto* j = static_cast<Job*>(info->UserData);
        for (vtkIdType i = info->ThreadID; i < j->count; i += info->NumberOfThreads) (*j->body)(int(info->ThreadID), i);
        return VTK_THREAD_RETURN_VALUE;
      },
      &job);
  threader->SingleMethodExecute();
}

// A loop over points in one contiguous block per thread: for passes that write every point, so
// no two threads write into the same cache line.
template <class Body>
void ForEachBlock(vtkIdType count, Body& body) {
  struct Job {
    vtkIdType count;
    Body* body;
  } job{count, &body};
  vtkNew<vtkMultiThreader> threader;
  threader->SetSingleMethod(
      [](void* argument) -> VTK_THREAD_RETURN_TYPE {
        auto* info = static_cast<vtkMultiThreader::ThreadInfo*>(argument);
        auto* j = static_cast<Job*>(info->UserData);
        const vtkIdType threads = info->NumberOfThreads, t = info->ThreadID;
        // Multiplying before dividing makes neighbouring blocks meet without gap or overlap: 10
        // points on 4 threads split at 0, 2, 5, 7 and 10. With fewer points than threads some
        // blocks are empty.
        const vtkIdType begin = j->count * t / threads, end = j->count * (t + 1) / threads;
        for (vtkIdType i = begin; i < end; ++i) (*j->body)(int(t), i);
        return VTK_THREAD_RETURN_VALUE;
      },
      &job);
  threader->SingleMethodExecute();
}

// The strided loop's threader starts from the same default, so the thread index it passes to its
// body stays below this count and can index a per-thread array.
int ThreadCount() {
  vtkNew<vtkMultiThreader> threader;
  return threader->GetNumberOfThreads();
}

}  // namespace

void BuildBoxCage(const double b[6], vtkPolyData* cage) {
  const double x0 = b[0], x1 = b[1], y0 = b[2], y1 = b[3], z0 = b[4], z1 = b[5];
  const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, zm = (z0 + z1) / 2;
  const std::array<std::array<double, 2>, 8> rim = {
      {{x0, y0}, {xm, y0}, {x1, y0}, {x1, ym}, {x1, y1}, {xm, y1}, {x0, y1}, {x0, ym}}};
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  points->InsertNextPoint(xm, ym, z0);
  for (const double z : {z0, zm, z1})
    for (const auto& r : rim) points->InsertNextPoint(r[0], r[1], z);
  points->InsertNextPoint(xm, ym, z1);
  vtkNew<vtkCellArray> triangles;
  for (vtkIdType B = 0; B < 8; ++B) {
    // F, M and T are this column's bottom point and the previous column's middle and top points, P
    // the previous bottom one; column 0 wraps round to column 7. For B = 0 they are 1, 16, 24 and
    // 8, and the first triangle is (1, 8, 0). The corner order sets the outward normals, so keep
    // it.
    const vtkIdType F = B + 1, P = B > 0 ? B : 8, M = B > 0 ? B + 8 : 16, T = B > 0 ? B + 16 : 24;
    const vtkIdType cells[6][3] = {{F, P, 0}, {M, P, F}, {F, B + 9, M}, {T, M, B + 9}, {B + 9, B + 17, T}, {T, B + 17, 25}};
    for (const auto& c : cells) triangles->InsertNextCell(3, c);
  }
  cage->Initialize();
  cage->SetPoints(points);
  cage->SetPolys(triangles);
}

void ComputeCageWeights(vtkPoints* points, vtkPolyData* cage, vtkDoubleArray* weights) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  const int m = int(cage->GetNumberOfPoints());
  weights->SetNumberOfComponents(m);
  weights->SetNumberOfTuples(n);
  if (n == 0 || m == 0) return;
  // Each thread reads the triangles from its own copy and the cage points as doubles.
  std::vector<vtkSmartPointer<vtkCellArray>> triangles(static_cast<size_t>(ThreadCount()));
  for (auto& copy : triangles) {
    copy = vtkSmartPointer<vtkCellArray>::New();
    copy->DeepCopy(cage->GetPolys());
  }
  vtkNew<vtkPoints> corners;
  corners->SetDataTypeToDouble();
  corners->DeepCopy(cage->GetPoints());
  double* out = weights->GetPointer(0);
  double bounds[6];
  corners->GetBounds(bounds);
  // The snap distance follows the cage's size. The factor below acts on squares, so it means a
  // millionth of the diagonal: for a diagonal of 100, snap2 is 1e-8 and points within 1e-4 of a
  // control point snap.
  const double diagonal2 = (bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) + (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                           (bounds[5] - bounds[4]) * (bounds[5] - bounds[4]);
  // VTK's own vertex test only catches points closer than 1e-8; a mesh point within rounding of a
  // control point (the poles of a mesh touching its box) comes out far off, so it is tied to that
  // point alone.
  const double snap2 = 1e-12 * diagonal2;
  std::vector<double> c(static_cast<size_t>(3 * m));
  for (int j = 0; j < m; ++j) corners->GetPoint(j, &c[static_cast<size_t>(3 * j)]);
  auto body = [&](int thread, vtkIdType i) {
    double p[3];
    points->GetPoint(i, p);
    double* row = out + i * m;
    // The first control point in range takes the whole weight, so the row still sums to 1 when a
    // flat box makes control points coincide. The <= keeps exact hits working when the box has no
    // extent and snap2 is 0.
    for (int j = 0; j < m; ++j)
      if (vtkMath::Distance2BetweenPoints(p, &c[static_cast<size_t>(3 * j)]) <= snap2) {
        std::fill(row, row + m, 0.0);
        row[j] = 1.0;
        return;
      }
    vtkMeanValueCoordinatesInterpolator::ComputeInterpolationWeights(p, corners, triangles[size_t(thread)], out + i * m);
  };
  ForEachStrided(n, body);
}

// The old positions are never read: each point is rebuilt from its row and the present cage, so
// repeated calls do not accumulate error.
bool ApplyCageWeights(vtkDoubleArray* weights, vtkPolyData* cage, vtkPoints* points) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  const int m = int(cage->GetNumberOfPoints());
  if (!weights || weights->GetNumberOfComponents() != m || weights->GetNumberOfTuples() != n || m == 0) return false;
  std::vector<double> c(size_t(3 * m));
  for (int j = 0; j < m; ++j) cage->GetPoint(j, &c[size_t(3 * j)]);
  const double* w = weights->GetPointer(0);
  vtkDataArray* data = points->GetData();
  auto* floats = data->GetDataType() == VTK_FLOAT ? static_cast<float*>(data->GetVoidPointer(0)) : nullptr;
  auto body = [&](int, vtkIdType i) {
    double p[3] = {0, 0, 0};
    const double* row = w + i * m;
    for (int j = 0; j < m; ++j)
      for (int k = 0; k < 3; ++k) p[k] += row[j] * c[size_t(3 * j + k)];
    if (floats) {
      for (int k = 0; k < 3; ++k) floats[3 * i + k] = float(p[k]);
    } else {
      data->SetTuple(i, p);
    }
  };
  ForEachBlock(n, body);
  // Writing through the raw pointer does not change the modification time, so without this call
  // cached bounds and pipeline consumers would keep the old shape.
  points->Modified();
  return true;
}
