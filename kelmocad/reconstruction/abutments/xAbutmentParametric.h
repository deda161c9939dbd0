#pragma once
// xAbutmentParametric: the parametric abutment placed on a tooth's bottom (a crown bottom on a
// prepared tooth, a support bottom on an implant's support); the reconstructions keep one per
// tooth in their abutment maps.  Its surface is generated from a few
// closed control rings stacked between the bottom's rim and the abutment's top: ring 0 is the
// rim at full resolution, every other ring holds 10 control points, and a closed cardinal curve
// parameterised by length runs through each ring.  The kinds fill the rings (InitializeRings),
// keep their limits after an edit (ConstrainRing) and lay the surface's points (UpdateMesh).
//
// The surface is one fixed grid of 200 meridians of 49 points each, rim first, plus a top centre
// point last (9,801 points, 19,400 triangles, open along the rim), so a rebuild only moves points.
// It stands on an abutment base (xAbutmentBase): the grid is the base's work mesh (the work
// label's frame, the world until a transform is set), and the insertion axis is the undercut
// direction of the screw-access object, else of the bottom's minimal-thickness object, else of its
// created object.  Its document object is a copy of the bottom's created object (else of its
// merged crown) under a new id, of the kind's object kind, carrying the shrunk body: the grid
// united with the bottom's minimal-thickness body.
//
// The record holds the base keys, then "MergedCrownId", "Origin" and the rings
// ("ControlSplinesPts" with one "ControlSplinePts" per ring, attribute "Idx"); older records'
// "ObjectId", "InsertDirection", "TempMesh" and "Notch" are still read.  After loading its
// reconstruction gives it the bottom of its tooth again (SetBottom).  Its kinds write their own element ("AbutmentTelescopic",
// "AbutmentWaxup").
//
// @warning GUI thread only (it reads and makes document objects); the kinds may split their own
// point loops over threads.

#include "xAbutmentBase.h"

#include <QString>

#include <vtkSmartPointer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xAbutmentNotch;
class xReconstructionBottom;
class xMeshLabel;
class xSplineInterpolation;

class xAbutmentParametric : public xAbutmentBase {
 public:
  static constexpr int kControlPointsPerRing = 10;
  static constexpr int kMeridianResolution = 100;
  static constexpr int kMeridianPoints = kMeridianResolution / 2 - 1;  // 49
  static constexpr int kMeridianCount = 200;
  static constexpr int kGridPoints = kMeridianPoints * kMeridianCount + 1;  // 9,801
  static constexpr int kOffsetSamples = 500;

  ~xAbutmentParametric() override;
  xAbutmentParametric(const xAbutmentParametric&) = delete;
  xAbutmentParametric& operator=(const xAbutmentParametric&) = delete;

  int GetObjectId() const { return GetShrinkedId(); }
  void SetObjectId(int id) { SetShrinkedId(id); }
  int GetMergedCrownId() const { return mergedCrownId; }
  virtual QString GetElementName() const { return QStringLiteral("AbutmentParametric"); }
  // The document kind of its object: every parametric kind publishes an "Abutment Shrinked", as
  // the shrunk abutments do, so the later steps and tools treat both alike.  Objects of a project
  // written with the older kinds (16, 74) are found by their id and keep their kind.
  int GetObjectKind() const { return kShrinkedKind; }

  // Takes the bottom's rim and insertion axis, fills the rings, builds the grid and lays its
  // points; nothing without a bottom, and the working mesh is dropped while the bottom's created
  // object or its rim does not resolve.
  void InitializeShape();
  vtkPolyData* GetTempMesh() const { return GetWorkMesh(); }
  // The insertion direction the shape stands on ((0, 0, 1) before InitializeShape).
  void GetInsertDirection(float out[3]) const;
  void GetInsertionDirection(double out[3]) const;
  // A new mesh object (not in the document) carrying the shrunk body (the working mesh in the
  // world; when the bottom has a minimal-thickness body, closed onto the bottom and united with
  // it, unless that fails); it takes the
  // reference object's undercut.  Null without a working mesh or when the bottom has neither a
  // created nor a merged crown object.
  std::shared_ptr<xMeshLabel> CreateAbutmentLabel() override;
  std::shared_ptr<xMeshLabel> CreateMeshObject() { return CreateAbutmentLabel(); }
  // The screw-access object, else the bottom's minimal-thickness object, else its created one.
  xMeshLabel* GetReferenceMesh() const;
  // When the document object exists: it shows the shrunk body closed onto the bottom
  // (UpdateFromShrinked), only the points on the bottom surface protected.
  void FinishMesh();
  // The frame: null with skip, else the work label's transform; SetTransform with flag 0 gives
  // the work label the matrix, then the transform-changed callback hears the flag.
  vtkTransform* GetTransform(bool skip) const override;
  void SetTransform(vtkTransform* transform, int flag) override;
  // The centre of the working mesh's bounds.
  void GetCenter(double out[3]) const override;

  // Builds the shape again from the rim (hand edits of the rings are lost) and, when the document
  // object exists, gives it that mesh.
  virtual void Regenerate();
  // Re-fits the rings around ring (1 to ring count - 1) after it was moved: the kind's limits
  // (telescopic abutments keep their wall angle, waxup abutments change nothing).  False for ring
  // 0 or an index out of range, or without a working mesh.
  bool RefitRing(int ring);
  // Lays the grid's points again from the rings as they stand and hands them to the document
  // object; no ring is re-fitted.  False without a working mesh.
  bool Rebuild();
  // RefitRing, then Rebuild.
  bool RebuildAfterRingEdit(int ring);

  // The rings and their curves (index 0 the rim); null out of range.
  int GetRingCount() const { return static_cast<int>(rings.size()); }
  vtkPoints* GetRing(int index) const;
  xSplineInterpolation* GetRingCurve(int index) const;
  // The point of the rim's curve at control index i (parameter i / 10).
  void EvaluateBottomRing(int i, double out[3]) const;
  // Ring index's curve at every meridian's parameter i / 200, as its single-precision Evaluate
  // gives it; empty out of range.  A curve is a function of its ring's points alone (its kind and
  // closure are fixed when the abutment is made), so the samples are kept while the ring holds the
  // same point values: an edit re-fits a ring or two and never the rim, and only those are sampled
  // again.  GUI thread (take the samples before sharing them with worker threads).
  const std::vector<std::array<float, 3>>& GetRingSamples(int index) const;
  // The radius of a circle whose circumference is the rim taken as an open polyline.
  float GetBottomRadius() const;
  // The point of the insertion axis (through Origin) at mid height of the working mesh.
  void GetMidHeightPoint(double out[3]) const;
  // Of the midpoints of control points i and i + 5 (i = 0-4) of ring, the lowest along the
  // insertion axis (the first on ties).
  void GetLowestTopMidpoint(vtkPoints* ring, double out[3]) const;
  // radial = unit vector from centre to P projected onto the plane through centre normal to the
  // insertion axis (the frame's X image when P lies on the axis); tangent = axis x radial,
  // normalised; returns the tangent's length before normalising.
  double RadialFrame(const double p[3], const double centre[3], double radial[3], double tangent[3]) const;
  // The direction along which control point i moves: the radial vector when radial is set, else
  // the insertion axis turned about the tangent by minus the kind's wall angle (toward the axis).
  // axis, radial and tangent receive the frame at the rim point i about the top centre.
  void GetControlDirection(int i, double direction[3], bool radial, double axis[3], double radialOut[3],
                           double tangent[3]) const;
  void GetOrigin(double out[3]) const;

  // Deletes the notch (its undo records go with it).
  void RemoveNotch() { ResetNotch(); }
  // The centre of the bounds of the document object's world mesh; false (out untouched) without
  // the object.
  bool GetMeshCenter(double out[3]) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  // The loading form: no bottom, no object.
  explicit xAbutmentParametric(int ringCount);
  // On the bottom (not owned, may be null), with the id of its document object (-1 for none)
  // and of the bottom's merged crown.
  xAbutmentParametric(xReconstructionBottom* bottom, int createdId, int mergedCrownId, int ringCount);

  // The kind's part: fill rings 1 and up from the rim, re-apply limits after ring index was
  // edited, lay the working mesh's points from the rings, the wall angle in radians.
  virtual void InitializeRings() = 0;
  virtual void ConstrainRing(int ring) = 0;
  virtual void UpdateMesh() = 0;
  virtual double GetAngleRadians() const = 0;

  // R = the rim resampled to 200 points in the insertion frame (Z the axis, the origin the
  // centre of the rim's bounds), T = the frame transform; ring 0 takes the rim at full
  // resolution in world coordinates.  False without a rim of three points.
  bool InitBottomRing(vtkPoints* r, vtkTransform* t);
  // Replaces the working mesh by the fixed grid, all points at the origin.
  void BuildMeshTopology();
  // In the frame (Z up, rim centre at the origin): the rings given one winding about the origin
  // and started alike, then every ring after the first resampled at the first one's relative
  // arc lengths, so point k of each corresponds.
  static void MatchRingsInFrame(const std::vector<vtkPoints*>& loops);
  // out = loop offset by d (negative shrinks) in the XY plane, with loop's point count and
  // loop's heights; a copy of loop when the offset fails or d is 0.
  void OffsetInFrame(vtkPoints* loop, float d, vtkPoints* out) const;
  // Moves the frame rings back to the world, sets Origin, and lets ring n (n >= 1) take every
  // 20th point of frameRings[n - 1].
  void StoreRings(const std::vector<vtkPoints*>& frameRings, vtkTransform* t);
  // Marks rings 1 and up and their curves modified.
  void MarkRingsModified();
  // The working mesh's points to the document object, when there is one.
  void PushMeshToObject();

  const double* InsDir() const { return InsDirData(); }
  const double* InsDirPer() const { return InsDirPerData(); }
  // The top centre (the working mesh's last point).
  void GetTopCentre(double out[3]) const;

 private:
  bool ReadRings(const QDomElement& element, xLoadProject* project);
  // Replaces the working mesh (null: empties it).
  void SetWorkMesh(vtkPolyData* mesh);

  std::int32_t mergedCrownId = -1;
  std::vector<vtkSmartPointer<vtkPoints>> rings;
  std::vector<vtkSmartPointer<xSplineInterpolation>> curves;
  // Per ring: the point values its samples were taken from, and the samples.
  struct RingSamples {
    std::vector<double> points;
    std::vector<std::array<float, 3>> samples;
  };
  mutable std::vector<RingSamples> ringSamples;
  float origin[3] = {0.f, 0.f, 0.f};
};
