#pragma once
// xCameraSetting: where a 3D view's camera should stand to look at something: its position,
// the unit direction of projection, the unit view-up (perpendicular to it), the distance to the
// focal point and the half height of the view for parallel projection.

struct xCameraSetting {
  double Position[3] = {0, 0, 0};
  double Direction[3] = {0, 0, -1};
  double ViewUp[3] = {0, 1, 0};
  double Distance = 1;
  double ParallelScale = 1;
};
