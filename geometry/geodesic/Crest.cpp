/*
 * Estimates principal curvatures, their directions and their derivatives along those directions by
 * fitting a cubic height function around each vertex. Compute drives the steps in a fixed order:
 * Load copies coordinates and normals and builds the adjacency, creases are marked if an angle is
 * set, CollectNeighbourhoods gathers the points of each fit, and FitVertices solves the fits in
 * parallel. Line extraction comes last because it reads the finished record. Neighbourhoods are
 * gathered serially because they share `marks`; the fits only read members and write their own
 * vertices' entries.
 */
#include "Crest.h"

#include "CrestCreases.h"
#include "CurvatureData.h"
#include "Eigens.h"
#include "SvdSolve.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>

namespace {

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Normalize3(double v[3]) {
  const double l = std::sqrt(Dot3(v, v));
  if (l > 0)
    for (int c = 0; c < 3; ++c) v[c] /= l;
}

// The 1-based work arrays of one range of fits, grown to the largest neighbourhood.
struct FitWork {
  // Row and column 0 stay unused because the solvers count from 1. The row pointers are set again
  // after each growth, since assign may move the storage. Capacity starts at -1 so that even an
  // empty ring gets valid arrays.
  void Resize(int rows) {
    if (rows <= capacity) return;
    capacity = rows;
    aData.assign(std::size_t(rows + 1) * 8, 0.0);
    aRows.resize(std::size_t(rows) + 1);
    for (int i = 0; i <= rows; ++i) aRows[i] = aData.data() + std::size_t(i) * 8;
    b.assign(std::size_t(rows) + 1, 0.0);
  }
  int capacity = -1;
  std::vector<double> aData, b;
  std::vector<double*> aRows;
  double vData[8][8] = {}, w[8] = {}, x[8] = {};
  // These point into this object's own vData, so a copied FitWork would still refer to the
  // original's rows.
  double* vRows[8] = {vData[0], vData[1], vData[2], vData[3], vData[4], vData[5], vData[6], vData[7]};
};

}  // namespace

bool Crest::Load(vtkPolyData* mesh) {
  if (!mesh || !mesh->GetPoints()) {
    error = "The mesh has no points.";
    return false;
  }
  vtkDataArray* meshNormals = mesh->GetPointData()->GetNormals();
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (!meshNormals || meshNormals->GetNumberOfComponents() != 3 || meshNormals->GetNumberOfTuples() != n) {
    error = "The mesh has no point normals.";
    return false;
  }
  positions.resize(3 * std::size_t(n));
  normals.resize(3 * std::size_t(n));
  vtkSMPTools::For(0, n, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      mesh->GetPoints()->GetPoint(i, &positions[3 * i]);
      meshNormals->GetTuple(i, &normals[3 * i]);
    }
  });
  neighbours.assign(n, {});
  faces.clear();
  vtkCellArray* polys = mesh->GetPolys();
  vtkNew<vtkIdList> cell;
  for (polys->InitTraversal(); polys->GetNextCell(cell);) {
    if (cell->GetNumberOfIds() != 3) {
      error = "The mesh has polygons that are not triangles.";
      return false;
    }
    const int v[3] = {int(cell->GetId(0)), int(cell->GetId(1)), int(cell->GetId(2))};
    // Checked before the indices are used, as they address `neighbours` here and the coordinate
    // arrays later.
    if (std::any_of(v, v + 3, [n](int id) { return id < 0 || id >= n; })) {
      error = "The mesh has triangles with vertices it does not hold.";
      return false;
    }
    faces.push_back({v[0], v[1], v[2]});
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) {
        if (j == k) continue;
        auto& list = neighbours[v[k]];
        // Keeps each list sorted and free of duplicates, so an edge shared by two triangles counts
        // once: adding 5 to {2, 7} gives {2, 5, 7}, and adding it again changes nothing.
        const auto at = std::lower_bound(list.begin(), list.end(), v[j]);
        if (at == list.end() || *at != v[j]) list.insert(at, v[j]);
      }
  }
  return true;
}

// Walks depth first from the root. With RingDepth 3 it takes vertices at depths 1 and 2, so two
// rings. A marked vertex is not added again but is still expanded: it may have been met first at
// depth 2, where its neighbours were out of reach, and now be met at depth 1.
void Crest::CollectRing(int depth, int v, int root) {
  if (depth >= RingDepth) return;
  if (v == root) {
    if (marks[root] == root) return;
    marks[root] = root;
  } else {
    // A fit off a crease stops at it: the far side and the crease's own bent normals are no
    // part of a smooth height function here.
    if (!creaseVertices.empty() && creaseVertices[v] && !creaseVertices[root]) {
      marks[v] = root;
      return;
    }
    // A vertex facing away from the root is left out of the fit, yet the walk continues through
    // it.
    if (marks[v] != root && Dot3(&normals[3 * root], &normals[3 * v]) > 0)
      neighbourhoods[root].push_back(v);
    marks[v] = root;
  }
  for (const int w : neighbours[v]) CollectRing(depth + 1, w, root);
}

void Crest::CollectNeighbourhoods() {
  const int n = int(neighbours.size());
  // The root's index serves as the mark, so nothing needs clearing between vertices; -1 matches no
  // root.
  marks.assign(n, -1);
  neighbourhoods.assign(n, {});
  for (int i = 0; i < n; ++i) {
    CollectRing(0, i, i);
    // Every ring vertex faces away: fit on the 1-ring whatever its normals.
    if (neighbourhoods[i].empty()) neighbourhoods[i] = neighbours[i];
  }
}

void Crest::FitVertices(int begin, int end, CurvatureData& data) const {
  FitWork work;
  const SvdSolve svd;
  const Eigens eigens;
  for (int i = begin; i < end; ++i) {
    const double* p = &positions[3 * i];
    const double* nrm = &normals[3 * i];
    double e1[3], e2[3];
    // Using the larger of the x and y components keeps e1 non-zero for any non-zero normal. The
    // normal (0, 0, 1) gives e1 = (1, 0, 0) and e2 = (0, 1, 0).
    if (std::fabs(nrm[1]) > std::fabs(nrm[0])) {
      e1[0] = 0, e1[1] = -nrm[2], e1[2] = nrm[1];
    } else {
      e1[0] = nrm[2], e1[1] = 0, e1[2] = -nrm[0];
    }
    Normalize3(e1);
    e2[0] = nrm[1] * e1[2] - nrm[2] * e1[1];
    e2[1] = nrm[2] * e1[0] - nrm[0] * e1[2];
    e2[2] = nrm[0] * e1[1] - nrm[1] * e1[0];
    Normalize3(e2);
    const std::vector<int>& ring = neighbourhoods[i];
    work.Resize(3 * int(ring.size()));
    int rows = 0;
    for (const int j : ring) {
      const double* q = &positions[3 * j];
      const double* nj = &normals[3 * j];
      const double c = Dot3(nj, nrm);
      // A neighbour normal perpendicular to this one gives no slope.
      if (c == 0.0) continue;
      const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
      const double u = Dot3(d, e1), v = Dot3(d, e2), h = Dot3(d, nrm);
      double* r1 = work.aRows[rows + 1];
      double* r2 = work.aRows[rows + 2];
      double* r3 = work.aRows[rows + 3];
      // The rows state the height A u²/2 + B uv + C v²/2 + D u³ + E u²v + F uv² + G v³ and its
      // slopes in u and v. At u = 1, v = 0 they read A/2 + D, A + 3D and B + E.
      const double row1[7] = {u * u / 2, u * v, v * v / 2, u * u * u, u * u * v, u * v * v, v * v * v};
      const double row2[7] = {u, v, 0, 3 * u * u, 2 * u * v, v * v, 0};
      const double row3[7] = {0, u, v, 0, u * u, 2 * u * v, 3 * v * v};
      std::copy(row1, row1 + 7, r1 + 1);
      std::copy(row2, row2 + 7, r2 + 1);
      std::copy(row3, row3 + 7, r3 + 1);
      work.b[rows + 1] = h;
      // A height function's normal is parallel to (-slope u, -slope v, 1), so dividing by c
      // recovers the slopes: components 0.6 along e1 and 0.8 along the normal give -0.75.
      work.b[rows + 2] = -Dot3(nj, e1) / c;
      work.b[rows + 3] = -Dot3(nj, e2) / c;
      rows += 3;
    }
    double* coefficient = work.x;  // 1-based A .. G
    std::fill(coefficient, coefficient + 8, 0.0);
    if (rows > 0) {
      svd.Decompose(work.aRows.data(), rows, 7, work.w, work.vRows);
      double wmax = 0;
      for (int k = 1; k <= 7; ++k) wmax = std::max(wmax, work.w[k]);
      for (int k = 1; k <= 7; ++k)
        if (work.w[k] < 1e-6 * wmax) work.w[k] = 0;
      svd.BackSubstitute(work.aRows.data(), work.w, work.vRows, rows, 7, work.b.data(), coefficient);
    }
    const double A = coefficient[1], B = coefficient[2], C = coefficient[3], D = coefficient[4],
                 E = coefficient[5], F = coefficient[6], G = coefficient[7];
    // The height has no linear term, so the eigenvalues of its second derivatives [A B; B C] at
    // the vertex are the principal curvatures.
    double t[3][3] = {{0, 0, 0}, {0, A, B}, {0, B, C}}, vec[3][3] = {}, lambda[3] = {};
    double* tRows[3] = {t[0], t[1], t[2]};
    double* vRows[3] = {vec[0], vec[1], vec[2]};
    int rotations = 0;
    eigens.Jacobi(tRows, 2, lambda, vRows, rotations);
    // The comparison is signed: 0.2 and -0.5 give kmax 0.2 and kmin -0.5.
    const int first = lambda[2] > lambda[1] ? 2 : 1, second = 3 - first;
    const auto direction = [&](int k, double out[3]) {
      const double a = vec[1][k], b = vec[2][k];
      for (int c = 0; c < 3; ++c) out[c] = a * e1[c] + b * e2[c];
      Normalize3(out);
      // The third derivative of the height along (a, b); for a = 1, b = 0 it is 6D. Reversing the
      // eigenvector flips both this value and the direction, so the two must be read together.
      return 6 * (D * a * a * a + E * a * a * b + F * a * b * b + G * b * b * b);
    };
    data.kmax[i] = lambda[first];
    data.kmin[i] = lambda[second];
    data.emax[i] = direction(first, &data.tmax[3 * i]);
    data.emin[i] = direction(second, &data.tmin[3 * i]);
    std::copy(nrm, nrm + 3, &data.normal[3 * i]);
  }
}

bool Crest::Compute(vtkPolyData* mesh, CurvatureData& data, bool extractLines) {
  error.clear();
  positions.clear();
  faces.clear();
  RingDepth = 3;
  const vtkIdType n = mesh ? mesh->GetNumberOfPoints() : 0;
  // FitVertices writes the record by vertex index, so its size must match before any fit runs.
  if (mesh && data.GetNumberOfVertices() != n) error = "The curvature record is not made for this mesh.";
  if (!error.empty() || !Load(mesh)) {
    data.Zero();
    positions.clear();
    faces.clear();
    if (extractLines) ExtractLines(data);
    return false;
  }
  // An empty list tells CollectRing that there are no barriers, so marks from an earlier mesh must
  // go.
  creaseVertices.clear();
  if (CreaseAngle > 0) {
    std::vector<CreaseEdge> creases[2];
    FindCreases(positions, faces, CreaseAngle * M_PI / 180, creases);
    if (!creases[0].empty() || !creases[1].empty()) {
      creaseVertices.assign(std::size_t(n), 0);
      for (const auto& kind : creases)
        for (const CreaseEdge& e : kind) creaseVertices[e.a] = creaseVertices[e.b] = 1;
    }
  }
  CollectNeighbourhoods();
  // Each range has its own FitWork, reused from vertex to vertex within it.
  vtkSMPTools::For(0, n, 1, [&](vtkIdType begin, vtkIdType end) {
    FitVertices(int(begin), int(end), data);
  });
  if (extractLines) ExtractLines(data);
  return true;
}
