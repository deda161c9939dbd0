#pragma once
// xPolyLineInterpolation: linear interpolation along a polyline by relative position t.  The
// position of point i is its arc length from the start over the total length (chord mode), or,
// in angular mode, the summed unsigned angles between the directions from a centre to
// consecutive points (projected onto the plane through the centre normal to an axis) over the
// total angle.  A polyline of no total (all points equal, or all directions equal) spreads its
// positions evenly by index and evaluates to its first point.
//
// Immutable after construction; Evaluate, GetNearestPoint and GetPoint only read and may run in
// parallel.  The CAD project stores it through xPolyLineInterpolationRecord.
//
// With the render flag set it also keeps a black, unlit, unpickable actor of an S-curve through
// its points (by index), for the caller to add to its views; on destruction the actor is handed
// to the removal the CAD module installs (nothing happens without one).

#include <vtkSmartPointer.h>

#include <cstdint>
#include <functional>
#include <vector>

class vtkActor;
class vtkParametricFunctionSource;
class vtkPoints;
class vtkPolyDataMapper;
class vtkProp;
class xSplineInterpolation;

class xPolyLineInterpolation {
 public:
  // centre may be null (the points' centroid); axis is read in angular mode only.
  xPolyLineInterpolation(vtkPoints* source, bool angular, const float axis[3], const float* centre,
                         bool render = false);
  // A loaded polyline: 3n coordinates, its n - 1 positions (the last 1) and the total measure.
  xPolyLineInterpolation(std::vector<float> coordinates, std::vector<float> positions, float total,
                         bool render);
  xPolyLineInterpolation();
  virtual ~xPolyLineInterpolation();

  xPolyLineInterpolation(const xPolyLineInterpolation&) = delete;
  xPolyLineInterpolation& operator=(const xPolyLineInterpolation&) = delete;

  // How a destroyed interpolation's actor leaves every view it was shown in; installed once by the
  // CAD module (an empty function removes the removal).
  static void SetActorRemoval(std::function<void(vtkProp*)> removal);
  // The display actor; null without the render flag.
  vtkActor* GetActor() const;

  int GetNumberOfPoints() const { return static_cast<int>(points.size() / 3); }
  // t1 .. tn-1 (t0 = 0 implied).
  const std::vector<float>& GetParameters() const { return parameters; }
  const std::vector<float>& GetCoordinates() const { return points; }
  float GetTotal() const { return total; }
  bool GetRender() const { return render; }
  const float* GetPoint(std::int64_t i) const { return &points[3 * i]; }

  // Writes the point at relative position t and, when asked, the unit direction of the segment
  // used, and returns that segment's length.  t below 0 extrapolates the first segment; above 1,
  // not a number, or without points nothing is written and -1 is returned.
  float Evaluate(float t, float point[3], float* tangent = nullptr) const;
  // The node nearest to relative position t and its index (0 without a total).
  const float* GetNearestPoint(float t, std::int64_t& index) const;

 private:
  float ParameterOf(int i) const { return i == 0 ? 0.f : parameters[i - 1]; }
  // The segment holding t and the fraction along it; false when t lies beyond every position.
  bool Locate(float t, int& segment, float& fraction) const;
  void BuildDisplay();

  std::vector<float> points;
  std::vector<float> parameters;
  float total = 0.f;
  bool render = false;
  vtkSmartPointer<xSplineInterpolation> spline;
  vtkSmartPointer<vtkParametricFunctionSource> source;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
};
