/*
 * Thins a triangle mesh by merging the two ends of an edge into one vertex, pass after pass, each
 * pass admitting larger errors. Simplify drives the passes; Update prepares the plane quadrics,
 * the edge errors and the vertex-to-triangle table in refs, and EdgeError picks the merged
 * position. UpdateTriangles applies a collapse only after Flipped, StrandsLockedVertex and
 * KeepsManifold have let it through. Deleted triangles are merely flagged, so the indices in refs
 * hold until the next Update drops them and rebuilds the table. Compact renumbers what is left.
 */
#include "xQuadricDecimator.h"

#include <algorithm>
#include <cmath>

namespace {

// Evaluates the quadric at a point, which gives the sum of squared distances to the planes added
// into it. q is the upper triangle of a symmetric 4x4 matrix, row by row. For the single plane z =
// 2, q[7] = 1, q[8] = -2 and q[9] = 4, so z = 5 gives 25 - 20 + 4 = 9, the square of the distance
// 3.
double VertexError(const double q[10], double x, double y, double z) {
  return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y +
         2 * q[5] * y * z + 2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
}

// Determinant of a 3x3 matrix whose entries are picked from q by index, so one routine serves both
// the system matrix and the matrices of Cramer's rule.
double Det(const double m[10], int a11, int a12, int a13, int a21, int a22, int a23, int a31,
           int a32, int a33) {
  return m[a11] * m[a22] * m[a33] + m[a13] * m[a21] * m[a32] + m[a12] * m[a23] * m[a31] -
         m[a13] * m[a22] * m[a31] - m[a11] * m[a23] * m[a32] - m[a12] * m[a21] * m[a33];
}

void Unit(double v[3]) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector stays zero, so a triangle without area gets a zero normal and adds nothing to
  // the quadrics.
  if (l != 0) {
    for (int k = 0; k < 3; ++k) v[k] /= l;
  }
}

}  // namespace

double xQuadricDecimator::EdgeError(std::int32_t a, std::int32_t b, double p[3]) const {
  double q[10];
  for (int k = 0; k < 10; ++k) q[k] = vertices[a].q[k] + vertices[b].q[k];
  const bool locked = vertices[a].border && vertices[b].border;
  // A nonzero determinant means the quadric has a single stationary point, which Cramer's rule
  // yields directly. On flat or singly curved regions the planes do not fix one point and the
  // determinant vanishes.
  const double det = Det(q, 0, 1, 2, 1, 4, 5, 2, 5, 7);
  if (det != 0 && !locked) {
    p[0] = -1 / det * Det(q, 1, 2, 3, 4, 5, 6, 5, 7, 8);
    p[1] = 1 / det * Det(q, 0, 2, 3, 1, 5, 6, 2, 7, 8);
    p[2] = -1 / det * Det(q, 0, 1, 3, 1, 4, 6, 2, 5, 8);
    return VertexError(q, p[0], p[1], p[2]);
  }
  const double* pa = vertices[a].p;
  const double* pb = vertices[b].p;
  // Without a unique optimum the two ends and the midpoint compete. On a tie the midpoint wins,
  // then b, which keeps the triangles of flat areas more even.
  const double mid[3] = {(pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2};
  const double ea = VertexError(q, pa[0], pa[1], pa[2]);
  const double eb = VertexError(q, pb[0], pb[1], pb[2]);
  const double em = VertexError(q, mid[0], mid[1], mid[2]);
  const double error = std::min({ea, eb, em});
  const double* chosen = error == em ? mid : (error == eb ? pb : pa);
  for (int k = 0; k < 3; ++k) p[k] = chosen[k];
  return error;
}

bool xQuadricDecimator::Flipped(const double p[3], std::int32_t a, std::int32_t b,
                                std::vector<std::uint8_t>& marks) const {
  const Vertex& va = vertices[a];
  // marks runs parallel to a's range in refs, and UpdateTriangles later reads it by the same k. It
  // is complete only when this method returns false, because a rejection leaves early.
  marks.assign(static_cast<size_t>(va.tcount), 0);
  for (std::int32_t k = 0; k < va.tcount; ++k) {
    const Ref& r = refs[va.tstart + k];
    const Triangle& t = triangles[r.tid];
    if (t.deleted) continue;
    const std::int32_t s = r.tvertex;
    const std::int32_t x = t.v[(s + 1) % 3], y = t.v[(s + 2) % 3];
    if (x == b || y == b) {
      marks[k] = 1;  // vanishes with the collapse
      continue;
    }
    double e[3], g[3];
    for (int c = 0; c < 3; ++c) {
      e[c] = vertices[x].p[c] - p[c];
      g[c] = vertices[y].p[c] - p[c];
    }
    Unit(e);
    Unit(g);
    // The two edges leaving the new position are almost in line, within about 2.6 degrees, so the
    // triangle would become a sliver with an unreliable normal.
    if (std::fabs(e[0] * g[0] + e[1] * g[1] + e[2] * g[2]) > 0.999) return true;
    double m[3] = {e[1] * g[2] - e[2] * g[1], e[2] * g[0] - e[0] * g[2], e[0] * g[1] - e[1] * g[0]};
    Unit(m);
    marks[k] = 0;
    // t.n is the normal from pass 0 and is not refreshed by collapses, so the limit of about 78
    // degrees applies to the total turn and small turns cannot add up unnoticed.
    if (m[0] * t.n[0] + m[1] * t.n[1] + m[2] * t.n[2] < 0.2) return true;
  }
  return false;
}

// A locked vertex must survive: a collapse of (a, b) that removes the last triangles of a locked
// third corner would drop it from the mesh (and move an open border).
bool xQuadricDecimator::StrandsLockedVertex(std::int32_t a, std::int32_t b) const {
  const Vertex& va = vertices[a];
  for (std::int32_t k = 0; k < va.tcount; ++k) {
    const Triangle& t = triangles[refs[va.tstart + k].tid];
    if (t.deleted) continue;
    const bool hasB = t.v[0] == b || t.v[1] == b || t.v[2] == b;
    if (!hasB) continue;
    for (int c = 0; c < 3; ++c) {
      const std::int32_t z = t.v[c];
      if (z == a || z == b || !vertices[z].border) continue;
      const Vertex& vz = vertices[z];
      // Counts the triangles that z would keep. Those holding both a and b vanish with the edge,
      // so if z has no others it would be left without a triangle.
      int alive = 0;
      for (std::int32_t m = 0; m < vz.tcount; ++m) {
        const Triangle& u = triangles[refs[vz.tstart + m].tid];
        const bool usesZ = u.v[0] == z || u.v[1] == z || u.v[2] == z;
        if (u.deleted || !usesZ) continue;
        const bool vanishes = (u.v[0] == a || u.v[1] == a || u.v[2] == a) &&
                              (u.v[0] == b || u.v[1] == b || u.v[2] == b);
        if (!vanishes) ++alive;
      }
      if (alive == 0) return true;
    }
  }
  return false;
}

// The vertices sharing a live triangle with v, sorted, each once; answers whether v lies on an
// open border (a neighbour it shares only one triangle with).
bool xQuadricDecimator::Ring(std::int32_t v, std::vector<std::int32_t>& ring) const {
  ring.clear();
  const Vertex& vv = vertices[v];
  for (std::int32_t k = 0; k < vv.tcount; ++k) {
    const Triangle& t = triangles[refs[vv.tstart + k].tid];
    if (t.deleted || (t.v[0] != v && t.v[1] != v && t.v[2] != v)) continue;
    for (int c = 0; c < 3; ++c) {
      // A neighbour is pushed once for each triangle it shares with v, so the length of its run
      // after sorting is the number of triangles on that edge. A sorted list 4, 4, 7, 9, 9 makes v
      // open because of 7, and the ring becomes 4, 7, 9.
      if (t.v[c] != v) ring.push_back(t.v[c]);
    }
  }
  std::sort(ring.begin(), ring.end());
  bool open = false;
  for (size_t i = 0; i < ring.size();) {
    size_t j = i;
    while (j < ring.size() && ring[j] == ring[i]) ++j;
    open = open || j - i == 1;
    i = j;
  }
  ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
  return open;
}

// Collapsing (a, b) keeps a two-manifold only when the vertices next to both are exactly the
// corners opposite the edge, those two do not close a tetrahedron over it, and an inner edge
// does not join two points of an open border.  Otherwise the
// collapse glues two sheets along an edge (an edge of three or four triangles, a doubled
// triangle, a handle lost or gained), which the booleans after a decimation refuse.
bool xQuadricDecimator::KeepsManifold(std::int32_t a, std::int32_t b,
                                      std::vector<std::int32_t>& ringA,
                                      std::vector<std::int32_t>& ringB) const {
  const bool openA = Ring(a, ringA);
  const bool openB = Ring(b, ringB);
  // -1 matches no vertex, so an edge with one triangle leaves the second slot inert in the
  // comparisons below.
  std::int32_t opposite[2] = {-1, -1};
  int opposites = 0;
  const Vertex& va = vertices[a];
  for (std::int32_t k = 0; k < va.tcount; ++k) {
    const Triangle& t = triangles[refs[va.tstart + k].tid];
    if (t.deleted) continue;
    const bool hasA = t.v[0] == a || t.v[1] == a || t.v[2] == a;
    const bool hasB = t.v[0] == b || t.v[1] == b || t.v[2] == b;
    if (!hasA || !hasB) continue;
    if (opposites == 2) return false;  // the edge already has three triangles
    for (int c = 0; c < 3; ++c) {
      if (t.v[c] != a && t.v[c] != b) opposite[opposites] = t.v[c];
    }
    ++opposites;
  }
  int common = 0;
  // Both rings are sorted and free of duplicates, so one merge walk finds the shared neighbours.
  for (size_t i = 0, j = 0; i < ringA.size() && j < ringB.size();) {
    if (ringA[i] < ringB[j]) {
      ++i;
    } else if (ringB[j] < ringA[i]) {
      ++j;
    } else {
      const std::int32_t v = ringA[i];
      if (v != opposite[0] && v != opposite[1]) return false;
      ++common;
      ++i;
      ++j;
    }
  }
  // Catches what the walk cannot: two triangles on the same three vertices give two opposites but
  // a single common neighbour.
  if (common != opposites) return false;
  // An inner edge between two points of an open border: collapsing it pinches the border.
  if (opposites == 2 && openA && openB) return false;
  if (opposites == 2) {
    // a and b both in a triangle with the two opposite corners: the four make a tetrahedron.
    const std::int32_t c = opposite[0], d = opposite[1];
    auto hasTriangleWith = [&](std::int32_t v) {
      const Vertex& vv = vertices[v];
      for (std::int32_t k = 0; k < vv.tcount; ++k) {
        const Triangle& t = triangles[refs[vv.tstart + k].tid];
        if (t.deleted) continue;
        int hits = 0;
        // Three hits mean that the triangle consists of exactly v, c and d.
        for (int m = 0; m < 3; ++m) hits += (t.v[m] == v || t.v[m] == c || t.v[m] == d) ? 1 : 0;
        if (hits == 3) return true;
      }
      return false;
    };
    if (hasTriangleWith(a) && hasTriangleWith(b)) return false;
  }
  return true;
}

// Moves one end's triangles over to i0. The caller must already have stored the merged position
// and quadric in i0, because the errors computed here read them. The surviving entries are
// appended to refs, so calling this for both ends in turn builds one contiguous range for i0.
void xQuadricDecimator::UpdateTriangles(std::int32_t i0, const Vertex& fan,
                                        const std::vector<std::uint8_t>& marks) {
  double p[3];
  for (std::int32_t k = 0; k < fan.tcount; ++k) {
    const Ref r = refs[fan.tstart + k];
    Triangle& t = triangles[r.tid];
    // A triangle on the collapsed edge is marked in both fans; the second call stops here, so it
    // is counted as deleted once.
    if (t.deleted) continue;
    if (marks[k]) {
      t.deleted = 1;
      ++deletedCount;
      continue;
    }
    t.v[r.tvertex] = i0;
    // Keeps the triangle out of the rest of this pass, so one region does not collapse repeatedly
    // while others wait.
    t.dirty = 1;
    t.err[0] = EdgeError(t.v[0], t.v[1], p);
    t.err[1] = EdgeError(t.v[1], t.v[2], p);
    t.err[2] = EdgeError(t.v[2], t.v[0], p);
    t.err[3] = std::min({t.err[0], t.err[1], t.err[2]});
    refs.push_back(r);
  }
}

// Pass 0 also computes normals, quadrics and errors; later calls only drop flagged triangles and
// rebuild refs. The rebuild is needed because erasing shifts the triangle indices, and it also
// clears the outdated ranges that collapses leave in refs.
void xQuadricDecimator::Update(int pass, bool maskGiven) {
  if (pass > 0) {
    triangles.erase(std::remove_if(triangles.begin(), triangles.end(),
                                   [](const Triangle& t) { return t.deleted != 0; }),
                    triangles.end());
  }
  if (pass == 0) {
    for (Vertex& v : vertices) std::fill(v.q, v.q + 10, 0.0);
    for (Triangle& t : triangles) {
      const double* p0 = vertices[t.v[0]].p;
      const double* p1 = vertices[t.v[1]].p;
      const double* p2 = vertices[t.v[2]].p;
      const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      const double w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
      double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                     u[0] * w[1] - u[1] * w[0]};
      Unit(n);
      std::copy(n, n + 3, t.n);
      const double d = -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2]);
      const double plane[10] = {n[0] * n[0], n[0] * n[1], n[0] * n[2], n[0] * d, n[1] * n[1],
                                n[1] * n[2], n[1] * d,    n[2] * n[2], n[2] * d, d * d};
      for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 10; ++k) vertices[t.v[c]].q[k] += plane[k];
      }
    }
    // A separate loop, because an edge error needs the finished quadrics of both its ends.
    double p[3];
    for (Triangle& t : triangles) {
      for (int j = 0; j < 3; ++j) t.err[j] = EdgeError(t.v[j], t.v[(j + 1) % 3], p);
      t.err[3] = std::min({t.err[0], t.err[1], t.err[2]});
    }
  }
  for (Vertex& v : vertices) {
    v.tstart = 0;
    v.tcount = 0;
  }
  for (const Triangle& t : triangles) {
    for (int c = 0; c < 3; ++c) ++vertices[t.v[c]].tcount;
  }
  // Counting sort: the counts become start offsets, then tcount is reset and serves as the fill
  // position. Counts 2, 3, 1 give starts 0, 2, 5.
  std::int32_t start = 0;
  for (Vertex& v : vertices) {
    v.tstart = start;
    start += v.tcount;
    v.tcount = 0;
  }
  refs.resize(3 * triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      Vertex& v = vertices[triangles[i].v[c]];
      refs[v.tstart + v.tcount] = {static_cast<std::int32_t>(i), c};
      ++v.tcount;
    }
  }
  if (pass == 0 && !maskGiven) {
    std::vector<std::int32_t> ids, counts;
    for (Vertex& v : vertices) v.border = 0;
    for (Vertex& v : vertices) {
      ids.clear();
      counts.clear();
      for (std::int32_t k = 0; k < v.tcount; ++k) {
        const Triangle& t = triangles[refs[v.tstart + k].tid];
        for (int c = 0; c < 3; ++c) {
          const auto it = std::find(ids.begin(), ids.end(), t.v[c]);
          if (it == ids.end()) {
            ids.push_back(t.v[c]);
            counts.push_back(1);
          } else {
            ++counts[it - ids.begin()];
          }
        }
      }
      for (size_t j = 0; j < ids.size(); ++j) {
        // Seen from v, a vertex counted once shares a single triangle with it, so their edge is
        // open and the vertex gets locked. With a caller's mask this step is skipped and the given
        // flags stand.
        if (counts[j] == 1) vertices[ids[j]].border = 1;
      }
    }
  }
}

void xQuadricDecimator::Simplify(std::int64_t target, double aggressiveness, bool maskGiven) {
  for (Triangle& t : triangles) t.deleted = 0;
  deletedCount = 0;
  const std::int64_t start = static_cast<std::int64_t>(triangles.size());
  std::vector<std::uint8_t> marks0, marks1;
  std::vector<std::int32_t> ring0, ring1;
  for (int pass = 0; pass < 100; ++pass) {
    // deletedCount runs over the whole call and is not reduced when Update erases triangles, so
    // the difference from start is the live count.
    if (start - deletedCount <= target) break;
    if (pass % 5 == 0) Update(pass, maskGiven);
    for (Triangle& t : triangles) t.dirty = 0;
    // With aggressiveness 7 the limit is 1e-9 * 3^7, about 2.2e-6, in pass 0 and 1e-9 * 13^7,
    // about 0.063, in pass 10.
    const double threshold = 1e-9 * std::pow(double(pass + 3), aggressiveness);
    for (size_t i = 0; i < triangles.size(); ++i) {
      Triangle& t = triangles[i];
      if (t.err[3] > threshold || t.deleted || t.dirty) continue;
      for (int j = 0; j < 3; ++j) {
        // Written as a negation so that an error that is not a number is skipped too.
        if (!(t.err[j] < threshold)) continue;
        const std::int32_t i0 = t.v[j], i1 = t.v[(j + 1) % 3];
        if (vertices[i0].border || vertices[i1].border) continue;
        double p[3];
        // Only errors are cached, so the merged position has to be worked out again.
        EdgeError(i0, i1, p);
        // Both fans are tested against the same new position, and passing both fills marks0 and
        // marks1 for the updates below. Nothing in the mesh has changed up to this point, so any
        // test can still turn the collapse down.
        if (Flipped(p, i0, i1, marks0) || Flipped(p, i1, i0, marks1)) continue;
        if (StrandsLockedVertex(i0, i1)) continue;
        if (!KeepsManifold(i0, i1, ring0, ring1)) continue;
        Vertex& v0 = vertices[i0];
        std::copy(p, p + 3, v0.p);
        for (int k = 0; k < 10; ++k) v0.q[k] += vertices[i1].q[k];
        const std::int32_t begin = static_cast<std::int32_t>(refs.size());
        // Copies keep the old ranges of both ends. Growing refs may move its storage, but the
        // ranges are offsets and stay usable.
        const Vertex fan0 = v0, fan1 = vertices[i1];
        UpdateTriangles(i0, fan0, marks0);
        UpdateTriangles(i0, fan1, marks1);
        vertices[i0].tstart = begin;
        vertices[i0].tcount = static_cast<std::int32_t>(refs.size()) - begin;
        // The corners and errors of t are outdated now, so its other edges wait for a later pass.
        break;
      }
      if (start - deletedCount <= target) break;
    }
  }
  Compact();
}

void xQuadricDecimator::Compact() {
  triangles.erase(std::remove_if(triangles.begin(), triangles.end(),
                                 [](const Triangle& t) { return t.deleted != 0; }),
                  triangles.end());
  // -1 marks a vertex without a triangle, 0 a used one until its new number replaces it. If 0, 2
  // and 3 of four vertices are used, they become 0, 1 and 2.
  std::vector<std::int32_t> index(vertices.size(), -1);
  for (const Triangle& t : triangles) {
    for (int c = 0; c < 3; ++c) index[t.v[c]] = 0;
  }
  std::int32_t next = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (index[i] >= 0) {
      index[i] = next;
      // next never passes i, so moving vertices forward in place overwrites none still to be read.
      // Their order is kept, but refs and the ranges into it are not renumbered.
      vertices[next++] = vertices[i];
    }
  }
  for (Triangle& t : triangles) {
    for (int c = 0; c < 3; ++c) t.v[c] = index[t.v[c]];
  }
  vertices.resize(static_cast<size_t>(next));
}
