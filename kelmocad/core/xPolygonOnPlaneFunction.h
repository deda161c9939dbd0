#pragma once
// xPolygonOnPlaneFunction: the signed in-plane distance to a closed polygon lying on a plane,
// negative inside.  The distance to the plane itself is ignored, so the function describes the
// infinite prism through the polygon, perpendicular to the plane: VTK cutters and clippers cut
// meshes along an outline drawn on a plane with it.
//
// For many points, BuildDistanceImage samples the function once on a grid in the plane, and
// DistanceImageValue looks the distance up there (bilinear), instead of walking every polygon
// edge per point.  BuildBandMesh gives the prism's side wall across the plane at a height.
//
// The gradient is the in-plane direction away from the nearest boundary point (towards the
// outside), of unit length, zero on the boundary itself.

#include <vtkImplicitFunction.h>
#include <vtkSmartPointer.h>

class vtkImageData;
class vtkPoints;
class vtkPolyData;
class vtkTransform;

class xPolygonOnPlaneFunction : public vtkImplicitFunction {
 public:
  static xPolygonOnPlaneFunction* New();
  vtkTypeMacro(xPolygonOnPlaneFunction, vtkImplicitFunction)

  xPolygonOnPlaneFunction(const xPolygonOnPlaneFunction&) = delete;
  void operator=(const xPolygonOnPlaneFunction&) = delete;

  // The polygon (world coordinates, not closed) on the plane through origin with normal.  It is
  // kept in the plane frame, given one winding and closed by a copy of its first point.
  void SetPolygon(vtkPoints* points, const float origin[3], const float normal[3]);
  void SetPolygon(vtkPoints* points, const double origin[3], const double normal[3]);

  using vtkImplicitFunction::EvaluateFunction;
  using vtkImplicitFunction::EvaluateGradient;
  double EvaluateFunction(double x[3]) override;
  void EvaluateGradient(double x[3], double gradient[3]) override;

  // Samples the signed distance on a grid of pixelSize spacing over the polygon's bounds in the
  // plane frame, widened on every side by margin + pixelSize.  Replaces the previous image.
  void BuildDistanceImage(double margin, double pixelSize);
  // The image's signed distance at the in-plane position of x (bilinear between pixels); the
  // function's own value outside the image or before BuildDistanceImage.
  double DistanceImageValue(const double x[3]);
  vtkImageData* GetDistanceImage() const;
  // The same two answers for a point already in the plane frame (u, v): the image's value, false
  // where (u, v) lies outside the image; and the function's own value there.  With the plane frame
  // below, a caller walking a regular grid moves into the plane frame once per row, not per point.
  bool DistanceImageValueInPlane(double u, double v, double& value) const;
  double SignedDistanceInPlane(double u, double v) const;
  // The world-to-plane-frame matrix (row-major 4x4): u and v are the first two rows' results.
  void GetPlaneFrameMatrix(double elements[16]) const;

  // The side wall of the polygon extruded across the plane, height tall and centred on the height
  // of point above the plane, into out (reset first).  Nothing for fewer than three vertices.
  void BuildBandMesh(vtkPolyData* out, const float point[3], float height);

  vtkIdType GetVertexCount() const { return vertexCount; }
  // The polygon in the plane frame (z = 0), closed.
  vtkPoints* GetPolygon() const;

 protected:
  xPolygonOnPlaneFunction();
  ~xPolygonOnPlaneFunction() override;

 private:
  // World point into the plane frame, z dropped.
  void ToPlane(const double x[3], float q[3]) const;
  // The signed distance of an in-plane point (z = 0).
  double SignedDistance(const float q[3]) const;

  vtkSmartPointer<vtkImageData> distanceImage;
  vtkSmartPointer<vtkPoints> polygon;
  vtkSmartPointer<vtkTransform> planeFrame;
  vtkIdType vertexCount = 0;
};
