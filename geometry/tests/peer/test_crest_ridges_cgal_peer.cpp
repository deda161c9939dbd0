// The crest lines traced on real scanned meshes from Debian's libcgal-demo data, judged by
// CGAL's own crest ridges: Ridge_approximation (order 3) on the per-vertex Monge forms of
// Monge_via_jet_fitting, oriented by the same vertex normals.  Both tracings look for the
// same thing (an extremum of the dominant principal curvature along its own direction, the
// ridges where the surface bends towards its normal, the valleys where it bends away), but from
// two different curvature estimates, so the check is statistical: the points of our strong
// lines lie near CGAL's lines of the same kind far more often than the mesh does at random,
// and a line of ours and the CGAL line next to it bend the same way.

#include "Crest.h"
#include "CurvatureData.h"
#include "xArchivedMeshes.h"
#include "xCgalJetFitting.h"
#include "xMeshMeasures.h"

#include <CGAL/Ridges.h>
#include <CGAL/Surface_mesh.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkKdTreePointLocator.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace {

using Kernel = cgaljudge::JetKernel;
using Point = Kernel::Point_3;
using Vector = Kernel::Vector_3;
using Mesh = CGAL::Surface_mesh<Point>;
using VertexIndex = Mesh::Vertex_index;
using ScalarMap = Mesh::Property_map<VertexIndex, double>;
using VectorMap = Mesh::Property_map<VertexIndex, Vector>;
using Ridges = CGAL::Ridge_approximation<Mesh, ScalarMap, VectorMap>;
using RidgeLine = CGAL::Ridge_line<Mesh>;

// One polyline of crest points with its signed strength (CGAL: the integral of the principal
// curvature along it; ours: the length-weighted sum of the dominant curvature, signed by the
// curvature at the nearest vertices).
struct Line {
  std::vector<std::array<double, 3>> points;
  double strength = 0;
  double length = 0;
};

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double SegmentDistance(const std::array<double, 3>& p, const std::array<double, 3>& a,
                       const std::array<double, 3>& b) {
  double ab[3], ap[3];
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ap[k] = p[k] - a[k];
  }
  const double ll = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = ll > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / ll : 0;
  t = std::min(1.0, std::max(0.0, t));
  double d = 0;
  for (int k = 0; k < 3; ++k) d += (ap[k] - t * ab[k]) * (ap[k] - t * ab[k]);
  return std::sqrt(d);
}

// The distance from p to the nearest of the lines and that line's index (-1 without lines).
double NearestLine(const std::array<double, 3>& p, const std::vector<Line>& lines, int& which) {
  double best = 1e300;
  which = -1;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto& q = lines[l].points;
    for (std::size_t i = 0; i + 1 < q.size(); ++i) {
      const double d = SegmentDistance(p, q[i], q[i + 1]);
      if (d < best) {
        best = d;
        which = int(l);
      }
    }
    if (q.size() == 1) {
      const double d = SegmentDistance(p, q[0], q[0]);
      if (d < best) {
        best = d;
        which = int(l);
      }
    }
  }
  return best;
}

// CGAL's crest ridges of the mesh (MAX_CREST_RIDGE into ridges, MIN_CREST_RIDGE into valleys),
// from a degree-3 jet fitted to each vertex's 2-ring (wider rings where it has fewer than a dozen
// points; a cubic needs ten), the Monge normal turned to the vertex normal.
void CgalCrestLines(vtkPolyData* mesh, std::vector<Line>& ridges, std::vector<Line>& valleys) {
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<std::set<vtkIdType>> ring(static_cast<std::size_t>(n));
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, count, ids);
    ASSERT_EQ(count, 3);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (a != b) ring[std::size_t(ids[a])].insert(ids[b]);
  }
  std::vector<std::vector<vtkIdType>> near(static_cast<std::size_t>(n));
  for (vtkIdType i = 0; i < n; ++i) {
    std::set<vtkIdType> all(ring[std::size_t(i)]);
    for (int depth = 1; depth < 6 && (depth < 2 || all.size() < 12); ++depth) {
      const std::set<vtkIdType> last(all);
      for (const vtkIdType j : last) all.insert(ring[std::size_t(j)].begin(), ring[std::size_t(j)].end());
    }
    all.erase(i);
    near[std::size_t(i)].assign(all.begin(), all.end());
  }
  // A cubic needs ten points.  Faces with a corner of a smaller piece stay out: CGAL reads every
  // corner's form, and an unfitted one would let a face cross one edge only.
  const auto fitted = [&](vtkIdType v) { return near[std::size_t(v)].size() >= 9; };

  Mesh sm;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    sm.add_vertex(Point(p[0], p[1], p[2]));
  }
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, count, ids);
    if (!fitted(ids[0]) || !fitted(ids[1]) || !fitted(ids[2])) continue;
    ASSERT_NE(sm.add_face(VertexIndex(Mesh::size_type(ids[0])), VertexIndex(Mesh::size_type(ids[1])),
                          VertexIndex(Mesh::size_type(ids[2]))),
              Mesh::null_face());
  }
  ScalarMap k1 = sm.add_property_map<VertexIndex, double>("v:k1", 0).first;
  ScalarMap k2 = sm.add_property_map<VertexIndex, double>("v:k2", 0).first;
  ScalarMap b0 = sm.add_property_map<VertexIndex, double>("v:b0", 0).first;
  ScalarMap b3 = sm.add_property_map<VertexIndex, double>("v:b3", 0).first;
  ScalarMap p1 = sm.add_property_map<VertexIndex, double>("v:P1", 0).first;
  ScalarMap p2 = sm.add_property_map<VertexIndex, double>("v:P2", 0).first;
  VectorMap d1 = sm.add_property_map<VertexIndex, Vector>("v:d1", CGAL::NULL_VECTOR).first;
  VectorMap d2 = sm.add_property_map<VertexIndex, Vector>("v:d2", CGAL::NULL_VECTOR).first;
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  ASSERT_NE(normals, nullptr);
  for (vtkIdType i = 0; i < n; ++i) {
    if (!fitted(i)) continue;
    std::vector<Point> local{sm.point(VertexIndex(Mesh::size_type(i)))};
    for (const vtkIdType j : near[std::size_t(i)]) local.push_back(sm.point(VertexIndex(Mesh::size_type(j))));
    double nv[3];
    normals->GetTuple(i, nv);
    const Vector normal(nv[0], nv[1], nv[2]);
    const cgaljudge::MongeForm form = cgaljudge::FitMonge(local, 3, 3, &normal);
    const VertexIndex v{Mesh::size_type(i)};
    k1[v] = form.k1;
    k2[v] = form.k2;
    b0[v] = form.b[0];
    b3[v] = form.b[3];
    d1[v] = form.d1;
    d2[v] = form.d2;
  }
  Ridges approximation(sm, k1, k2, b0, b3, d1, d2, p1, p2);
  std::vector<RidgeLine*> found;
  approximation.compute_crest_ridges(std::back_inserter(found), CGAL::Ridge_order_3);
  for (RidgeLine* r : found) {
    const bool ridge = r->line_type() == CGAL::MAX_CREST_RIDGE;
    const ScalarMap& k = ridge ? k1 : k2;
    Line line;
    double bend = 0;
    for (const auto& [halfedge, coordinate] : *r->line()) {
      const VertexIndex from = sm.source(halfedge), to = sm.target(halfedge);
      const Point p = CGAL::barycenter(sm.point(from), coordinate, sm.point(to));
      line.points.push_back({p.x(), p.y(), p.z()});
      bend += k[from] * coordinate + k[to] * (1 - coordinate);
      if (line.points.size() > 1) line.length += Distance(line.points.back(), line.points[line.points.size() - 2]);
    }
    // CGAL's strength is the integral of the curvature's magnitude: the sign is the curvature's.
    line.strength = std::copysign(r->strength(), bend);
    if (ridge) ridges.push_back(line);
    if (r->line_type() == CGAL::MIN_CREST_RIDGE) valleys.push_back(line);
    delete r;
  }
}

// Our lines of one kind, their strength signed by the dominant curvature at the vertices next to
// their points.
std::vector<Line> OurLines(const CrestLines& lines, const CurvatureData& data, bool ridges,
                           vtkKdTreePointLocator* vertices) {
  std::vector<Line> out(static_cast<std::size_t>(lines.NumberOfLines));
  std::vector<double> bend(out.size(), 0.0);
  for (std::int64_t i = 0; i < lines.NumberOfPoints; ++i) {
    const std::array<double, 3> p = {lines.Points[3 * i], lines.Points[3 * i + 1], lines.Points[3 * i + 2]};
    const auto l = static_cast<std::size_t>(lines.LineIds[i]);
    out[l].points.push_back(p);
    const vtkIdType v = vertices->FindClosestPoint(p.data());
    bend[l] += ridges ? data.kmax[v] : data.kmin[v];
  }
  for (std::size_t l = 0; l < out.size(); ++l)
    out[l].strength = std::copysign(lines.LineMeasures[3 * l], bend[l]);
  for (std::int64_t e = 0; e < lines.NumberOfEdges; ++e) {
    const std::int64_t a = lines.Edges[3 * e], b = lines.Edges[3 * e + 1];
    const std::array<double, 3> pa = {lines.Points[3 * a], lines.Points[3 * a + 1], lines.Points[3 * a + 2]};
    const std::array<double, 3> pb = {lines.Points[3 * b], lines.Points[3 * b + 1], lines.Points[3 * b + 2]};
    out[static_cast<std::size_t>(lines.LineIds[a])].length += Distance(pa, pb);
  }
  return out;
}

// The strongest lines that together carry half of the kind's total strength.
std::vector<Line> Strong(std::vector<Line> lines) {
  std::sort(lines.begin(), lines.end(),
            [](const Line& a, const Line& b) { return std::fabs(a.strength) > std::fabs(b.strength); });
  double total = 0;
  for (const Line& l : lines) total += std::fabs(l.strength);
  std::vector<Line> strong;
  double carried = 0;
  for (const Line& l : lines) {
    if (carried >= 0.5 * total) break;
    strong.push_back(l);
    carried += std::fabs(l.strength);
  }
  return strong;
}

struct Agreement {
  double near = 0;          // share of the points within the tolerance of the other lines
  std::size_t matched = 0;  // lines with a point that near
  std::size_t sameSign = 0;  // of those, lines whose nearest other line bends the same way
  double medianRatio = 0;   // median of strength per length over the nearest other line's
};

// How the points of `from` lie against the lines `to`: each line of `from` is paired with the line
// of `to` that most of its near points are nearest to.
Agreement Compare(const std::vector<Line>& from, const std::vector<Line>& to, double tolerance) {
  Agreement a;
  std::size_t near = 0, points = 0;
  std::vector<double> ratios;
  for (const Line& l : from) {
    std::vector<int> votes(to.size(), 0);
    std::size_t lineNear = 0;
    for (const auto& p : l.points) {
      int which = -1;
      if (NearestLine(p, to, which) <= tolerance) {
        ++lineNear;
        ++votes[std::size_t(which)];
      }
    }
    near += lineNear;
    points += l.points.size();
    if (lineNear == 0) continue;
    const Line& other = to[std::size_t(std::max_element(votes.begin(), votes.end()) - votes.begin())];
    ++a.matched;
    if ((other.strength > 0) == (l.strength > 0)) ++a.sameSign;
    if (l.length > 0 && other.length > 0)
      ratios.push_back((std::fabs(l.strength) / l.length) / (std::fabs(other.strength) / other.length));
  }
  a.near = points ? double(near) / double(points) : 0;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    a.medianRatio = ratios[ratios.size() / 2];
  }
  return a;
}

TEST(CrestRidgesCgalPeer, StrongCrestLinesLieOnCgalsRidgesOfTheSameKind) {
  for (const char* name : {"head.off", "bunny00.off"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    vtkSmartPointer<vtkPolyData> mesh = vltest::ReadArchivedOff<vtkPolyData>(dir, name);
    ASSERT_NE(mesh, nullptr) << "libcgal-demo's data is needed";
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(mesh);
    normals->SplittingOff();
    normals->ComputeCellNormalsOff();
    normals->Update();
    vtkPolyData* surface = normals->GetOutput();
    ASSERT_EQ(surface->GetNumberOfPoints(), mesh->GetNumberOfPoints());

    CurvatureData data(surface->GetNumberOfPoints());
    Crest crest;
    ASSERT_TRUE(crest.Compute(surface, data, true)) << crest.GetError();
    std::vector<Line> cgalRidges, cgalValleys;
    CgalCrestLines(surface, cgalRidges, cgalValleys);
    ASSERT_FALSE(HasFatalFailure());

    const double meanEdge = ComputeAverageEdgeLength(surface, true);
    ASSERT_GT(meanEdge, 0);
    vtkNew<vtkKdTreePointLocator> vertices;
    vertices->SetDataSet(surface);
    vertices->BuildLocator();

    for (const bool ridges : {true, false}) {
      SCOPED_TRACE(ridges ? "ridges" : "valleys");
      const CrestLines* traced = ridges ? data.MaxLines.get() : data.MinLines.get();
      ASSERT_NE(traced, nullptr);
      const std::vector<Line> ours = Strong(OurLines(*traced, data, ridges, vertices));
      const std::vector<Line> theirs = Strong(ridges ? cgalRidges : cgalValleys);
      ASSERT_FALSE(ours.empty());
      ASSERT_FALSE(theirs.empty());
      // One mean edge: both tracings put a crest point on a mesh edge where their extremality
      // estimates change sign, and the two estimates (ours fits the normals too) may pick the
      // neighbouring edge of the same crest; further out a coarse head's crests cover most of it.
      const double tolerance = meanEdge;
      const Agreement ab = Compare(ours, theirs, tolerance);
      const Agreement ba = Compare(theirs, ours, tolerance);
      std::size_t chance = 0, sampled = 0;
      for (vtkIdType v = 0; v < surface->GetNumberOfPoints(); v += 5, ++sampled) {
        double x[3];
        surface->GetPoint(v, x);
        int which = -1;
        if (NearestLine({x[0], x[1], x[2]}, theirs, which) <= tolerance) ++chance;
      }
      const double chanceShare = double(chance) / double(sampled);
      std::printf("%s %s: %zu strong lines, CGAL %zu; ours near CGAL's %.3f (chance %.3f), CGAL's near ours "
                  "%.3f; same bend %zu of %zu; curvature per length %.3f of CGAL's\n",
                  name, ridges ? "ridges" : "valleys", ours.size(), theirs.size(), ab.near, chanceShare, ba.near,
                  ab.sameSign, ab.matched, ab.medianRatio);
      // Measured: ours near CGAL's 0.73-0.95 against chance 0.09-0.39, CGAL's near ours
      // 0.51-0.82 (the two tracings split, prune and join lines differently, so each strong set
      // holds pieces the other counts among its weak lines), the bend the same for every paired
      // line, curvature per length 0.53-1.05.
      EXPECT_GT(ab.near, 0.6);
      EXPECT_GT(ab.near, 1.5 * chanceShare);
      EXPECT_GT(ba.near, 0.45);
      EXPECT_GE(ab.matched, (ours.size() + 1) / 2);
      EXPECT_GE(ab.sameSign + ab.matched / 10, ab.matched);
      // Per vertex the two curvature magnitudes track within a few % (the jet-fitting peer); a
      // line's mean over a differently cut stretch spreads more on the coarse head's few lines.
      EXPECT_GT(ab.medianRatio, 0.4);
      EXPECT_LT(ab.medianRatio, 2.5);
    }
  }
}

}  // namespace
