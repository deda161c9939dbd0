#pragma once
// xComputeContact: the settings of the contact computation between scene objects that the mesh
// labels' contact colouring follows: the distance threshold (the colour ramp spans -threshold
// to 0) and the reduced colouring (only red below -0.15).

class xComputeContact {
 public:
  float GetDistanceThreshold() const { return distanceThreshold; }
  void SetDistanceThreshold(float value) { distanceThreshold = value; }
  bool GetReducedColouring() const { return reducedColouring; }
  void SetReducedColouring(bool on) { reducedColouring = on; }
  // The radius the distance search looks within: max(1, threshold + 1).
  float GetSearchRadius() const { return distanceThreshold + 1.0f > 1.0f ? distanceThreshold + 1.0f : 1.0f; }

 private:
  float distanceThreshold = 1.0f;
  bool reducedColouring = false;
};
