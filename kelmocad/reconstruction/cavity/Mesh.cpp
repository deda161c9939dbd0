/*
 * Turns a vtkPolyData into indexed vertex and face records and derives normals and adjacency from
 * them. The constructor reads the points first, then the cells, recording for each corner the
 * faces that touch it, and ends with ComputeNormals, which needs these arrays complete. Neighbours
 * works later from the same incident lists.
 */
#include "Mesh.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace {

void Normalise(const double in[3], float out[3]) {
  const double length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  // A zero (or non-finite) length leaves the zero vector: no direction is better than a NaN one.
  if (!(length > 0.0) || !std::isfinite(length)) {
    out[0] = out[1] = out[2] = 0.0f;
    return;
  }
  for (int k = 0; k < 3; ++k) out[k] = float(in[k] / length);
}

}  // namespace

// A null input, or one without points, gives an empty mesh.
Mesh::Mesh(vtkPolyData* input) {
  vtkPoints* points = input ? input->GetPoints() : nullptr;
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  Vertices.resize(std::size_t(n));
  for (vtkIdType i = 0; i < n; ++i) {
    auto vertex = std::make_shared<Vertex3D>();
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) vertex->Position[k] = float(p[k]);
    Vertices[std::size_t(i)] = std::move(vertex);
  }
  Incident.resize(std::size_t(n));
  vtkCellArray* polys = input ? input->GetPolys() : nullptr;
  if (polys && n > 0) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
      if (count < 3) continue;
      auto face = std::make_shared<Face>();
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        // The low 32 bits are read as signed, so an id of -1 stays -1 and fails the range test
        // below.
        face->Corners[k] = std::int32_t(ids[k] & 0xffffffff);
        inside = inside && face->Corners[k] >= 0 && face->Corners[k] < n;
      }
      // A corner outside the points would index past every per-vertex array: such a cell is
      // dropped rather than trusted.
      if (!inside) continue;
      // The index is taken only once the cell has passed, so skipped cells leave no gap and face
      // numbers may differ from cell numbers.
      const std::int32_t f = std::int32_t(Faces.size());
      for (int k = 0; k < 3; ++k) {
        auto& list = Incident[std::size_t(face->Corners[k])];
        // Faces arrive in ascending order, so looking at the last entry is enough to list a face
        // once even when a triangle repeats a corner, as in (4, 7, 4).
        if (list.empty() || list.back() != f) list.push_back(f);
      }
      Faces.push_back(std::move(face));
    }
  }
  ComputeNormals();
}

// Runs two parallel passes, each iteration writing only its own record. The second pass reads face
// normals, so it must start after the first has returned.
void Mesh::ComputeNormals() {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, Faces.size()), [this](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t f = r.begin(); f != r.end(); ++f) {
      Face& face = *Faces[f];
      const float* a = Vertices[std::size_t(face.Corners[0])]->Position;
      const float* b = Vertices[std::size_t(face.Corners[1])]->Position;
      const float* c = Vertices[std::size_t(face.Corners[2])]->Position;
      const double u[3] = {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
      const double v[3] = {double(c[0]) - b[0], double(c[1]) - b[1], double(c[2]) - b[2]};
      // For a = (1, 0, 0), b = (0, 0, 0) and c = (0, 1, 0) this gives (0, 0, 1), although a, b, c
      // run clockwise seen from +z.
      const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      Normalise(cross, face.Normal);
    }
  });
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, Vertices.size()), [this](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t v = r.begin(); v != r.end(); ++v) {
      double sum[3] = {0.0, 0.0, 0.0};
      for (std::int32_t f : Incident[v])
        for (int k = 0; k < 3; ++k) sum[k] += Faces[std::size_t(f)]->Normal[k];
      // The floor of 1 avoids 0/0 for a vertex without faces, whose normal then stays zero. Face
      // normals have unit length or are zero, so large and small triangles weigh the same.
      const double count = double(std::max<std::size_t>(Incident[v].size(), 1));
      const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
      Normalise(mean, Vertices[v]->Normal);
    }
  });
}

// The returned reference points into the mesh and lives no longer than it. For faces (0, 1, 2) and
// (0, 2, 3), vertex 0 gets 1, 2, 3: the search keeps the shared corner 2 from appearing twice.
const std::vector<std::vector<std::int32_t>>& Mesh::Neighbours() {
  if (NeighbourLists.size() == Vertices.size()) return NeighbourLists;
  NeighbourLists.assign(Vertices.size(), {});
  for (std::size_t v = 0; v < Vertices.size(); ++v) {
    auto& list = NeighbourLists[v];
    for (std::int32_t f : Incident[v])
      for (std::int32_t corner : Faces[std::size_t(f)]->Corners)
        if (corner != std::int32_t(v) && std::find(list.begin(), list.end(), corner) == list.end())
          list.push_back(corner);
  }
  return NeighbourLists;
}
