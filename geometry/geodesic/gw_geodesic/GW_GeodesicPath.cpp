#include "GW_GeodesicPath.h"

#include "GW_Config.h"
#include "GW_GeodesicFace.h"
#include "GW_GeodesicPoint.h"
#include "GW_GeodesicVertex.h"
#include "GW_VertexIterator.h"

#include <cmath>

namespace GW {

namespace {

constexpr double kSeedDistance = 1e-9;
constexpr int kMaxIterationsInFace = 1000;
// Steps without coming nearer the seeds after which the walk counts as caught.
constexpr std::uint32_t kMaxStaleSteps = 100;

}  // namespace

GW_GeodesicPath::GW_GeodesicPath() = default;
GW_GeodesicPath::~GW_GeodesicPath() = default;

void GW_GeodesicPath::ClearPath() { Points_.clear(); }

GW_GeodesicPoint& GW_GeodesicPath::Append(GW_GeodesicVertex* first, GW_GeodesicVertex* second,
                                          double coord, GW_GeodesicFace* face) {
  auto point = std::make_unique<GW_GeodesicPoint>();
  point->SetVertices(first, second);
  point->SetCoord(coord);
  point->SetFace(face);
  Points_.push_back(std::move(point));
  return *Points_.back();
}

void GW_GeodesicPath::StartAtVertex(GW_GeodesicVertex& v) {
  PrevFace_ = CurFace_;
  CurFace_ = nullptr;
  double best = 1e9;
  GW_GeodesicVertex* nearest = nullptr;
  for (GW_VertexIterator it = v.BeginVertexIterator(); it != v.EndVertexIterator(); ++it) {
    auto* n = static_cast<GW_GeodesicVertex*>(*it);
    if (!n || !(n->GetDistance() < best)) continue;
    best = n->GetDistance();
    nearest = n;
    // Of the two faces at the edge (v, n), the one whose third corner is nearer the seeds.
    auto* other = static_cast<GW_GeodesicVertex*>(it.GetOtherFaceVertex());
    auto* own = static_cast<GW_GeodesicVertex*>(it.GetFaceVertex());
    if (!other) {
      GW_ASSERT(own != nullptr);
      CurFace_ = static_cast<GW_GeodesicFace*>(it.GetLeftFace());
    } else if (own && own->GetDistance() <= other->GetDistance()) {
      CurFace_ = static_cast<GW_GeodesicFace*>(it.GetLeftFace());
    } else {
      CurFace_ = static_cast<GW_GeodesicFace*>(it.GetOtherFace());
    }
  }
  GW_ASSERT(CurFace_ != nullptr);
  GW_ASSERT(nearest != nullptr);
  Append(&v, nearest, 1.0, CurFace_);
}

int GW_GeodesicPath::CrossEdge(GW_GeodesicVertex& s, GW_GeodesicVertex& t, double coord) {
  GW_GeodesicPoint& point = Append(&s, &t, coord, nullptr);
  PrevFace_ = CurFace_;
  auto* next = static_cast<GW_GeodesicFace*>(CurFace_->GetFaceNeighbor(&s, &t));
  if (!next) {  // a border edge: the walk goes on in the same face
    point.SetFace(CurFace_);
    return 0;
  }
  CurFace_ = next;
  point.SetFace(next);
  if ((coord > 0.99 && s.GetDistance() < kSeedDistance) ||
      (coord < 0.01 && t.GetDistance() < kSeedDistance))
    return -1;  // within a hundredth of the edge from a seed
  return 0;
}

int GW_GeodesicPath::JumpToNearestCorner(GW_GeodesicVertex& a, GW_GeodesicVertex& b,
                                         GW_GeodesicVertex& c, double startCoord) {
  GW_GeodesicVertex* nearest = &a;
  if (a.GetDistance() > b.GetDistance()) nearest = &b;
  if (nearest->GetDistance() > c.GetDistance()) nearest = &c;
  StartAtVertex(*nearest);
  GW_ASSERT(CurFace_ != nullptr);
  if (nearest->GetDistance() < kSeedDistance) return -1;
  if (CurFace_ != PrevFace_) return CurFace_ ? 0 : -1;
  return startCoord > 0.999999999 ? -1 : 0;
}

int GW_GeodesicPath::AddNextPoint() {
  GW_ASSERT(CurFace_ != nullptr);
  GW_ASSERT(!Points_.empty());
  if (!CurFace_ || Points_.empty()) return -1;
  GW_GeodesicPoint& p0 = *Points_.back();
  GW_GeodesicVertex* A = p0.GetVertex1();
  GW_GeodesicVertex* B = p0.GetVertex2();
  GW_ASSERT(A != nullptr);
  GW_ASSERT(B != nullptr);
  if (!A || !B) return -1;
  auto* C = static_cast<GW_GeodesicVertex*>(CurFace_->GetVertex(A, B));
  GW_ASSERT(C != nullptr);
  if (!C || C == A || C == B) return -1;

  const double startCoord = p0.GetCoord();
  double x = startCoord, y = 1.0 - startCoord;
  const double L1 = (A->GetPosition() - C->GetPosition()).Norm();
  const double L2 = (B->GetPosition() - C->GetPosition()).Norm();
  const double h = StepSize_;
  CurFace_->SetUpTriangularInterpolation();
  for (int n = 1; n <= kMaxIterationsInFace; ++n) {
    double gx, gy;
    CurFace_->ComputeGradient(*A, *B, *C, x, y, gx, gy);
    if (std::fabs(gx) > 1e-9) {  // where A's weight reaches 0: the edge (B, C)
      const double t = L1 * x / gx;
      const double c = y - t * gy / L2;
      if (t > 0.0 && t <= h && c >= 0.0 && c <= 1.0) return CrossEdge(*B, *C, c);
    }
    if (std::fabs(gy) > 1e-9) {  // where B's weight reaches 0: the edge (A, C)
      const double t = L2 * y / gy;
      const double c = x - t * gx / L1;
      if (t > 0.0 && t <= h && c >= 0.0 && c <= 1.0) return CrossEdge(*A, *C, c);
    }
    if (std::fabs(gx) < 1e-9) return JumpToNearestCorner(*A, *B, *C, startCoord);
    const double x1 = x - h * gx / L1;
    const double y1 = y - h * gy / L2;
    if (x1 < 0.0 || x1 > 1.0 || y1 < 0.0 || y1 > 1.0) {
      // Back through the edge (A, B) on which the step began.
      auto* back = static_cast<GW_GeodesicFace*>(CurFace_->GetFaceNeighbor(C));
      if (!back || back == PrevFace_) return JumpToNearestCorner(*A, *B, *C, startCoord);
      PrevFace_ = CurFace_;
      CurFace_ = back;
      Append(A, B, x, back);
      return 0;
    }
    x = x1;
    y = y1;
  }
  GW_ASSERT(false);  // too many iterations inside one face
  return JumpToNearestCorner(*A, *B, *C, startCoord);
}

double GW_GeodesicPath::LastPointDistance() const {
  const GW_GeodesicPoint& p = *Points_.back();
  const double c = p.GetCoord();
  const double d2 = p.GetVertex2() ? p.GetVertex2()->GetDistance() : p.GetVertex1()->GetDistance();
  return c * p.GetVertex1()->GetDistance() + (1.0 - c) * d2;
}

void GW_GeodesicPath::DescendAlongVertices(std::uint32_t maxSteps) {
  const GW_GeodesicPoint& last = *Points_.back();
  GW_GeodesicVertex* v = last.GetVertex1();
  GW_GeodesicVertex* w = last.GetVertex2();
  if (w && w->GetDistance() < v->GetDistance()) std::swap(v, w);
  Append(v, w, 1.0, CurFace_);
  for (std::uint32_t i = 0; i <= maxSteps && v->GetDistance() >= kSeedDistance; ++i) {
    GW_GeodesicVertex* lower = nullptr;
    for (GW_VertexIterator it = v->BeginVertexIterator(); it != v->EndVertexIterator(); ++it) {
      auto* n = static_cast<GW_GeodesicVertex*>(*it);
      if (n && n->GetDistance() < (lower ? lower->GetDistance() : v->GetDistance())) lower = n;
    }
    if (!lower) return;
    Append(lower, v, 1.0, CurFace_);
    v = lower;
  }
}

void GW_GeodesicPath::ComputePath(GW_GeodesicVertex& v, std::uint32_t maxSteps) {
  ClearPath();
  StartAtVertex(v);
  // A start with no neighbour nearer the seeds, or no face, allows no step.
  if (!CurFace_ || !Points_.back()->GetVertex2()) return;
  double lowest = LastPointDistance();
  size_t lowestPoint = 0;
  std::uint32_t stale = 0;
  int r = AddNextPoint();
  std::uint32_t i = 0;
  while (r == 0 && i < maxSteps) {
    // A walk caught between faces (a field that rises along its own gradient on a rough mesh)
    // makes no progress; from there the path descends vertex by vertex to the seed.
    const double d = LastPointDistance();
    if (d < lowest) {
      lowest = d;
      lowestPoint = Points_.size() - 1;
      stale = 0;
    } else if (++stale > kMaxStaleSteps) {
      Points_.resize(lowestPoint + 1);  // the steps that went nowhere
      DescendAlongVertices(maxSteps - i);
      return;
    }
    ++i;
    r = AddNextPoint();
  }
}

}  // namespace GW
