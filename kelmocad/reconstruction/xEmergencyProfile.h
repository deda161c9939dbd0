#pragma once
// xEmergencyProfile: the surface that leads from a crown bottom's open rim (the bottom curve) up
// to the emergence line the user drew for the tooth (the top curve), kept by its crown bottom.
// The two curves are made to correspond point for point before the surface is built: the top
// curve is resampled densely (4 N points for a bottom of N), both are given one winding about the
// insertion direction and started at the same in-plane direction, closed, and the top curve is
// then sampled at the bottom points' relative arc lengths.  Both end with N + 1 points, the last
// repeating the first, so point i of one faces point i of the other and the surface cannot twist.
// The surface is a spline tube (xSplineConnect: 10 control splines, 1 control contour, 25
// segments per column) from the bottom curve (its start) to the top curve (its end).
//
// Top Shape and Bottom Shape (0 as built) are the tube's shape factors: Top Shape its start
// factor (where the splines leave the bottom curve), Bottom Shape its end factor (where they reach
// the top curve), as the editing tool's two sliders set them.  A curve of fewer than three points
// (an emergence line never drawn) gives no tube and an empty surface.
//
// The tube's control points are rings of n points (one per control spline): the control
// contour, then the end spline's points on the top curve.  The editing tool moves them in place;
// SetShapes then rebuilds the surface in place (the same mesh object).
//
// Record: element "EmergencyProfile" with "TopShape", "BottomShape", "BottomPoints" and
// "TopPoints" (points records of the data file), "CreatedId" (the profile's document object, -1
// for none) and the tube's own "SplineConnect".  Values must decode to exactly their width or the
// read fails.  An older record's "ProfileMesh" (a surface without a tube) is still read, and
// written back while the profile has no tube, so that surface is not lost on the next save.

#include "xSerialize.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>

class vtkPoints;
class xMeshLabel;
class xSplineConnect;

class xEmergencyProfile : public xSerialize {
 public:
  // The loading form: no object, no tube, empty curves and surface.
  xEmergencyProfile();
  // World points (open or closed); the axis need not be of unit length.
  xEmergencyProfile(vtkPoints* bottomCurve, vtkPoints* topCurve, const float axis[3]);
  ~xEmergencyProfile() override;

  int GetCreatedId() const { return createdId; }
  void SetCreatedId(int id) { createdId = id; }
  // The document mesh object named by CreatedId; null without a document or such an object.
  xMeshLabel* GetMeshLabel() const;
  // The tube's surface in world coordinates; without a tube the surface an older record held
  // (maybe empty).  Never null.
  vtkPolyData* GetProfileMesh() const;
  // The tube the surface comes from; null for an empty profile or an older record.
  const xSplineConnect* GetSplineConnect() const { return connect.get(); }
  // The prepared, closed curves (equal point counts when built from curves).
  vtkPoints* GetBottomPoints() const { return bottomPoints; }
  vtkPoints* GetTopPoints() const { return topPoints; }

  float GetTopShape() const { return topShape; }
  float GetBottomShape() const { return bottomShape; }
  // Stores both; with a tube sets its start factor to top and its end factor to bottom and
  // rebuilds the surface in place.
  void SetShapes(float top, float bottom);
  // Points per ring (n) and further rings (h); 0 and -1 without a tube.
  int GetPointsPerRing() const;
  int GetFurtherRingCount() const;
  // Ring r, 0 ... h (the tube's own point set); null outside or without a tube.
  vtkPoints* GetRing(int r) const;

  // Appends "EmergenceProfileBoundary" with one "Vec3" (x, y, z; six significant digits) per
  // point of the top curve, in order; returns the parent.
  QDomElement WriteBoundary(QDomDocument& doc, QDomElement& parent) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  float topShape = 0.0f;
  float bottomShape = 0.0f;
  vtkSmartPointer<vtkPoints> bottomPoints;
  vtkSmartPointer<vtkPoints> topPoints;
  std::int32_t createdId = -1;
  std::unique_ptr<xSplineConnect> connect;
  // An older record's surface, kept while there is no tube.
  vtkSmartPointer<vtkPolyData> storedMesh;
};
