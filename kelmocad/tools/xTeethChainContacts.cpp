// The teeth chain tool's contact vector between two teeth: Bullet's templated GJK/EPA solver on
// the convex parts of their contact shapes.
#include "xTeethChainWidget.h"

#include "xContactShape.h"
#include "xMeshLabel.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa3.h>

#include <chrono>

namespace {

// The convex type the solver asks for its world transform and its supporting vertex in its own
// frame (the hulls have margin 0).
struct HullOf {
  const xbtConvexShape& shape;
  btTransform world;
  explicit HullOf(const xbtConvexShape& s) : shape(s), world(s.GetWorldTransform()) {}
  const btTransform& getWorldTransform() const { return world; }
  btVector3 getLocalSupportWithMargin(const btVector3& d) const { return shape.GetSupport(d); }
};

}  // namespace

std::optional<btVector3> xTeethChainWidget::ContactVector(int c, int kept, int moved, const btVector3& guess) {
  if (!Valid(c, kept) || !Valid(c, moved)) return std::nullopt;
  const HullOf a(chains[c].shapes[size_t(kept)]->GetConvexPart());
  const HullOf b(chains[c].shapes[size_t(moved)]->GetConvexPart());
  btGjkEpaSolver3::sResults result;
  ++contactQueries;
  const auto start = std::chrono::steady_clock::now();
  std::optional<btVector3> v;
  if (btGjkEpaSolver3_Penetration(a, b, guess, result))
    v = result.witnesses[0] - result.witnesses[1];
  else if (btGjkEpaSolver3_Distance(a, b, guess, result) && (result.witnesses[0] - result.witnesses[1]).length() < 1e38f)
    v = result.witnesses[0] - result.witnesses[1];
  contactSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return v;
}

std::optional<std::array<double, 3>> xTeethChainWidget::GetContactVector(int chain, int kept, int moved) {
  if (!Valid(chain, kept) || !Valid(chain, moved)) return std::nullopt;
  SyncContactShapes();
  const btVector3 from = chains[chain].shapes[size_t(kept)]->GetConvexPart().GetWorldTransform().getOrigin();
  const btVector3 to = chains[chain].shapes[size_t(moved)]->GetConvexPart().GetWorldTransform().getOrigin();
  btVector3 guess = to - from;
  if (guess.length2() <= 0) guess = btVector3(1, 0, 0);
  const std::optional<btVector3> v = ContactVector(chain, kept, moved, guess);
  if (!v) return std::nullopt;
  return std::array<double, 3>{v->x(), v->y(), v->z()};
}
