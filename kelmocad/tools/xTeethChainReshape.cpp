// The teeth chain tool's reshaping: the picked tooth goes to a target and the teeth up to the
// locked anchor re-lay behind it by a forward-and-backward reaching pass with the reference
// spacing, an 80 degree bend limit and Bullet contacts with the neighbour on the anchor side.
// Every call starts from the reference state, so the moves of one drag do not accumulate.
#include "xTeethChainWidget.h"

#include "xContactShape.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kMaxBend = 1.3962634;  // 80 degrees
constexpr int kMaxIterations = 100;

using Vec = std::array<double, 3>;

Vec Get(vtkPoints* points, int k) {
  Vec p;
  points->GetPoint(k, p.data());
  return p;
}
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Scale(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Unit(const Vec& a) {
  const double l = Length(a);
  return l > 0 ? Scale(a, 1.0 / l) : a;
}
double Angle(const Vec& a, const Vec& b) {
  Vec c;
  vtkMath::Cross(a.data(), b.data(), c.data());
  return std::atan2(Length(c), Dot(a, b));
}

// Folds back by more than 90 degrees are mirrored first, then the bend is held to 80 degrees.
Vec LimitBend(const Vec& previous, Vec d) {
  if (Angle(previous, d) > vtkMath::Pi() / 2) d = Unit(Sub(d, Scale(previous, 2 * Dot(d, previous))));
  if (Angle(previous, d) > kMaxBend) {
    const Vec perpendicular = Unit(Sub(d, Scale(previous, Dot(d, previous))));
    d = Add(Scale(previous, std::cos(kMaxBend)), Scale(perpendicular, std::sin(kMaxBend)));
  }
  return d;
}

void Turn(const Vec& from, const Vec& to, vtkTransform* turn) {
  const float f[3] = {float(from[0]), float(from[1]), float(from[2])};
  const float t[3] = {float(to[0]), float(to[1]), float(to[2])};
  RotationBetweenVectorsF(f, t, turn);
}

}  // namespace

void xTeethChainWidget::SetToothPose(int c, int k, vtkTransform* pose) {
  Chain& chain = chains[c];
  chain.teeth[size_t(k)]->SetTransform(pose->GetMatrix());
  chain.shapes[size_t(k)]->SetTransform(pose);
}

void xTeethChainWidget::PlaceHandle(int c, int k) {
  Chain& chain = chains[c];
  double h[3];
  chain.anchors->GetPoint(k, h);
  chain.teeth[size_t(k)]->GetTransform()->TransformPoint(h, h);
  chain.handles->GetPoints()->SetPoint(k, h);
}

vtkSmartPointer<vtkTransform> xTeethChainWidget::PoseFromCentre(int c, int k, const double centre[3],
                                                                 vtkTransform* turn) const {
  const Chain& chain = chains[c];
  double f[3];
  chain.referenceCentres->GetPoint(k, f);
  auto pose = vtkSmartPointer<vtkTransform>::New();
  pose->PostMultiply();
  pose->SetMatrix(chain.referenceTransforms[size_t(k)]->GetMatrix());
  pose->Translate(-f[0], -f[1], -f[2]);
  if (turn) pose->Concatenate(turn);
  pose->Translate(centre);
  return pose;
}

double xTeethChainWidget::Reshape(int a, const double target[3], bool openEnd, vtkTransform* rotation, int dir) {
  const int c = activeChain, t = pickedTooth;
  if (c < 0 || c > 1 || t < 0) return 0;
  Chain& chain = chains[c];
  const int n = int(chain.teeth.size());
  if (a < 0 || a >= n || t >= n || (a - t) * dir <= 0) return 0;
  SyncContactShapes();
  vtkPoints* C = chain.centres;
  const size_t count = size_t(n);
  std::vector<Vec> W(count), F(count);
  for (int k = 0; k < n; ++k) W[size_t(k)] = F[size_t(k)] = Get(chain.referenceCentres, k);
  for (int j = t; j != a + dir; j += dir) C->SetPoint(j, F[size_t(j)].data());
  const Vec anchor = Get(C, a);
  const Vec P{double(float(target[0])), double(float(target[1])), double(float(target[2]))};
  // During the iterations only the contact shapes (which the queries read) follow the poses; the
  // labels, whose every change notifies the scene, get their final poses once at the end.
  std::vector<vtkSmartPointer<vtkTransform>> poses(count);
  const auto setPose = [&](int k, vtkTransform* pose) {
    auto kept = vtkSmartPointer<vtkTransform>::New();
    kept->PostMultiply();
    kept->SetMatrix(pose->GetMatrix());
    poses[size_t(k)] = kept;
    chain.shapes[size_t(k)]->SetTransform(kept);
  };
  const auto poseOf = [&](int k) -> vtkTransform* {
    return poses[size_t(k)] ? poses[size_t(k)].Get() : chain.teeth[size_t(k)]->GetTransform();
  };

  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    // Push: a pull back past the next tooth shifts the teeth up to the anchor along that line.
    const Vec G = Sub(Get(C, t), Get(C, t + dir)), w = Sub(P, Get(C, t));
    if (Length(G) > 0 && Angle(G, w) > vtkMath::Pi() / 2) {
      const Vec g = Unit(G), shift = Scale(g, Dot(w, g));
      for (int j = t; j != a; j += dir) C->SetPoint(j, Add(Get(C, j), shift).data());
    }
    C->SetPoint(t, P.data());
    setPose(t, PoseFromCentre(c, t, P.data(), nullptr));
    // Forward pass, from the picked tooth toward the anchor.
    Vec previous{0, 0, 0};
    for (int k = t + dir; k != a; k += dir) {
      Vec d = Unit(Sub(Get(C, k), Get(C, k - dir)));
      if (k != t + dir) d = LimitBend(previous, d);
      const Vec centre = Add(Get(C, k - dir), Scale(d, Length(Sub(W[size_t(k)], W[size_t(k - dir)]))));
      C->SetPoint(k, centre.data());
      previous = d;
      vtkNew<vtkTransform> turn;
      Turn(Sub(W[size_t(k)], W[size_t(k - dir)]), Sub(centre, Get(C, k - dir)), turn);
      setPose(k, PoseFromCentre(c, k, centre.data(), turn));
    }
    C->SetPoint(a, anchor.data());
    // Backward pass, from the anchor back to the picked tooth, each tooth set against its
    // neighbour on the anchor side.
    for (int k = a - dir; k != t - dir; k -= dir) {
      Vec d = Unit(Sub(Get(C, k), Get(C, k + dir)));
      if (k != a - dir) d = LimitBend(previous, d);
      const Vec centre = Add(Get(C, k + dir), Scale(d, Length(Sub(W[size_t(k)], W[size_t(k + dir)]))));
      C->SetPoint(k, centre.data());
      previous = d;
      // The segment's turn carries the reference spacing onto the re-laid one; the picked tooth
      // may take a rotation of its own, but the contact shift goes back into the reference
      // spacing through the segment's turn: through a rotation that does not carry the segment
      // (a tooth turned in place by 90 degrees) each shift would lengthen the spacing sideways
      // and the iteration would run away.
      vtkNew<vtkTransform> segmentTurn;
      Turn(Sub(W[size_t(k)], W[size_t(k + dir)]), Sub(centre, Get(C, k + dir)), segmentTurn);
      vtkNew<vtkTransform> turn;
      turn->SetMatrix(k == t && rotation ? rotation->GetMatrix() : segmentTurn->GetMatrix());
      auto pose = PoseFromCentre(c, k, centre.data(), turn);
      setPose(k, pose);
      const btVector3 from = chain.shapes[size_t(k + dir)]->GetConvexPart().GetWorldTransform().getOrigin();
      const btVector3 to = chain.shapes[size_t(k)]->GetConvexPart().GetWorldTransform().getOrigin();
      btVector3 guess = to - from;
      if (guess.length2() <= 0) guess = btVector3(1, 0, 0);
      const std::optional<btVector3> v = ContactVector(c, k + dir, k, guess);
      if (!v) continue;
      const Vec shift{v->x(), v->y(), v->z()};
      pose->Translate(shift.data());
      setPose(k, pose);
      Vec back;
      segmentTurn->GetLinearInverse()->TransformVector(shift.data(), back.data());
      for (int j = k; j != t - dir; j -= dir) {
        C->SetPoint(j, Add(Get(C, j), shift).data());
        W[size_t(j)] = Add(W[size_t(j)], back);
      }
    }
    if (Length(Sub(P, Get(C, t))) <= 0.001) break;
  }

  // Open end: the teeth beyond the picked tooth follow it rigidly.
  if (openEnd) {
    vtkNew<vtkTransform> move;
    move->PostMultiply();
    move->SetMatrix(chain.referenceTransforms[size_t(t)]->GetLinearInverse()->GetMatrix());
    move->Concatenate(poseOf(t)->GetMatrix());
    for (int j = t - dir; j >= 0 && j < n; j -= dir) {
      vtkNew<vtkTransform> pose;
      pose->PostMultiply();
      pose->SetMatrix(chain.referenceTransforms[size_t(j)]->GetMatrix());
      pose->Concatenate(move->GetMatrix());
      setPose(j, pose);
      double f[3];
      chain.referenceCentres->GetPoint(j, f);
      move->TransformPoint(f, f);
      C->SetPoint(j, f);
    }
  }
  for (int k = 0; k < n; ++k)
    if (poses[size_t(k)]) {
      chain.teeth[size_t(k)]->SetTransform(poses[size_t(k)]->GetMatrix());
      PlaceHandle(c, k);
    }
  C->Modified();
  return Length(Sub(P, Get(C, t)));
}

double xTeethChainWidget::ReshapeTowardNextLock(int a, const double target[3], bool openEnd, vtkTransform* rotation) {
  return Reshape(a, target, openEnd, rotation, +1);
}

double xTeethChainWidget::ReshapeTowardPreviousLock(int a, const double target[3], bool openEnd,
                                                    vtkTransform* rotation) {
  return Reshape(a, target, openEnd, rotation, -1);
}
