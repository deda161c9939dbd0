#pragma once
// The two-part circular profile that xCutSelection::CutOffset sweeps along its loop, and the
// sampling and smoothing settings of one sweep.
//
// The settings are passed with every call rather than kept process-wide, so that sweeps running
// at the same time on different threads (per-tooth tasks, say) cannot change each other's values.
// Their defaults are those of the surgical-guide tool's tray cut.

struct xCutOffsetProfile {
  double Width = 0.0;         // W: the profile stands W/2 off the surface; W also widens the arc
  double ArcRadius = 100.0;   // Rc: radius of the main arc
  double ArcExtent = 30.0;    // Q: the chord of the main arc is Q + W
  double FilletRadius = 100.0;  // Rf: radius of the second arc
  double FilletAngle = 0.06283185307179587;  // Af, radians (2 pi / 100)
};

struct xCutOffsetSettings {
  int ArcSamples = 30;          // points per ring of the main arc (at least 2)
  int FilletSamples = 30;       // points per ring of the second arc (at least 2)
  int FrameSmoothPasses = 40;
  int FrameSmoothWindow = 40;   // n - 1 when the loop has fewer points
  int BaseSmoothWindow = 10;
  int BaseSmoothPasses = 10;
  int VectorSmoothWindow = 10;
  int VectorSmoothPasses = 10;
  int CollisionProbes = 2;      // probe segments per collision test; 0 tests none
};
