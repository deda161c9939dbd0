#pragma once
// xAbutmentShrink: the shrunk body of a custom abutment, the record that turns the full anatomic
// shape of an abutment into the body under its crown.  It keeps the signed distance volume of the
// shape (ShrinkVolume, negative inside, local frame), the volume of the cut surface, the lower
// boundary loop, the flat-top plane (PlaneTransform: its origin is the plane's point, its -X the
// plane's normal, in the world) and the five shrink values; ApplyShrink pulls the surface inward
// by ShrinkValue, keeps it inside the taper of ShrinkAngle below the lower boundary (xCurveCone,
// rebuilt from BottomBoundaryEdges after reading and before every shrink), optionally flattens it
// under the plane with a rounded edge (TopRadius), trims it by the iso-surface of CutVolume at
// max(min(BottomRadius, ShrinkValue), 0.25), finds its profile corners (DeformationPoints,
// FindProfileCorners), joins its rim to the lower boundary by a rounded band (xRoundConnect,
// radius BottomRadius) and puts the result into the work label (kind 68 "Temp").  A shrink
// without a lower boundary has no taper and no band, one without a cut volume is not trimmed.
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
class xCurveCone;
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
  // thickness where that union is one piece (a body open along its lower boundary stays open
  // along it); the shrunk body keeps that mesh too.  Null, nothing
  // made, without a document, the bottom's merged crown, the screw-access label or a mesh.
  std::shared_ptr<xMeshLabel> CreateResultLabel();

  xPillar* GetPillar() const { return pillar; }
  // The owner relinks the shrink whenever its pillars are replaced or taken (null: none).
  void SetPillar(xPillar* value) { pillar = value; }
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
  // document; false, the work label as it was, when there is no shrink volume, the shrunk
  // surface comes out empty or the cut by CutVolume fails (reported to the CAD log).
  bool ApplyShrink(const AbutmentShrinkValues& shrinkValues);
  // ApplyShrink in two halves: the computation (the values stored, DeformationPoints found, the
  // shrunk body into out; false without a document, a volume or a body), which may run as a job
  // while the progress dialog blocks the user interface, and the work label's update, on the GUI
  // thread.
  bool ComputeShrink(const AbutmentShrinkValues& shrinkValues, vtkPolyData* out);
  void TakeShrunkMesh(vtkPolyData* shrunk);
  // surface := its part on the insertion side (towards -x) of cutSurface (a sheet), split along
  // their longest crossing curve.  Nothing to do for an empty sheet or one that does not cross;
  // false, surface as it was, when the boolean fails.
  static bool TrimAtCutSurface(vtkPolyData* surface, vtkPolyData* cutSurface);

  // The taper over BottomBoundaryEdges (centre: its largest x, mean y and z; 5000 samples); no
  // cone for a boundary of fewer than three points.
  void RebuildCone();
  const xCurveCone* GetCone() const { return cone.get(); }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* /*project*/) override { RebuildCone(); }

  // The steps along each column of the band to the lower boundary.
  static constexpr int kBandSegments = 20;
  // The lowest level of the cut surface.
  static constexpr float kLowestCutLevel = 0.25f;

 private:
  // The work volume of ApplyShrink from ShrinkVolume: the outside and the outside of the taper
  // zeroed, the taper's signed distance to the lower boundary taken in, the flat top applied.
  vtkSmartPointer<vtkImageData> BuildWorkVolume() const;
  // The signed 2D distance to the cone's base curve over the volume's y-z grid (1 x dy x dz).
  vtkSmartPointer<vtkImageData> BuildSliceImage(vtkImageData* volume) const;
  // surface := its part on the insertion side of the cut surface.  True when there is nothing to
  // cut or the cut ran; false when the boolean failed.
  bool CutByCutVolume(vtkPolyData* surface) const;
  // Appends the rounded band from the surface's longest rim to the lower boundary.
  void AppendBottomBand(vtkPolyData* surface) const;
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
  std::shared_ptr<xCurveCone> cone;
};
