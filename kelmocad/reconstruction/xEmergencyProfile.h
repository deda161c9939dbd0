#pragma once
// xEmergencyProfile: the surface that leads from a crown's margin up to the line where the
// restoration leaves the gingiva, kept by its crown bottom.  Built from the bottom's border
// (the margin) and the tooth's emergence line along the insertion direction: a spline tube
// (xSplineConnect, 10 control splines, 1 control contour, 25 segments per column) from the
// border to the line.  Both rows are first given one winding about the direction, started at
// matching points and resampled, closed, to the same point count, so that each column leaves a
// border point and reaches the line at the same relative length.  The tube leaves the border
// along the direction and reaches the line mirrored about it (shape factors 0 and 1).
// A row of fewer than three points (an emergence line never drawn) gives an empty surface.
//
// The tube's control points are rings of n points (one per control spline): the first ring the
// first control contour, then h further rings, the other contours and last the end spline's
// points at the line.  The editing tool moves them in place; SetShapes then rebuilds the surface.
// Top Shape and Bottom Shape (0 as built) shift the tube's two shape factors from their built
// values: Bottom Shape the border's, Top Shape the line's.
//
// The record keeps the id of the profile's document object (-1 for none), the two shapes and,
// when it has them, the surface and the tube as records of the data file; element
// "EmergencyProfile" ("CreatedId", "TopShape", "BottomShape", "ProfileMesh", "SplineConnect").
// A profile read without a tube (an older file) keeps its surface and has no rings.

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
  // The loading form: no object, an empty surface.
  xEmergencyProfile();
  // World points; the direction need not be of unit length.
  xEmergencyProfile(vtkPoints* borderPoints, vtkPoints* linePoints, const float direction[3]);
  ~xEmergencyProfile() override;

  int GetCreatedId() const { return createdId; }
  void SetCreatedId(int id) { createdId = id; }
  // The document mesh object named by CreatedId; null without a document or such an object.
  xMeshLabel* GetMeshLabel() const;
  // The profile surface in world coordinates (points and triangles, maybe empty).
  vtkPolyData* GetProfileMesh() const { return profileMesh; }
  // The tube the surface came from; null for a read or empty profile.
  const xSplineConnect* GetSplineConnect() const { return connect.get(); }

  float GetTopShape() const { return topShape; }
  float GetBottomShape() const { return bottomShape; }
  // Stores both, hands them to the tube and rebuilds the surface in place (the same mesh object).
  void SetShapes(float top, float bottom);
  // Points per ring (n) and further rings (h); 0 and -1 without a tube.
  int GetPointsPerRing() const;
  int GetFurtherRingCount() const;
  // Ring r, 0 ... h (the tube's own point set); null outside or without a tube.
  vtkPoints* GetRing(int r) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  std::int32_t createdId = -1;
  float topShape = 0.0f;
  float bottomShape = 0.0f;
  vtkSmartPointer<vtkPolyData> profileMesh;
  std::unique_ptr<xSplineConnect> connect;
};
