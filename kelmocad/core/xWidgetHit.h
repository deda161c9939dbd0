#pragma once
// xWidgetHit: the record with which a composite tool elects the sub-tool under the pointer.  Each
// candidate that is hit offers the distance from the camera to its hit point; the nearest wins,
// and of equal distances the candidate asked later.  A reset record has no owner, hit false and
// the largest finite distance; the point is kept as it was.

#include <limits>

class xWidget;

struct xWidgetHit {
  double distance = std::numeric_limits<double>::max();
  bool hit = false;
  double point[3] = {0, 0, 0};
  xWidget* owner = nullptr;

  void Reset() {
    distance = std::numeric_limits<double>::max();
    hit = false;
    owner = nullptr;
  }
  // Takes the candidate when it is not farther than the nearest so far; answers the hit flag.
  bool Offer(double candidateDistance, const double candidatePoint[3], xWidget* candidate) {
    if (candidateDistance <= distance) {
      distance = candidateDistance;
      for (int i = 0; i < 3; ++i) point[i] = candidatePoint[i];
      owner = candidate;
      hit = true;
    }
    return hit;
  }
};
