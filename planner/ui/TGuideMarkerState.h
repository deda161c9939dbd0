#pragma once
// TGuideMarkerState: where a guide-marker implant stands relative to its neutral pose, as the
// guide-marker navigation panel (TSorbNavi) steps it: a slope choice, a translation "piece", a
// rotation about the marker axis and a vertical offset, with the neutral frame they start from.

#include <array>

struct TGuideMarkerState {
  // 0 none; 1 10 degrees L, 2 5 degrees L, 3 5 degrees B, 4 10 degrees B.
  int slopeMode = 0;
  // 0 piece A (neutral); 1..4 across the arch (C L, B L, B B, C B); 5..8 along it (C M, B M,
  // B D, C D).  B pieces lie 0.5 mm, C pieces 1 mm from the neutral position.
  int pieceMode = 0;
  // Degrees about the neutral axis, a multiple of 60 in 0..300.
  int tangentAngle = 0;
  // Millimetres along the axis.
  double verticalDistance = 0;

  // The neutral frame, taken when the marker was placed; tangentDirection = axis x crossDirection.
  std::array<double, 3> neutralOrigin{{0, 0, 0}};
  std::array<double, 3> axis{{0, 0, 1}};
  std::array<double, 3> crossDirection{{1, 0, 0}};
  std::array<double, 3> tangentDirection{{0, 1, 0}};
  // The translation the last pose applied (model units).
  std::array<double, 3> translation{{0, 0, 0}};

  // The panel's checked piece button (0..3 cross, 4..7 tangent) and slope button (0..3); -1 none.
  int checkedPieceButton = -1;
  int checkedSlopeButton = -1;
};
