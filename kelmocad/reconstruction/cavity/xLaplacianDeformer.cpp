/*
 * Moves a region of a triangle mesh so that its anchors approach given positions while the rest
 * keeps the local shape described by Laplacian coordinates, each vertex minus the mean of its
 * region neighbours. Deform checks the input, puts the anchors ahead of the free vertices and
 * hands this one list to BuildSystem, then to Solve. BuildSystem factorises two least-squares
 * systems with the same layout, Laplacian rows first and weighted anchor rows after them. Solve
 * uses the first to find how the details turn and the second to place them at their old size. Both
 * share the System in Data, so BuildSystem must succeed before Solve runs.
 */
#include "xLaplacianDeformer.h"

#include "xTriangleCells.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>

#include <tbb/parallel_invoke.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Triplet = Eigen::Triplet<double, int>;
using Solver = Eigen::SimplicialCholesky<SparseMatrix>;

// A pivot this small against the largest one means the normal matrix is singular in all but
// rounding (a region part no anchor holds): its solution would be arbitrary.
constexpr double SingularPivotRatio = 1e-13;

void EmitRow(int row, const std::map<int, double>& columns, std::vector<Triplet>& out) {
  for (const auto& [column, value] : columns) out.emplace_back(row, column, value);
}

// Builds A from the Laplacian part plus one weighted identity row triple per anchor, keeps A^T
// and factorises A^T A.  False when the factorisation fails or is numerically singular.
bool Factorise(std::vector<Triplet> triplets, int rows, int columns, int anchors, const std::vector<double>& weights,
               SparseMatrix& transposed, std::unique_ptr<Solver>& solver) {
  const int m3 = columns;
  // Anchor a sits in columns 3a to 3a+2, which holds only because anchors come first in the
  // region. With weight 0.5 the row reads 0.5 * x = 0.5 * target, so an anchor is a soft
  // constraint that pulls with 0.25 times its squared error.
  for (int a = 0; a < anchors; ++a)
    for (int k = 0; k < 3; ++k) triplets.emplace_back(m3 + 3 * a + k, 3 * a + k, weights[std::size_t(a)]);
  SparseMatrix a(rows, columns);
  a.setFromTriplets(triplets.begin(), triplets.end());
  transposed = a.transpose();
  const SparseMatrix normal = transposed * a;
  solver = std::make_unique<Solver>();
  solver->compute(normal);
  if (solver->info() != Eigen::Success) return false;
  // The solver's default mode is LDL^T, so D holds the pivots. With a largest pivot of 2 the
  // smallest must exceed 2e-13; a zero or negative one is refused too.
  const Eigen::VectorXd d = solver->vectorD();
  if (d.size() == 0 || !d.allFinite()) return false;
  return d.minCoeff() > SingularPivotRatio * d.cwiseAbs().maxCoeff();
}

}  // namespace

struct xLaplacianDeformer::System {
  int RegionSize = 0;
  Eigen::VectorXd Delta;
  // The first pass's right-hand side of the Laplacian rows: zero, except for rings too small to
  // fit a similarity, whose rows ask for the undeformed Laplacian coordinate itself.
  Eigen::VectorXd FirstPassRhs;
  SparseMatrix FirstTransposed;
  SparseMatrix SecondTransposed;
  std::unique_ptr<Solver> FirstSolver;
  std::unique_ptr<Solver> SecondSolver;
  // Points at the vector the caller passed to BuildSystem, not at a copy: that vector must outlive
  // Solve, as Deform's local one does.
  const std::vector<std::int32_t>* Region = nullptr;
  const std::vector<double>* Weights = nullptr;
  SparseMatrix Laplacian;
  std::vector<double> DeltaLengths;
  // Laplacian rows first, then three rows per anchor. Solve rewrites the first part between the
  // passes and leaves the anchor part as it is.
  Eigen::VectorXd Rhs;
};

// The point count is taken once here and sizes the buffers and checks in Deform, so the mesh must
// keep its number of points as long as the deformer is used.
xLaplacianDeformer::xLaplacianDeformer(vtkPolyData* mesh) : Input(mesh) {
  PointCount = mesh ? mesh->GetNumberOfPoints() : 0;
  CellCount = mesh ? mesh->GetNumberOfCells() : 0;
}

xLaplacianDeformer::~xLaplacianDeformer() = default;

// The first handleCount anchors are drawn to handleTargets, in the same order, and the remaining
// ones to their present place. When the input is refused or the solve fails, the output still
// receives the mesh with its points unmoved and the result is false; a null output is left at
// once.
bool xLaplacianDeformer::Deform(vtkPolyData* output, std::vector<std::int32_t> anchors,
                                std::vector<std::int32_t> freeVertices, int handleCount, vtkPoints* handleTargets) {
  if (!output) return false;
  const std::size_t n = std::size_t(PointCount);
  std::vector<double> positions(3 * n);
  vtkPoints* points = Input ? Input->GetPoints() : nullptr;
  for (std::size_t i = 0; i < n; ++i) points->GetPoint(vtkIdType(i), &positions[3 * i]);
  std::vector<std::int32_t> triangles;
  vtkCellArray* polys = Input ? Input->GetPolys() : nullptr;
  const xTriangleCells cells(polys);
  bool valid = cells.IsTriangles();
  triangles.reserve(std::size_t(3 * cells.NumberOfTriangles()));
  // A bad id is still pushed, but it clears valid, and the list is not used after that.
  for (vtkIdType t = 0; valid && t < cells.NumberOfTriangles(); ++t)
    for (int k = 0; k < 3; ++k) {
      const auto id = std::int32_t(cells.Id(t, k) & 0xffffffff);
      valid = valid && id >= 0 && std::size_t(id) < n;
      triangles.push_back(id);
    }

  std::vector<std::int32_t> region(anchors);
  region.insert(region.end(), freeVertices.begin(), freeVertices.end());
  const int u = int(anchors.size());
  valid = valid && handleCount >= 0 && handleCount <= u &&
          (handleCount == 0 || (handleTargets && handleTargets->GetNumberOfPoints() >= handleCount));
  // A vertex may appear once in anchors and free vertices together, because BuildSystem keeps a
  // single region slot per vertex. Anchors {4, 7} with free vertices {7} are refused.
  std::vector<std::uint8_t> listed(n, 0);
  for (std::int32_t v : region) {
    valid = valid && v >= 0 && std::size_t(v) < n && !listed[std::size_t(v)];
    if (valid) listed[std::size_t(v)] = 1;
  }

  bool solved = false;
  if (valid && !region.empty()) {
    const std::vector<double> weights(std::size_t(u), 0.5);
    std::vector<double> constraints(3 * std::size_t(u));
    for (int a = 0; a < u; ++a) {
      if (a < handleCount)
        handleTargets->GetPoint(a, &constraints[3 * std::size_t(a)]);
      else
        std::copy_n(&positions[3 * std::size_t(anchors[std::size_t(a)])], 3, &constraints[3 * std::size_t(a)]);
    }
    // BuildSystem reads the undeformed shape from this copy and Solve overwrites it, so positions
    // changes only after a full success.
    std::vector<double> solvedPositions(positions);
    solved = BuildSystem(triangles, solvedPositions, region, u, weights) &&
             Solve(constraints, u, solvedPositions, weights, handleCount);
    if (solved) positions.swap(solvedPositions);
  } else if (valid) {
    solved = true;  // nothing to move
  }

  vtkNew<vtkPoints> result;
  result->SetDataTypeToFloat();
  result->SetNumberOfPoints(vtkIdType(n));
  if (solved) {
    for (std::size_t i = 0; i < n; ++i)
      result->SetPoint(vtkIdType(i), float(positions[3 * i]), float(positions[3 * i + 1]), float(positions[3 * i + 2]));
  } else if (points) {
    for (std::size_t i = 0; i < n; ++i) result->SetPoint(vtkIdType(i), points->GetPoint(vtkIdType(i)));
  }
  vtkNew<vtkCellArray> triangleCells;
  if (polys) triangleCells->DeepCopy(polys);
  output->SetPoints(result);
  output->SetPolys(triangleCells);
  return solved;
}

// Region slot r owns the unknowns 3r to 3r+2, and both matrices and Solve rely on that numbering.
// False means that a part of the region is not held or that a factorisation failed.
bool xLaplacianDeformer::BuildSystem(const std::vector<std::int32_t>& triangles, const std::vector<double>& positions,
                                     const std::vector<std::int32_t>& region, int anchorCount,
                                     const std::vector<double>& weights) {
  Data = std::make_unique<System>();
  System& s = *Data;
  const int m = int(region.size());
  s.RegionSize = m;
  std::vector<int> index(std::size_t(PointCount), -1);
  for (int r = 0; r < m; ++r) index[std::size_t(region[std::size_t(r)])] = r;

  // Each triangle edge is stored from its start corner to its end corner, so a closed fan with
  // consistent winding lists each neighbour once. Vertices outside the region drop out and exert
  // no pull: the region stays attached to its surroundings only through its anchors.
  std::vector<std::vector<int>> ring(static_cast<std::size_t>(m));
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const int a = index[std::size_t(triangles[t + std::size_t(k)])];
      const int b = index[std::size_t(triangles[t + std::size_t((k + 1) % 3)])];
      if (a >= 0 && b >= 0) ring[std::size_t(a)].push_back(b);
    }

  // Every connected part of the region needs an anchor (or a vertex whose identity row pins it):
  // otherwise the normal matrices are singular and the solution arbitrary.
  std::vector<int> parent(static_cast<std::size_t>(m));
  std::iota(parent.begin(), parent.end(), 0);
  // Union-find root search that shortens the path as it climbs, which keeps later lookups short.
  const auto root = [&parent](int x) {
    while (parent[std::size_t(x)] != x) x = parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
    return x;
  };
  for (int r = 0; r < m; ++r)
    for (int q : ring[std::size_t(r)]) parent[std::size_t(root(r))] = root(q);
  // Marking has to wait until all unions are done, since a root found earlier could still be
  // merged under another.
  std::vector<std::uint8_t> held(static_cast<std::size_t>(m), 0);
  for (int r = 0; r < m; ++r)
    if (r < anchorCount || ring[std::size_t(r)].empty()) held[std::size_t(root(r))] = 1;
  for (int r = 0; r < m; ++r)
    if (!held[std::size_t(root(r))]) return false;

  const int m3 = 3 * m;
  Eigen::VectorXd x0(m3);
  for (int r = 0; r < m; ++r)
    for (int k = 0; k < 3; ++k) x0[3 * r + k] = positions[3 * std::size_t(region[std::size_t(r)]) + std::size_t(k)];

  std::vector<std::map<int, double>> rows(static_cast<std::size_t>(m3));
  std::vector<Triplet> laplacianTriplets;
  // With four neighbours a row holds 1 and four times -0.25, so it gives the offset from their
  // mean. Without neighbours it is a plain identity row, and the coordinate is the position
  // itself. These triplets are emitted before the same rows are extended below, so the second
  // system keeps the pure Laplacian.
  for (int r = 0; r < m; ++r) {
    const auto& list = ring[std::size_t(r)];
    for (int k = 0; k < 3; ++k) {
      auto& row = rows[std::size_t(3 * r + k)];
      row[3 * r + k] = 1.0;
      for (int q : list) row[3 * q + k] = -1.0 / double(list.size());
      EmitRow(3 * r + k, row, laplacianTriplets);
    }
  }
  s.Laplacian.resize(m3, m3);
  s.Laplacian.setFromTriplets(laplacianTriplets.begin(), laplacianTriplets.end());
  s.Delta = s.Laplacian * x0;
  s.DeltaLengths.resize(std::size_t(m));
  for (int r = 0; r < m; ++r) s.DeltaLengths[std::size_t(r)] = s.Delta.segment<3>(3 * r).norm();

  s.FirstPassRhs = Eigen::VectorXd::Zero(m3);
  std::vector<Triplet> invariantTriplets;
  // The deformed Laplacian coordinate should equal the old one after the similarity (scale,
  // rotation linearised, shift) that best carries the vertex and its ring to their new places.
  // That fit is linear in the unknown positions, so it can be moved into the matrix and the row
  // asks for zero.
  for (int r = 0; r < m; ++r) {
    std::vector<int> members(1, r);
    members.insert(members.end(), ring[std::size_t(r)].begin(), ring[std::size_t(r)].end());
    const int b = int(members.size());
    // Each member gives three equations for seven unknowns: two members give 6, too few, and three
    // give 9.
    bool fitted = b >= 3;
    Eigen::MatrixXd transform;
    if (fitted) {
      // Columns are the scale, the three rotation terms h1 to h3 and the three shifts. The first
      // row reads x' = s*x + h2*z - h3*y + shift.
      Eigen::MatrixXd a = Eigen::MatrixXd::Zero(3 * b, 7);
      for (int w = 0; w < b; ++w) {
        const double x = x0[3 * members[std::size_t(w)]], y = x0[3 * members[std::size_t(w)] + 1],
                     z = x0[3 * members[std::size_t(w)] + 2];
        a.row(3 * w) << x, 0, z, -y, 1, 0, 0;
        a.row(3 * w + 1) << y, -z, 0, x, 0, 1, 0;
        a.row(3 * w + 2) << z, y, -x, 0, 0, 0, 1;
      }
      const Eigen::PartialPivLU<Eigen::MatrixXd> lu(a.transpose() * a);
      // Collinear rings leave a rotation undetermined: no similarity to fit, as for small rings.
      fitted = lu.rcond() > 1e-12;
      // A 7 by 3b matrix that turns the ring's new coordinates into the fit's parameters. Its last
      // three rows, the shifts, go unused because a Laplacian coordinate is a difference and does
      // not shift.
      if (fitted) transform = lu.solve(a.transpose());
      fitted = fitted && transform.allFinite();
    }
    const double dx = s.Delta[3 * r], dy = s.Delta[3 * r + 1], dz = s.Delta[3 * r + 2];
    for (int k = 0; k < 3; ++k) {
      auto& row = rows[std::size_t(3 * r + k)];
      if (fitted) {
        for (int w = 0; w < 3 * b; ++w) {
          const int column = 3 * members[std::size_t(w / 3)] + w % 3;
          const double sw = transform(0, w), h1 = transform(1, w), h2 = transform(2, w), h3 = transform(3, w);
          double value = 0.0;
          if (k == 0) value = -dx * sw + dy * h3 - dz * h2;
          if (k == 1) value = -dx * h3 - dy * sw + dz * h1;
          if (k == 2) value = dx * h2 - dy * h1 - dz * sw;
          // Subtracts the transformed old coordinate. It has to add, since the vertex and its ring
          // already have Laplacian entries in some of these columns.
          row[column] += value;
        }
      } else {
        s.FirstPassRhs[3 * r + k] = s.Delta[3 * r + k];
      }
      EmitRow(3 * r + k, row, invariantTriplets);
    }
  }

  const int rowCount = m3 + 3 * anchorCount;
  bool first = false, second = false;
  // The two jobs may run at once: each takes its own copy of the triplets and writes to separate
  // members.
  tbb::parallel_invoke(
      [&] { first = Factorise(invariantTriplets, rowCount, m3, anchorCount, weights, s.FirstTransposed, s.FirstSolver); },
      [&] { second = Factorise(laplacianTriplets, rowCount, m3, anchorCount, weights, s.SecondTransposed, s.SecondSolver); });
  s.Rhs = Eigen::VectorXd::Zero(rowCount);
  s.Region = &region;
  s.Weights = &weights;
  return first && second;
}

// Positions is written only after both passes have succeeded. Anchors are overwritten with solved
// values like the other vertices, so they end near their targets, not exactly on them.
bool xLaplacianDeformer::Solve(const std::vector<double>& constraints, int anchorCount, std::vector<double>& positions,
                               const std::vector<double>& weights, int /*handleCount*/) {
  System& s = *Data;
  const int m3 = 3 * s.RegionSize;
  s.Rhs.head(m3) = s.FirstPassRhs;
  for (int a = 0; a < anchorCount; ++a)
    for (int k = 0; k < 3; ++k)
      s.Rhs[m3 + 3 * a + k] = weights[std::size_t(a)] * constraints[3 * std::size_t(a) + std::size_t(k)];
  const Eigen::VectorXd x1 = s.FirstSolver->solve(s.FirstTransposed * s.Rhs);
  if (s.FirstSolver->info() != Eigen::Success || !x1.allFinite()) return false;
  // The first pass may scale details along with the handles, so only the direction of its
  // coordinates is kept. An old length of 0.2 that came out as 0.4 is multiplied by 0.5.
  const Eigen::VectorXd deformed = s.Laplacian * x1;
  for (int r = 0; r < s.RegionSize; ++r) {
    const Eigen::Vector3d d = deformed.segment<3>(3 * r);
    const double length = d.norm();
    // A vanished Laplacian coordinate has no direction to rescale: it stays as it is.
    s.Rhs.segment<3>(3 * r) = length > 0.0 ? Eigen::Vector3d(d * (s.DeltaLengths[std::size_t(r)] / length)) : d;
  }
  const Eigen::VectorXd x2 = s.SecondSolver->solve(s.SecondTransposed * s.Rhs);
  if (s.SecondSolver->info() != Eigen::Success || !x2.allFinite()) return false;
  const auto& region = *s.Region;
  for (int r = 0; r < s.RegionSize; ++r)
    for (int k = 0; k < 3; ++k) positions[3 * std::size_t(region[std::size_t(r)]) + std::size_t(k)] = x2[3 * r + k];
  return true;
}
