#pragma once
// xAbutmentShrink: the shrunk body of a custom abutment, the record that turns the full anatomic
// shape of an abutment into the body under its crown.  It keeps the signed distance volume of the
// shape (ShrinkVolume, negative inside, local frame), the volume of the cut surface, the lower
// boundary loop, the flat-top plane (PlaneTransform: its origin is the plane's point, its -X the
// plane's normal, in the world) and the five shrink values; ApplyShrink pulls the surface inward
// by ShrinkValue, optionally flattens it under the plane with a rounded edge (TopRadius), finds
// its profile corners (DeformationPoints, FindProfileCorners) and puts the result into the work
// label (kind 68 "Temp").
//
// All geometry lives in the abutment's local frame (the work label's transform maps it to the
// world), whose -X is the insertion direction.  Transform 0 is the work label's, any other index
// the plane's; the shrinking tools move one of them and file the move as an
// xTransformUndo<xAbutmentShrink>.  After every SetTransform the change callback hears which
// transform moved.  A transform that is not finite is refused.
//
// Record: element "AbutmentShrink" with the abutment keys, then "ShrinkValue", "ShrinkAngle",
// "BottomRadius" (float32), "FlatTop" (one byte), "TopRadius", "ShrinkVolume", "CutVolume"
// (offsets of image records), "BottomBoundaryEdges" (offset of a line record), "PlaneTransform",
// "MinXBoundary", "MaxXBoundary" (float32), "DeformationPoints" (offset of a points record) and,
// with a shrinking profile, its own "DeformedMesh" element last.
//
// @warning GUI thread only; ApplyShrink may run as a progress job while the dialog blocks the UI.

#include "xAbutmentBase.h"
#include "xUndo.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkImageData;
class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xDeformedMesh;
class xMeshLabel;
class xPillar;
class xReconstructionBottom;

// The values the shrinking tool hands to a shrink.
struct AbutmentShrinkValues {
  float ShrinkValue = 0.8f;
  float ShrinkAngle = 3.0f;
  float BottomRadius = 0.5f;
  float TopRadius = 0.5f;
  bool FlatTop = false;
};

class xAbutmentShrink : public xUndo, public xAbutmentBase {
 public:
  // The index of the flat plane's transform (any non-zero index means it).
  static constexpr int kPlaneTransform = 1;
  // The plane's normal never leans further than this from the insertion direction (radians).
  static constexpr double kMaxPlaneTilt = 0.5235987755982988;
  // The value MinXBoundary and MaxXBoundary hold while nobody set them.
  static constexpr float kUnsetBoundary = 1e38f;

  // bottom and pillar: not owned, may be null.
  explicit xAbutmentShrink(xReconstructionBottom* bottom = nullptr, xPillar* pillar = nullptr);
  ~xAbutmentShrink() override;
  xAbutmentShrink(const xAbutmentShrink&) = delete;
  xAbutmentShrink& operator=(const xAbutmentShrink&) = delete;

  // plane set: PlaneTransform; clear: the work label's transform (local to world).
  vtkTransform* GetTransform(bool plane) const override;
  vtkTransform* GetTransform(int index) const { return GetTransform(index != 0); }
  // The transform of index takes the matrix of source (null or not finite: nothing happens), then
  // the change callback is called with the index.
  void SetTransform(vtkTransform* source, int index) override;
  void SetChangeCallback(std::function<void(int)> callback) { SetTransformChangedCallback(std::move(callback)); }
  // The linked pillar's origin in the world; the work label's origin without a pillar.
  void GetCenter(double out[3]) const override;
  // CreateResultLabel.
  std::shared_ptr<xMeshLabel> CreateAbutmentLabel() override { return CreateResultLabel(); }
  // A new label (not in the document) for the finished abutment: a copy of the bottom's merged
  // crown under a new id, kind 68, the screw access's undercut direction and origin, holding the
  // shrinking profile (the work mesh without one) in the world, united with the bottom's minimal
  // thickness where that union is one piece; the shrunk body keeps that mesh too.  Null, nothing
  // made, without a document, the bottom's merged crown, the screw-access label or a mesh.
  std::shared_ptr<xMeshLabel> CreateResultLabel();

  xPillar* GetPillar() const { return pillar; }
  AbutmentShrinkValues GetParams() const { return values; }
  bool IsFlatTop() const { return values.FlatTop; }
  void SetFlatTop(bool on) { values.FlatTop = on; }
  float GetMinXBoundary() const { return MinXBoundary; }
  float GetMaxXBoundary() const { return MaxXBoundary; }
  // The interval of the plane origin's local x: [low, high].
  void SetXBoundaries(float low, float high) {
    MaxXBoundary = low;
    MinXBoundary = high;
  }

  vtkImageData* GetShrinkVolume() const { return shrinkVolume; }
  vtkImageData* GetCutVolume() const { return cutVolume; }
  vtkPolyData* GetBottomBoundaryEdges() const { return bottomBoundaryEdges; }
  vtkPoints* GetDeformationPoints() const { return deformationPoints; }
  // The shrinking profile the profile editor (tool 73) deforms; null when there is none.
  xDeformedMesh* GetShrinkingProfile() const { return deformedMesh.get(); }
  void SetShrinkingProfile(std::shared_ptr<xDeformedMesh> profile) { deformedMesh = std::move(profile); }

  // The insertion direction (-X of the local frame) in the world.
  void GetAxisDirection(double out[3]) const;
  // -X and the origin of PlaneTransform, in the world.
  void GetPlaneNormal(double out[3]) const;
  void GetPlaneOrigin(double out[3]) const;
  // Turns the plane's normal towards the axis until they enclose at most 30 degrees (about the
  // plane origin), then clamps the origin's local x into [MaxXBoundary, MinXBoundary].  A bound
  // still unset leaves that side unclamped: the plane is not thrown far away.
  void ConstrainPlane();

  // Stores the values and builds the shrunk body into the work label.  Nothing without a
  // document; false, the work label as it was, when there is no shrink volume or the shrunk
  // surface comes out empty.
  bool ApplyShrink(const AbutmentShrinkValues& shrinkValues);
  // ApplyShrink in two halves: the computation (the values stored, DeformationPoints found, the
  // shrunk body into out; false without a document, a volume or a body), which may run as a job
  // while the progress dialog blocks the user interface, and the work label's update, on the GUI
  // thread.
  bool ComputeShrink(const AbutmentShrinkValues& shrinkValues, vtkPolyData* out);
  void TakeShrunkMesh(vtkPolyData* shrunk);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  // The work volume of ApplyShrink from ShrinkVolume: the outside zeroed, the flat top applied.
  vtkSmartPointer<vtkImageData> BuildWorkVolume() const;
  // DeformationPoints := the profile corners of the shrunk surface (local frame), measured
  // against the bottom's minimal thickness.
  void FindDeformationPoints(vtkPolyData* surface);

  AbutmentShrinkValues values;
  float MaxXBoundary = kUnsetBoundary;
  float MinXBoundary = kUnsetBoundary;
  xPillar* pillar = nullptr;
  vtkSmartPointer<vtkTransform> planeTransform;
  vtkSmartPointer<vtkPolyData> bottomBoundaryEdges;
  vtkSmartPointer<vtkImageData> shrinkVolume;
  vtkSmartPointer<vtkImageData> cutVolume;
  vtkSmartPointer<vtkPoints> deformationPoints;
  std::shared_ptr<xDeformedMesh> deformedMesh;
};
