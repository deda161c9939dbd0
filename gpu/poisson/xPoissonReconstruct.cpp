#include "xPoissonReconstruct.h"

#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xPoissonBackend.h"
#include "xPoissonParams.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool ValidVariant(const xPoissonParams& params) {
  return params.Degree >= 1 && params.Degree <= 4 && params.BoundaryType >= 1 &&
         params.BoundaryType <= 3;
}

// Keeps the points the solver can use (finite, with a normal of non-zero length), their normals
// made unit length as a solver without confidence weights reads them.
std::vector<float> UsablePoints(const std::vector<float>& oriented) {
  std::vector<float> usable;
  usable.reserve(oriented.size());
  for (size_t i = 0; i + 5 < oriented.size(); i += 6) {
    const float* p = &oriented[i];
    const double length = std::sqrt(double(p[3]) * p[3] + double(p[4]) * p[4] + double(p[5]) * p[5]);
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(p[0]) ||
        !std::isfinite(p[1]) || !std::isfinite(p[2]))
      continue;
    usable.insert(usable.end(), {p[0], p[1], p[2], float(p[3] / length), float(p[4] / length),
                                 float(p[5] / length)});
  }
  return usable;
}

// The longest side of the points' bounding box.
float LargestExtent(const std::vector<float>& oriented) {
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i + 5 < oriented.size(); i += 6)
    for (int c = 0; c < 3; ++c) {
      const float v = oriented[i + static_cast<size_t>(c)];
      if (i == 0 || v < lo[c]) lo[c] = v;
      if (i == 0 || v > hi[c]) hi[c] = v;
    }
  return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
}

// The solver's mesh into output: float points (every vertex, also those no triangle uses) and
// triangles, nothing else.
void ConvertPoissonMesh(const xPoissonMesh& mesh, vtkPolyData* output) {
  const vtkIdType count = static_cast<vtkIdType>(mesh.points.size() / 3);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i) {
    points->SetPoint(i, &mesh.points[3 * static_cast<size_t>(i)]);
  }
  const vtkIdType triangles = static_cast<vtkIdType>(mesh.triangles.size() / 3);
  vtkNew<vtkIdTypeArray> connectivity;
  connectivity->SetNumberOfValues(3 * triangles);
  for (vtkIdType i = 0; i < 3 * triangles; ++i) connectivity->SetValue(i, mesh.triangles[static_cast<size_t>(i)]);
  vtkNew<vtkIdTypeArray> offsets;
  offsets->SetNumberOfValues(triangles + 1);
  for (vtkIdType i = 0; i <= triangles; ++i) offsets->SetValue(i, 3 * i);
  vtkNew<vtkCellArray> polys;
  polys->SetData(offsets, connectivity);
  ClearMesh(output);
  output->SetPoints(points);
  output->SetPolys(polys);
  output->Modified();
}

// The solver closes its surface facing outwards whatever the normals say; the surface is to face
// along them.  By the divergence theorem the flux of p - c through a closed surface, sum of
// n . (p - c) over evenly spread samples, has the sign of the enclosed volume when the normals
// face out: where the points' flux and the surface's signed volume disagree, the triangles turn.
void FaceAlongTheNormals(const std::vector<float>& oriented, xPoissonMesh& mesh) {
  double centre[3] = {0, 0, 0};
  const size_t count = oriented.size() / 6;
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) centre[c] += oriented[6 * i + static_cast<size_t>(c)] / double(count);
  double flux = 0;
  for (size_t i = 0; i < count; ++i) {
    const float* p = &oriented[6 * i];
    for (int c = 0; c < 3; ++c) flux += p[3 + c] * (p[c] - centre[c]);
  }
  double volume = 0;
  const auto at = [&](int v, int c) { return double(mesh.points[3 * static_cast<size_t>(v) + static_cast<size_t>(c)]) - centre[c]; };
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const int a = mesh.triangles[t], b = mesh.triangles[t + 1], d = mesh.triangles[t + 2];
    volume += at(a, 0) * (at(b, 1) * at(d, 2) - at(b, 2) * at(d, 1)) -
              at(a, 1) * (at(b, 0) * at(d, 2) - at(b, 2) * at(d, 0)) +
              at(a, 2) * (at(b, 0) * at(d, 1) - at(b, 1) * at(d, 0));
  }
  if (flux * volume >= 0) return;
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) std::swap(mesh.triangles[t], mesh.triangles[t + 2]);
}

bool Execute(vtkPolyData* input, const xPoissonParams& params, vtkPolyData* output) {
  // The whole input is copied before the output is touched: they may be one mesh.
  const std::vector<float> read = ReadOrientedPoints(input);
  if (read.empty()) return false;  // no points or no normals: nothing was asked of the solver
  const std::vector<float> oriented = UsablePoints(read);
  // Points without a usable normal weigh nothing, and coincident points span nothing: there is
  // no surface to find, and the solver would divide by zero.
  if (oriented.empty() || !(LargestExtent(oriented) > 0.0f)) {
    ClearMesh(output);
    return false;
  }
  xPoissonMesh mesh;
  if (!PoissonBackend::Reconstruct(oriented, params, mesh) || mesh.triangles.empty()) {
    ClearMesh(output);
    return false;
  }
  FaceAlongTheNormals(oriented, mesh);
  ConvertPoissonMesh(mesh, output);
  return true;
}

}  // namespace

xPoissonParams DefaultPoissonParams(long long pointCount) {
  xPoissonParams params;
  params.KernelDepthSet = true;
  const auto n = static_cast<std::int32_t>(std::min<long long>(pointCount, INT32_MAX));
  // floor(n^(1/4)) without the rounding of pow: the largest d with d^4 <= n.
  std::int32_t depth = 0;
  while (depth < 6 && static_cast<long long>(depth + 1) * (depth + 1) * (depth + 1) * (depth + 1) <= n) ++depth;
  params.Depth = std::max(1, depth);
  params.KernelDepth = std::max(0, params.Depth - 3);
  return params;
}

std::vector<float> ReadOrientedPoints(vtkPolyData* input) {
  std::vector<float> oriented;
  vtkDataArray* normals = input ? input->GetPointData()->GetNormals() : nullptr;
  if (!input || !input->GetPoints() || !normals || normals->GetNumberOfComponents() != 3) return oriented;
  const vtkIdType n = std::min(input->GetNumberOfPoints(), normals->GetNumberOfTuples());
  oriented.resize(6 * static_cast<size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], d[3];
    input->GetPoint(i, p);
    normals->GetTuple(i, d);
    float* o = &oriented[6 * static_cast<size_t>(i)];
    for (int c = 0; c < 3; ++c) {
      o[c] = static_cast<float>(p[c]);
      o[3 + c] = static_cast<float>(d[c]);
    }
  }
  return oriented;
}

bool PoissonDispatch(vtkPolyData* input, xPoissonParams& params, vtkPolyData* output) {
  if (!input || !output) return false;
  // A mesh's own triangles give the better orientation; a point set keeps what its caller attached.
  if (input->GetNumberOfPolys() > 0 && !HasPointAndCellNormals(input)) UpdateMeshNormals(input);
  if (!ValidVariant(params)) return false;
  return Execute(input, params, output);
}

bool PoissonReconstruct(vtkPolyData* input, xPoissonParams& params, vtkPolyData* output) {
  if (!params.MaxSolveDepthSet) params.MaxSolveDepth = params.Depth;
  return PoissonDispatch(input, params, output);
}

bool PoissonReconstructDefault(vtkPolyData* input, vtkPolyData* output) {
  xPoissonParams params = DefaultPoissonParams(input ? input->GetNumberOfPoints() : 0);
  return PoissonReconstruct(input, params, output);
}
