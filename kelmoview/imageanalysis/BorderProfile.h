#pragma once
// BorderProfile: the parameter record of the guide border sweep (SweepBorderProfile), fields in the
// order the region cut fills them.  Lengths in model units, angles in radians.
//
// The region cut passes two records: the guide's "border" (Height = border_size / 2 +
// border_offset, Overshoot 10 mm, Radius 10 mm, 40, 40, 10, 0.9, 2, 4, 5, 10, 100, LipRadius
// 10 mm, 20, pi / 2) and the "insertion_border" (30 mm, 50 mm, 80 mm, 40, 40, 10, 0.9, 2, 10, 20,
// 10, 100, 50 mm, 20, pi / 20).

struct BorderProfile {
  double Height = 0;        // chord of the wall along the up direction, from the border upward
  double Overshoot = 0;     // extra arc length, half of it beyond each end of the chord
  double Radius = 0;        // radius of the wall's arc
  int FramePrePasses = 40;  // passes of the first smoothing of up and tangent vectors
  int FramePreWindow = 40;  // window of that smoothing (the sweep cuts it to a short loop)
  int ArcSamples = 10;      // samples of the wall's arc
  double Reserved = 0.9;    // carried in the record; the sweep does not read it
  int ClearanceSteps = 2;   // test segments per clearance check
  int PositionWindow = 4;   // window of the smoothing of the profile anchors
  int PositionPasses = 5;   // passes of that smoothing
  int FrameWindow = 10;     // window of the final frame smoothing
  int FramePasses = 100;    // passes of the final frame smoothing
  double LipRadius = 0;     // radius of the lip arc at the wall's upper end
  int LipSamples = 20;      // samples of the lip arc
  double LipSweep = 0;      // angle swept by the lip
};
