#pragma once
// xSplineConnect: a tube surface joining two closed curves, a start curve and an end curve, by a
// family of splines that leave the start and reach the end in a controlled direction.  n control
// splines, evenly spread along the curves, each run through a handle, the start point, c contour
// points (one per intermediate level, interpolated between the two ends) and the end point to a
// handle; each level's contour points make a closed contour spline.  The mesh's rows follow the
// start curve's points; each column runs from a start point over the contours to the end spline
// at the same relative length, in Resolution segments.
//
// A handle H(p, a, f) = a - V + f W (V the part of p - a along the axis, W the rest): f = 1 mirrors
// p in the plane through a normal to the axis, f = 0 puts it on the axis line through a, on the
// far side from p.  StartShapeFactor and EndShapeFactor shape the two ends.
//
// Record: element "SplineConnect" with the three counts, the two factors, "Axis", both curves
// ("PolyLineInterpolation" with "Start" 1 or 0), "ControlSplinesPts" ("Count" = n, children
// "ControlSplinePts" with "Idx"), "ControlContoursPts" (likewise with "ControlContourPts"),
// "EndSplinePts" and "Mesh".  A child whose "Idx" lies outside its parent's "Count", or that
// comes without one, fails the load: nothing past the arrays is written.  After reading the
// owner calls AfterRead (BuildSplines).

#include "xPolyData.h"
#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <array>
#include <memory>
#include <vector>

class vtkPoints;
class xPolyLineInterpolation;
class xSplineInterpolation;

class xSplineConnect : public xSerialize {
 public:
  xSplineConnect();
  // The loops are copied (closed by the caller: the last point repeats the first); both should
  // hold the same number of points.
  xSplineConnect(vtkPoints* startPoints, vtkPoints* endPoints, const float axis[3], int controlSplines,
                 int controlContours, int resolution);
  ~xSplineConnect() override;
  xSplineConnect(const xSplineConnect&) = delete;
  xSplineConnect& operator=(const xSplineConnect&) = delete;

  void SetStartShapeFactor(float value) { startShapeFactor = value; }
  void SetEndShapeFactor(float value) { endShapeFactor = value; }
  float GetStartShapeFactor() const { return startShapeFactor; }
  float GetEndShapeFactor() const { return endShapeFactor; }

  // The end spline, the contour splines and the control splines on the current point sets.
  void BuildSplines();
  // The control splines' and contours' points from the curves, and the mesh's triangles.
  void BuildControlNet();
  // The mesh's points from the splines.
  void UpdateMesh();
  // After a change of the shape factors or of the contour and end points: the control splines'
  // handles follow the factors, the splines are marked changed and the mesh's points rebuilt in
  // place (the same mesh object).  The control points themselves stay where they are.
  void Update();
  // Every point set a read record promised is there, with the counts the surface needs: the
  // editing tool and Update may then index them.  A built connector always is.
  bool IsComplete() const;

  xPolyData* GetMesh() const { return mesh; }
  vtkPoints* GetControlSplinePoints(int i) const;
  vtkPoints* GetControlContourPoints(int k) const;
  vtkPoints* GetEndSplinePoints() const { return endSplinePoints; }
  int GetNumberOfControlSplines() const { return controlSplineCount; }
  int GetNumberOfControlContours() const { return controlContourCount; }
  int GetResolution() const { return resolution; }

  // The handle point H(p, a, f) about the axis.
  static void AxialHandlePoint(const float p[3], const float a[3], const float axis[3], float f, float out[3]);

  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject*) override { BuildSplines(); }

 private:
  bool ReadPointsArray(const QDomElement& element, std::vector<vtkSmartPointer<vtkPoints>>& array, bool& counted,
                       xLoadProject* project) const;

  std::shared_ptr<xPolyLineInterpolation> startCurve;
  std::shared_ptr<xPolyLineInterpolation> endCurve;
  int controlSplineCount = 0;
  int controlContourCount = 0;
  int resolution = 0;
  std::array<float, 3> axis{0.f, 0.f, 1.f};
  float startShapeFactor = 0.0f;
  float endShapeFactor = 1.0f;
  vtkSmartPointer<vtkPoints> endSplinePoints;
  std::vector<vtkSmartPointer<vtkPoints>> controlSplinePoints;
  std::vector<vtkSmartPointer<vtkPoints>> controlContourPoints;
  bool splinesCounted = false;
  bool contoursCounted = false;
  vtkSmartPointer<xSplineInterpolation> endSpline;
  std::vector<vtkSmartPointer<xSplineInterpolation>> controlSplines;
  std::vector<vtkSmartPointer<xSplineInterpolation>> contourSplines;
  vtkSmartPointer<xPolyData> mesh;
};
