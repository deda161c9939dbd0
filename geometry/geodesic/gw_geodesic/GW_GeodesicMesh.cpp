/*
 * Marches a distance field over the mesh: each step takes the nearest Open vertex from the front,
 * makes it Dead and re-evaluates its neighbours through the faces around them. BeginFastMarching
 * lays out rings and face corners in flat tables, and the steps read these while the connectivity
 * stamp matches, or walk the iterators otherwise. Each face yields a candidate from its Dead
 * corners of the current front, by a planar wave solution, an unfolding or a plain edge distance.
 * The least candidate then enters or moves the neighbour in the front.
 */
#include "GW_GeodesicMesh.h"

#include "GW_Config.h"
#include "GW_FaceIterator.h"
#include "GW_GeodesicFace.h"
#include "GW_Vector2D.h"
#include "GW_VertexIterator.h"

#include <cmath>

namespace GW {

namespace {

// Doubles as the answer for no candidate: a face that cannot support a vertex returns it, and it
// loses against every smaller distance.
constexpr double kInfinite = 1e9;
// Neighbour and face walks are capped per vertex, unfolding per corner.
constexpr int kMaxRing = 102;
constexpr int kMaxUnfold = 50;

// The cast is unchecked and rests on the mesh holding the vertex type that CreateNewVertex makes.
GW_GeodesicVertex* Geo(GW_Vertex* v) { return static_cast<GW_GeodesicVertex*>(v); }

bool InUnit(double t) { return t >= 0.0 && t <= 1.0; }  // false for not-a-number

// The corner of a triangle at v towards a and b: the two edge lengths and the cosine of the
// angle.  The marching and the fan tables both take it from here, so both give the same bits.
struct Corner {
  double la, lb, cos;
};
Corner CornerAt(const GW_Vertex& v, const GW_Vertex& a, const GW_Vertex& b) {
  const GW_Vector3D ua = a.GetPosition() - v.GetPosition();
  const GW_Vector3D ub = b.GetPosition() - v.GetPosition();
  const double la = ua.Norm(), lb = ub.Norm();
  // One division for the cosine; a collapsed edge gives 0, as a zero direction would.
  const double lengths = la * lb;
  return {la, lb, lengths != 0.0 ? (ua * ub) / lengths : 0.0};
}

}  // namespace

GW_GeodesicMesh::~GW_GeodesicMesh() = default;

GW_Vertex* GW_GeodesicMesh::CreateNewVertex() { return new GW_GeodesicVertex(); }
GW_Face* GW_GeodesicMesh::CreateNewFace() { return new GW_GeodesicFace(); }

// With far set this samples at most n / 10 times, so 25 vertices give two tries and fewer than ten
// give none. Callers must expect null even while Far vertices remain.
GW_Vertex* GW_GeodesicMesh::GetRandomVertex(bool far) {
  if (!far) return GW_Mesh::GetRandomVertex();
  const std::uint32_t n = GetNbrVertex();
  for (std::uint32_t tries = 0; tries < n / 10; ++tries) {
    GW_Vertex* v = GW_Mesh::GetRandomVertex();
    if (v && Geo(v)->GetState() == GW_GeodesicVertex::kFar) return v;
  }
  return nullptr;
}

// The face tables, callbacks and Z setting survive, so a later run on the same connectivity need
// not build the tables again.
void GW_GeodesicMesh::ResetGeodesicMesh() {
  for (std::uint32_t i = 0; i < GetNbrVertex(); ++i)
    if (GW_Vertex* v = GetVertex(i)) Geo(v)->ResetGeodesicVertex();
  ActiveVertex_.clear();
  MarchingBegun_ = false;
  MarchingEnded_ = false;
}

void GW_GeodesicMesh::EnterFront(GW_GeodesicVertex& v, double distance) {
  // The entry goes behind every entry of an equal key: first in, first out.
  ActiveVertex_.Push(v, static_cast<float>(distance));
}

void GW_GeodesicMesh::AddStartVertex(GW_GeodesicVertex& v) {
  // Read before the state is overwritten: an Open vertex already has an entry, and a second one
  // would leave two entries sharing a single recorded slot.
  const bool open = v.GetState() == GW_GeodesicVertex::kOpen;
  v.SetFront(&v);
  v.SetDistance(0.0);
  v.SetState(GW_GeodesicVertex::kOpen);
  if (open)
    ActiveVertex_.Update(v, 0.0f);
  else
    EnterFront(v, 0.0);
}

void GW_GeodesicMesh::BuildFaceFans() {
  // Lowered first, so that the early return below leaves the tables unused and the next
  // BeginFastMarching tries again.
  FaceFansBuilt_ = false;
  FanBegin_.clear();
  FanEntries_.clear();
  RingBegin_.clear();
  RingEntries_.clear();
  const std::uint32_t n = GetNbrVertex();
  // The table is indexed by vertex ID; a mesh whose IDs are not its table indices walks the fans
  // in every step instead.
  for (std::uint32_t k = 0; k < n; ++k) {
    GW_Vertex* v = GetVertex(k);
    if (v && v->GetID() != static_cast<int>(k)) return;
  }
  FanBegin_.reserve(n + 1);
  FanEntries_.reserve(6 * static_cast<size_t>(n));
  RingBegin_.reserve(n + 1);
  RingEntries_.reserve(6 * static_cast<size_t>(n));
  for (std::uint32_t k = 0; k < n; ++k) {
    // Both starts are pushed before the null test, so a missing vertex gets an empty range and
    // index k still means ID k. Rings of 3, 0 and 5 entries give the starts 0, 3, 3 and, with the
    // closing one, 8.
    FanBegin_.push_back(static_cast<std::uint32_t>(FanEntries_.size()));
    RingBegin_.push_back(static_cast<std::uint32_t>(RingEntries_.size()));
    GW_Vertex* v = GetVertex(k);
    if (!v) continue;
    int ring = 0;
    for (GW_VertexIterator it = v->BeginVertexIterator(); it != v->EndVertexIterator() && ring < kMaxRing;
         ++it, ++ring)
      RingEntries_.push_back(Geo(*it));
    int faces = 0;
    for (GW_FaceIterator fit = v->BeginFaceIterator(); fit != v->EndFaceIterator() && faces < kMaxRing;
         ++fit, ++faces) {
      auto* f = static_cast<GW_GeodesicFace*>(*fit);
      const int i = f->GetCornerIndex(v);
      if (i < 0) continue;
      GW_GeodesicVertex* e = Geo(f->GetVertex((i + 1) % 3));
      GW_GeodesicVertex* g = Geo(f->GetVertex((i + 2) % 3));
      // The zero shape is a filler; FanCandidate returns on a null corner before reading it.
      const Corner c = e && g ? CornerAt(*v, *e, *g) : Corner{0.0, 0.0, 0.0};
      FanEntries_.push_back({f, e, g, c.la, c.lb, c.cos});
    }
  }
  FanBegin_.push_back(static_cast<std::uint32_t>(FanEntries_.size()));
  RingBegin_.push_back(static_cast<std::uint32_t>(RingEntries_.size()));
  FaceFansStamp_ = GetConnectivityStamp();
  FaceFansBuilt_ = true;
}

void GW_GeodesicMesh::BeginFastMarching(GW_GeodesicVertex* start) {
  GW_ASSERT(WeightCallback_ != nullptr);
  if (!FaceFansCurrent()) BuildFaceFans();
  if (start) AddStartVertex(*start);
  MarchingBegun_ = true;
  MarchingEnded_ = false;
}

bool GW_GeodesicMesh::PerformFastMarchingOneStep() {
  if (ActiveVertex_.empty()) return true;
  GW_ASSERT(MarchingBegun_);
  GW_GeodesicVertex* s = ActiveVertex_.Top();
  ActiveVertex_.Pop();
  // Must come before the neighbours are updated, since a corner supports a candidate only once it
  // is Dead.
  s->SetState(GW_GeodesicVertex::kDead);
  if (NewDeadVertexCallback_) NewDeadVertexCallback_(*s);

  // Asked in every step and after the callback, so a connectivity change during the run switches
  // to the iterators.
  const bool tables = FaceFansCurrent();
  const auto sid = static_cast<std::uint32_t>(s->GetID());
  if (tables && sid + 1 < RingBegin_.size()) {
    GW_GeodesicVertex* const* end = RingEntries_.data() + RingBegin_[sid + 1];
    for (GW_GeodesicVertex* const* it = RingEntries_.data() + RingBegin_[sid]; it != end; ++it)
      UpdateNeighbour(*it, *s, true);
  } else {
    int ring = 0;
    for (GW_VertexIterator it = s->BeginVertexIterator(); it != s->EndVertexIterator() && ring < kMaxRing;
         ++it, ++ring)
      UpdateNeighbour(Geo(*it), *s, tables);
  }

  // An empty front ends the march without asking the stop callback. A stop by the callback leaves
  // the remaining entries in the front.
  MarchingEnded_ = ActiveVertex_.empty();
  if (ForceStopCallback_ && !ActiveVertex_.empty()) MarchingEnded_ = ForceStopCallback_(*s, CallbackData_);
  return MarchingEnded_;
}

void GW_GeodesicMesh::UpdateNeighbour(GW_GeodesicVertex* v, GW_GeodesicVertex& s, bool tables) {
  GW_ASSERT(v != nullptr);
  if (!v) return;
  if (v->GetState() == GW_GeodesicVertex::kDead) return;  // nothing would change
  // Every face around v is evaluated again with s's front: a face away from s may support v
  // from that front now (its corners' fronts are compared, not only their distances), and an
  // equal candidate hands v over to the front of the later update.
  double best = kInfinite;
  const auto id = static_cast<std::uint32_t>(v->GetID());
  if (tables && id + 1 < FanBegin_.size()) {
    const FanEntry* end = FanEntries_.data() + FanBegin_[id + 1];
    for (const FanEntry* it = FanEntries_.data() + FanBegin_[id]; it != end; ++it) {
      const double c = FanCandidate(*it, *v, s);
      if (c < best) best = c;
    }
  } else {
    int faces = 0;
    for (GW_FaceIterator fit = v->BeginFaceIterator(); fit != v->EndFaceIterator() && faces < kMaxRing;
         ++fit, ++faces) {
      auto* f = static_cast<GW_GeodesicFace*>(*fit);
      const int i = f->GetCornerIndex(v);
      if (i < 0) continue;
      const double c = FaceCandidate(*f, Geo(f->GetVertex((i + 1) % 3)), Geo(f->GetVertex((i + 2) % 3)), *v, s);
      if (c < best) best = c;
    }
  }
  switch (v->GetState()) {
    case GW_GeodesicVertex::kFar:
      // A refused vertex stays Far and outside the front, so it is offered again when another
      // neighbour is fixed.
      if (VertexInsertionCallback_ && !VertexInsertionCallback_(*v, best, CallbackData_)) break;
      v->SetDistance(best);
      EnterFront(*v, best);
      v->SetState(GW_GeodesicVertex::kOpen);
      v->SetFront(s.GetFront());
      break;
    case GW_GeodesicVertex::kOpen:
      // An Open distance never rises. On a tie, say 2.0 against 2.0, only the front changes and
      // the vertex keeps its place in the queue; a lower value gets a new key. The comparison has
      // to precede SetDistance, which overwrites the old value.
      if (best <= v->GetDistance()) {
        const bool lower = best < v->GetDistance();
        v->SetFront(s.GetFront());
        v->SetDistance(best);
        if (lower) ActiveVertex_.Update(*v, static_cast<float>(best));
      }
      break;
    case GW_GeodesicVertex::kDead:
      break;
    default:
      GW_ASSERT(false);
  }
}

double GW_GeodesicMesh::FaceCandidate(GW_GeodesicFace& f, GW_GeodesicVertex* e, GW_GeodesicVertex* g,
                                      GW_GeodesicVertex& v, GW_GeodesicVertex& s) {
  if (!e || !g) return kInfinite;
  GW_GeodesicVertex* n1 = e;
  GW_GeodesicVertex* n2 = g;
  // The nearer corner goes first, so the triangle update starts from the smaller distance; on a
  // tie e stays first.
  if (g->GetDistance() < e->GetDistance()) std::swap(n1, n2);
  return UseZDistance_ ? ComputeZUpdate(f, v, *n1, *n2, s.GetFront())
                       : ComputeVertexUpdate(f, v, *n1, *n2, s.GetFront());
}

double GW_GeodesicMesh::FanCandidate(const FanEntry& entry, GW_GeodesicVertex& v, GW_GeodesicVertex& s) {
  GW_GeodesicVertex* e = entry.next;
  GW_GeodesicVertex* g = entry.afterNext;
  if (!e || !g) return kInfinite;
  // The Z update works from heights, so the lengths and cosine in the table are of no use to it.
  if (UseZDistance_) return FaceCandidate(*entry.face, e, g, v, s);
  // As FaceCandidate, with the corner read from the table.
  if (g->GetDistance() < e->GetDistance())
    return KnownCornerUpdate(*entry.face, v, *g, *e, entry.afterNextLength, entry.nextLength, entry.cos,
                             s.GetFront());
  return KnownCornerUpdate(*entry.face, v, *e, *g, entry.nextLength, entry.afterNextLength, entry.cos,
                           s.GetFront());
}

double GW_GeodesicMesh::ComputeVertexUpdate(GW_GeodesicFace& face, GW_GeodesicVertex& v,
                                            GW_GeodesicVertex& n1, GW_GeodesicVertex& n2,
                                            GW_GeodesicVertex* front) {
  // Two Far corners would fail the Dead test later anyway; leaving here saves measuring the
  // corner.
  if (n1.GetState() == GW_GeodesicVertex::kFar && n2.GetState() == GW_GeodesicVertex::kFar) return kInfinite;
  const Corner c = CornerAt(v, n1, n2);
  return KnownCornerUpdate(face, v, n1, n2, c.la, c.lb, c.cos, front);
}

double GW_GeodesicMesh::KnownCornerUpdate(GW_GeodesicFace& face, GW_GeodesicVertex& v,
                                          GW_GeodesicVertex& n1, GW_GeodesicVertex& n2, double l1,
                                          double l2, double cos, GW_GeodesicVertex* front) {
  // Neither corner fixed from this front: no candidate, and no need for the weight.
  const bool s1 = n1.GetState() == GW_GeodesicVertex::kDead && n1.GetFront() == front;
  const bool s2 = n2.GetState() == GW_GeodesicVertex::kDead && n2.GetFront() == front;
  if (!s1 && !s2) return kInfinite;
  const double F = WeightCallback_(v, CallbackData_);
  const double D1 = n1.GetDistance(), D2 = n2.GetDistance();
  // With one supporting corner the distance runs along its edge: length 2, weight 1.5 and corner
  // distance 4 give 7.
  if (s1 && !s2) return l1 * F + D1;
  if (!s1) return l2 * F + D2;
  // An obtuse corner has no valid wave solution in ComputeTriangleUpdate. The unfolded vertex w
  // splits it into two acute corners, each solved on its own, and the smaller result wins. If w is
  // missing or still Far, the corner is solved as it stands and ends at its edge distances.
  if (cos < 0.0 && UseUnfolding) {
    double L, c1, c2;
    GW_GeodesicVertex* w = FindUnfoldedVertex(face, v, n1, n2, L, c1, c2);
    if (w && w->GetState() != GW_GeodesicVertex::kFar) {
      const double Dw = w->GetDistance();
      const double r1 = ComputeTriangleUpdate(D1, Dw, L, l1, c1, F);
      const double r2 = ComputeTriangleUpdate(Dw, D2, l2, L, c2, F);
      return r1 < r2 ? r1 : r2;
    }
  }
  return ComputeTriangleUpdate(D1, D2, l2, l1, cos, F);
}

// Treats the distance as a plane wave of slope F across the triangle and solves k2 t^2 + 2 k1 t +
// k0 = 0, where t is the arrival at the vertex less dA. Edge a leads to the corner of dA, edge b
// to that of dB. With a = b = 1, cos = 0, F = 1 and both distances 0, k2 = 2, k1 = 0 and k0 = -1,
// so t is about 0.707, the height over the opposite side.
double GW_GeodesicMesh::ComputeTriangleUpdate(double dA, double dB, double b, double a, double cos,
                                              double F) {
  const double sin = std::sqrt(1.0 - cos * cos);
  const double u = dB - dA;
  // By the law of cosines this is the squared length of the side facing the vertex, near zero when
  // the two corners almost coincide.
  const double k2 = a * a + b * b - 2.0 * a * b * cos;
  const double k1 = a * u * (b * cos - a);
  const double k0 = a * a * (u * u - F * F * b * b * sin * sin);
  const double disc = k1 * k1 - k0 * k2;
  double t;
  // Written as a negation so that not-a-number lands here too, as when rounding pushes the cosine
  // past 1. The value set fails t > u below and leads to the edge distances.
  if (!(disc >= 0.0)) {
    t = -kInfinite;
  } else if (std::fabs(k2) > 1e-9) {
    t = (-k1 - std::sqrt(disc)) / k2;
    // On the edge to A, q is how far from the vertex the wave has the value dB. The wave reaches
    // the vertex through the triangle only if q lies between b cos and b / cos; if the smaller
    // root fails, the larger is tried.
    const double q = a * (t - u) / t;
    if (u > t || b * cos > q || q > b / cos) t = (std::sqrt(disc) - k1) / k2;
  } else {
    t = k1 != 0.0 ? -k0 / k1 : -kInfinite;
  }
  const double q = a * (t - u) / t;
  // For a negative cosine the range is empty: b = 1 and cos = -0.5 would need q above -0.5 and
  // below -2. Such corners always take the edge distances.
  if (t > u && b * cos < q && q < b / cos) return dA + t;
  const double ea = a * F + dA, eb = b * F + dB;
  return ea < eb ? ea : eb;
}

// Flattens the faces beyond the edge (n1, n2) into the plane of the corner, one per round, until a
// vertex lies where it makes acute angles with both original edges. At a corner of 120 degrees
// that is between 30 and 90 degrees from n1. The three output values are written only when a
// vertex is returned; a border or the round limit gives null.
GW_GeodesicVertex* GW_GeodesicMesh::FindUnfoldedVertex(GW_GeodesicFace& face, GW_GeodesicVertex& v,
                                                       GW_GeodesicVertex& n1In,
                                                       GW_GeodesicVertex& n2In, double& length,
                                                       double& cos1, double& cos2) {
  GW_Vertex* N1 = &n1In;
  GW_Vertex* N2 = &n2In;
  GW_Vector3D e1 = N1->GetPosition() - v.GetPosition();
  GW_Vector3D e2 = N2->GetPosition() - v.GetPosition();
  const double l1 = e1.Norm(), l2 = e2.Norm();
  if (l1 != 0.0) e1 = e1 / l1;
  if (l2 != 0.0) e2 = e2 / l2;
  const double cos = e1 * e2;
  GW_ASSERT(cos < 0.0);
  const double sin = std::sqrt(1.0 - cos * cos);
  // The vertex v is the origin, with n1 on the x axis and n2 at the corner's angle. A and B follow
  // the edge being crossed, while A0 and B0 keep the original corners for the final cosines.
  GW_Vector2D A(l1, 0.0), B(l2 * cos, l2 * sin);
  const GW_Vector2D A0 = A, B0 = B;
  const GW_Vector2D m(cos, sin), x1(1.0, 0.0);
  GW_Face* f = face.GetFaceNeighbor(&v);
  for (int round = 0; round < kMaxUnfold; ++round) {
    if (!f) return nullptr;
    GW_Vertex* w = f->GetVertex(N1, N2);
    GW_ASSERT(w != nullptr);
    if (!w) return nullptr;
    GW_Vector3D d = N2->GetPosition() - N1->GetPosition();
    GW_Vector3D h = w->GetPosition() - N1->GetPosition();
    const double L12 = d.Norm(), L1w = h.Norm();
    if (L12 != 0.0) d = d / L12;
    if (L1w != 0.0) h = h / L1w;
    // Clamped because rounding can carry the product of two unit vectors just past 1, where acos
    // gives not-a-number.
    const double alpha = std::acos(std::max(-1.0, std::min(1.0, d * h)));
    // The flat edge is scaled to the length from N1 to w, then turned clockwise by the angle at
    // N1, which puts w on the far side of the edge from v.
    GW_Vector2D E = L12 != 0.0 ? (B - A) * (L1w / L12) : GW_Vector2D();
    const double ca = std::cos(-alpha), sa = std::sin(-alpha);
    const GW_Vector2D R(ca * E[0] - sa * E[1], sa * E[0] + ca * E[1]);
    const GW_Vector2D Q = A + R;
    // Each t is where a side of the new triangle meets a line through v perpendicular to one of
    // the original edges: m gives the line for n2, x1 the one for n1. Values in 0 to 1 lie on the
    // side itself.
    const double t1 = -(A * m) / ((Q - A) * m);
    const double t2 = -(A * x1) / ((Q - A) * x1);
    const double t3 = -(B * m) / ((Q - B) * m);
    const double t4 = -(B * x1) / ((Q - B) * x1);
    // The side from A to Q crosses both perpendiculars, so Q lies too far towards B. It replaces
    // B, and the next face is the one across the edge from N1 to w; the other branch mirrors this.
    if (InUnit(t1) && InUnit(t2)) {
      f = f->GetFaceNeighbor(N2);
      N2 = w;
      B = Q;
    } else if (InUnit(t3) && InUnit(t4)) {
      f = f->GetFaceNeighbor(N1);
      N1 = w;
      A = Q;
    } else {
      length = Q.Norm();
      cos1 = (A0 * Q) / (A0.Norm() * length);
      cos2 = (B0 * Q) / (B0.Norm() * length);
      return Geo(w);
    }
  }
  return nullptr;
}

// Uses the height difference to a corner as the step cost in place of edge length times weight. A
// corner at distance 5 and 2 units higher or lower offers 7, and the smallest offer wins without
// any wave solution.
double GW_GeodesicMesh::ComputeZUpdate(GW_GeodesicFace& face, GW_GeodesicVertex& v,
                                       GW_GeodesicVertex& n1, GW_GeodesicVertex& n2,
                                       GW_GeodesicVertex* front) {
  (void)WeightCallback_(v, CallbackData_);
  if (n1.GetState() == GW_GeodesicVertex::kFar && n2.GetState() == GW_GeodesicVertex::kFar) return kInfinite;
  auto dz = [&v](GW_Vertex& n) {
    return std::fabs(static_cast<float>(n.GetPosition()[2] - v.GetPosition()[2]));
  };
  const double z1 = dz(n1), z2 = dz(n2);
  const bool s1 = n1.GetState() == GW_GeodesicVertex::kDead && n1.GetFront() == front;
  const bool s2 = n2.GetState() == GW_GeodesicVertex::kDead && n2.GetFront() == front;
  if (!s1 && !s2) return kInfinite;
  if (s1 && !s2) return n1.GetDistance() + z1;
  if (!s1) return n2.GetDistance() + z2;
  const double a = n1.GetDistance() + z1;
  // Only the sign matters, so the vectors are left unnormalised.
  if ((n1.GetPosition() - v.GetPosition()) * (n2.GetPosition() - v.GetPosition()) < 0.0 && UseUnfolding) {
    double L, c1, c2;
    GW_GeodesicVertex* w = FindUnfoldedVertex(face, v, n1, n2, L, c1, c2);
    if (w && w->GetState() != GW_GeodesicVertex::kFar) {
      // The unfolded vertex takes the place of n2 here, with its own height difference; its flat
      // length and cosines are not needed.
      const double b = w->GetDistance() + dz(*w);
      return a < b ? a : b;
    }
  }
  const double b = n2.GetDistance() + z2;
  return a < b ? a : b;
}

}  // namespace GW
