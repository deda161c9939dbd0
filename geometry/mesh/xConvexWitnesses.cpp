/*
 * Wraps each point set in a temporary convex shape and runs one Bullet pair query on the two. The
 * public functions differ only in whether a penetration solver is handed to the detector and in
 * how much of the result they return. Null or empty sets end early with kNone.
 */
#include "xConvexWitnesses.h"

#include "xbtConvexShape.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <vtkPointSet.h>

#include <cmath>

namespace {

bool HasPoints(vtkPointSet* set) { return set && set->GetNumberOfPoints() > 0; }

btVector3 SearchDirection(vtkPointSet* a, vtkPointSet* b) {
  double ba[6], bb[6];
  a->GetBounds(ba);
  b->GetBounds(bb);
  btVector3 d(btScalar(0.5 * (bb[0] + bb[1] - ba[0] - ba[1])), btScalar(0.5 * (bb[2] + bb[3] - ba[2] - ba[3])),
              btScalar(0.5 * (bb[4] + bb[5] - ba[4] - ba[5])));
  // Coinciding centres give a zero vector, which cannot be normalised, so an arbitrary fixed axis
  // starts the search.
  if (d.length2() <= btScalar(0)) return btVector3(1, 0, 0);
  return d.normalized();
}

xConvexWitnesses Query(vtkPointSet* a, vtkPointSet* b, bool withPenetration) {
  xConvexWitnesses out;
  if (!HasPoints(a) || !HasPoints(b)) return out;
  xbtConvexShape shapeA(a, nullptr);
  xbtConvexShape shapeB(b, nullptr);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector detector(shapeA.GetHull(), shapeB.GetHull(), &simplex, withPenetration ? &epa : nullptr);
  detector.setCachedSeparatingAxis(SearchDirection(a, b));
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = shapeA.GetWorldTransform();
  input.m_transformB = shapeB.GetWorldTransform();
  btPointCollector collector;
  detector.getClosestPoints(input, collector, nullptr);
  if (!collector.m_hasResult) return out;
  // The collector holds the point on B and the normal from B towards A.
  const btVector3 onB = collector.m_pointInWorld;
  // The signed distance serves both cases: with onB at the origin and normal (0, 0, 1), a distance
  // of 2 puts onA at z = 2, and -0.5 puts it at z = -0.5.
  const btVector3 onA = onB + collector.m_normalOnBInWorld * collector.m_distance;
  const double distance = double(collector.m_distance);
  // Gaps up to 1e-9 do not count as separation: 5e-10 gives kNone without the penetration solver
  // and kPenetrating with it.
  if (distance > 1e-9) {
    out.kind = xConvexWitnesses::Kind::kSeparated;
  } else if (withPenetration && std::isfinite(distance)) {
    out.kind = xConvexWitnesses::Kind::kPenetrating;
  } else {
    return out;
  }
  out.distance = distance;
  for (int k = 0; k < 3; ++k) {
    out.onA[k] = double(onA[k]);
    out.onB[k] = double(onB[k]);
  }
  return out;
}

}  // namespace

xConvexWitnesses ConvexDistance(vtkPointSet* a, vtkPointSet* b) { return Query(a, b, false); }

xConvexWitnesses ConvexDistanceOrPenetration(vtkPointSet* a, vtkPointSet* b) { return Query(a, b, true); }

// False does not prove an overlap, since a null or empty set gives it too.
bool AreConvexHullsSeparated(vtkPointSet* a, vtkPointSet* b) {
  return ConvexDistance(a, b).kind == xConvexWitnesses::Kind::kSeparated;
}
