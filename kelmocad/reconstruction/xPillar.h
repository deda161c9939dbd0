#pragma once
// xPillar: the sleeve an implant-borne provisional puts around the screw channel of one implant.
// It stands on the implant's axis (the tooth's position 0 and direction 0), starts PillarOffset
// above the implant and rises PillarHeight; its wall runs from PillarInnerRadii (the channel) to
// PillarOuterRadii, its top rim rounded by PillarTopRoundness.  A slot-only pillar (no full
// height, the `Pillar` flag off) has height 0 until a spacer below it sets its offset.
//
// The slot is the screw channel through the restoration: straight (SlotRadii, from 2 below the
// implant to SlotHeight above the pillar top) or inclined (a bottom part, a transition and a top
// part, tilted by InclinedInclination and turned by InclinedRotation about the slot origin).
//
// Frames: the meshes are kept in the pillar's own frame (z along the implant axis).  Transform
// places the body in the world; the slot's total transform applies CustomTransform (the
// inclination, identity for a straight slot), then Transform, then SlotTransform (the user's
// move of the slot origin, a world translation).  ApplyOffset grows every radius and may lengthen
// the channel at its top (the waxup's tube wall is cut with a grown channel, the abutment's tube
// reaches past its top so the cut closes).
//
// Record: element "Pillar" with "PillarOffset", "PillarHeight", "PillarOuterRadii",
// "PillarInnerRadii", "PillarTopRoundness", "SlotRadii", "SlotHeight", the seven "Inclined..."
// values (float32), "Inclined" and "Pillar" (byte), "Transform" and "CustomTransform" (transform
// elements), "SlotTransform" (16 doubles) and, saved into a project, "TubeBoundaryCurve" (the
// offset of a points-and-lines record).  A record without "SlotRadii" takes the inner radius, the
// channel older records were cut with; one without "Transform" keeps the placement the pillar was
// made with (`HasStoredTransform` false), and its owner places it again.
//
// The tube boundary curve is the line where the crown shrink's screw-access tube meets the crown:
// the shrink writes it when it joins the tube, the pillar keeps, saves and copies it and never
// computes it itself.

#include "xSerialize.h"
#include "xProjectElements.h"

#include <vtkNew.h>
#include <vtkSmartPointer.h>

class vtkPolyData;
class vtkTransform;
class xToothInfo;

// Rotates +z onto the tooth's direction 0 and moves the origin to its position 0.
void PlaceOnToothAxis(vtkTransform* transform, const Vec3f& position, const Vec3f& direction);

// The pillar's fifteen values; radii, not diameters.
struct xPillarParameters {
  float PillarOffset = 0.0f;
  float PillarHeight = 8.0f;
  float PillarInnerRadii = 1.3f;
  float PillarOuterRadii = 2.0f;
  float PillarTopRoundness = 0.5f;
  float SlotRadii = 1.3f;
  float SlotHeight = 20.0f;
  bool Inclined = false;
  float InclinedTopRadii = 1.275f;
  float InclinedTopHeight = 15.0f;
  float InclinedTransitionHeight = 1.0f;
  float InclinedBottomHeight = 1.75f;
  float InclinedBottomRadii = 1.75f;
  float InclinedRotation = 0.0f;     // degrees about the pillar axis
  float InclinedInclination = 0.0f;  // degrees off the pillar axis
};

class xPillar : public xSerialize {
 public:
  // Null tooth: a pillar for no tooth, at the origin along +z.  fullHeight sets the `Pillar` flag.
  xPillar(const xToothInfo* tooth, bool fullHeight);
  ~xPillar() override;
  xPillar(const xPillar&) = delete;
  xPillar& operator=(const xPillar&) = delete;

  const xPillarParameters& GetParams() const { return params; }
  xPillarParameters GetParameters() const { return params; }
  // Copies the block, keeps the inner radius at least 0.1 below the outer one and rebuilds.
  void SetParams(const xPillarParameters& value);
  bool IsInclined() const { return params.Inclined; }
  // A full pillar (true) or the slot of a spacer workflow (false).
  bool IsPillar() const { return pillarFlag; }
  // Resets CustomTransform (re-applying inclination and rotation when inclined) and rebuilds
  // the body, straight-slot and inclined-slot meshes in place.
  void Rebuild();
  // The radii the meshes are built with grow by offset (the straight channel also that much
  // longer) and the body and both channels are lifted by axialShift along the axis ((0, 0) builds
  // them as designed; the values stay as they are).
  void ApplyOffset(float offset, float axialShift = 0.0f);
  float GetAppliedOffset() const { return meshOffset; }
  float GetAppliedAxialShift() const { return meshShift; }
  // The clearance the channel is built with beyond its radius and below the implant, so that cut
  // bodies overlap; it is also the pillar's length value, twice which a grown tube is shifted by.
  static constexpr float GetTolerance() { return 0.001f; }

  // Pillar frame -> world (the body).
  vtkTransform* GetTransform() const { return transform; }
  // True once a record with "Transform" was read into this pillar.
  bool HasStoredTransform() const { return transformRead; }
  // The inclination of the inclined slot, in the pillar frame.
  vtkTransform* GetCustomTransform() const { return customTransform; }
  // The user's move of the slot origin, in the world.
  vtkTransform* GetSlotTransform() const { return slotTransform; }
  // CustomTransform, then Transform, then SlotTransform: where the slot meshes are drawn.
  vtkTransform* GetTotalTransform() const { return totalTransform; }
  // The axis (0, 0, 1) in the world.
  void GetAxis(double out[3]) const;
  // The centre of the top face in the world.
  void GetTopCentre(double out[3]) const;

  // The meshes Rebuild keeps, in the pillar frame (the representations draw them).
  vtkPolyData* GetBodyMeshData() const { return bodyMesh; }
  vtkPolyData* GetStraightSlotMeshData() const { return straightSlotMesh; }
  vtkPolyData* GetInclinedSlotMeshData() const { return inclinedSlotMesh; }

  // Built on demand, in the pillar frame.  Body = outer cylinder = solid: the wall's outline
  // filled; slot = channel: the straight or the inclined slot, whichever the pillar has, before
  // the total transform (the inclined one untilted).
  void GetBodyMesh(vtkPolyData* out) const;
  void GetOuterCylinderMesh(vtkPolyData* out) const { GetBodyMesh(out); }
  void GetSolidMesh(vtkPolyData* out) const { GetBodyMesh(out); }
  void GetStraightSlotMesh(vtkPolyData* out) const;
  void GetInclinedSlotMesh(vtkPolyData* out) const;
  void GetSlotMesh(vtkPolyData* out) const;
  void GetChannelMesh(vtkPolyData* out) const { GetSlotMesh(out); }
  // The slot placed in the world by the total transform.
  void GetMesh(vtkPolyData* out) const;

  // Where the screw-access tube met the crown surface (world, points and lines); empty until a
  // shrink has joined a tube.  Rebuilding and offsets leave it as it is.
  vtkPolyData* GetTubeBoundaryCurve() const { return tubeBoundaryCurve; }
  void ClearTubeBoundaryCurve();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* project) override;

 private:
  xPillarParameters params;
  float meshOffset = 0.0f;
  float meshShift = 0.0f;
  bool pillarFlag = true;
  bool slotRadiiRead = false;
  bool transformRead = false;
  vtkNew<vtkTransform> transform;
  vtkNew<vtkTransform> customTransform;
  vtkNew<vtkTransform> slotTransform;
  vtkNew<vtkTransform> totalTransform;
  vtkNew<vtkPolyData> bodyMesh;
  vtkNew<vtkPolyData> straightSlotMesh;
  vtkNew<vtkPolyData> inclinedSlotMesh;
  vtkNew<vtkPolyData> tubeBoundaryCurve;
};
