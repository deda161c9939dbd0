#pragma once
// xCurveCone: the tapered body over the closed lower boundary curve of an abutment, in the
// abutment's local frame (axis X through the centre c, directions around it measured in the YZ
// plane).  Above the curve's own height (towards +X) the body is the prism over the curve; below
// it every direction narrows linearly towards an apex, the direction of the largest radius R with
// the taper angle alpha (apex distance A = R / tan alpha).  The abutment shrink uses it to keep
// the shrunk body inside a taper of the shrink angle below the margin.
//
// The curve is sampled by N rays from c, N - 1 steps over a full turn (sample N - 1 repeats
// direction 0): each sample is the point where its ray crosses the curve nearest, with the
// curve's height (x - c.x) there.  A ray that crosses nothing keeps the previous ray's segment
// and parameter; while no ray has crossed yet (a curve that does not surround c) a sample lies on
// the axis at height 0.
//
// Points passed in are doubles for the callers' convenience; the samples are single precision.

#include <vtkSmartPointer.h>

#include <vector>

class vtkPoints;
class vtkPolyData;
class vtkStaticPointLocator2;

class xCurveCone {
 public:
  static constexpr float kDefaultAngle = 0.15707964f;  // 9 degrees

  // loop: the closed base curve (its last point repeating its first); it is flattened into the
  // plane x = c.x in place.  sampleCount >= 2.
  xCurveCone(const float centre[3], vtkPoints* loop, int sampleCount);
  ~xCurveCone();
  xCurveCone(const xCurveCone&) = delete;
  xCurveCone& operator=(const xCurveCone&) = delete;

  // The taper angle in radians; the apex distance and offsets follow.
  void SetAngle(float alpha);
  float GetAngle() const { return angle; }
  float GetApexDistance() const { return apexDistance; }
  float GetMaxRadius() const { return maxRadius; }
  int GetMaxIndex() const { return maxIndex; }
  int GetSampleCount() const { return count; }
  float GetRadius(int i) const { return radii[size_t(i)]; }
  float GetHeight(int i) const { return heights[size_t(i)]; }
  const float* GetCentre() const { return centre; }

  // The sample index of the direction of p about the axis.
  int DirectionIndex(const double p[3]) const;
  // rho - radius of p's direction, rho being p's distance from the axis in the YZ plane:
  // negative inside the curve.
  float RadialDistance(const double p[3]) const;
  // The YZ distance from p to the nearest sample.
  float DistanceToCurve(const double p[3]) const;
  // Scales p about the axis so that its direction's taper maps onto the prism (out's y and z;
  // out[0] untouched) and returns the radial distance of the scaled point: negative inside the
  // tapered body.  A point at or beyond the apex lies outside (a large positive value, out = p).
  float Project(const double p[3], double out[3]) const;

 private:
  float centre[3];
  float step;
  float maxRadius = 0.0f;
  int maxIndex = 0;
  int count;
  std::vector<float> radii;
  std::vector<float> heights;
  std::vector<float> apexOffsets;
  float angle = kDefaultAngle;
  float apexDistance = 0.0f;
  vtkSmartPointer<vtkPolyData> samples;
  vtkSmartPointer<vtkStaticPointLocator2> locator;
};
