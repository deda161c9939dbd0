#pragma once
// xPillar: the sleeve an implant-borne provisional puts around the screw channel of one implant.
// It stands on the implant's axis (the tooth's position 0 and direction 0), starts PillarOffset
// above the implant platform and rises PillarHeight; its wall runs from PillarInnerRadii (the
// channel) to PillarOuterRadii, its outer top edge rounded by PillarTopRoundness.  A slot-only
// pillar (the `Pillar` flag off) has height 0 until a spacer below it sets its offset.
//
// The slot is the screw channel through the restoration: straight (SlotRadii, SlotHeight from a
// hair below the platform) or inclined (a hemispherical bottom, a bottom part, a conical
// transition and a top part, tilted by InclinedInclination about x and turned by
// InclinedRotation about the axis, both about the slot origin).
//
// Every solid is a surface of revolution about the local z axis (the implant axis, the platform
// at z = 0), closed and facing outward, swept in 48 steps (they are boolean operands).  Besides
// the body and the two channels the pillar gives derived solids the reconstructions cut or fill
// with: the blockout solid (the pillar filled and reaching 5 mm below its bottom), the wall cut
// body (the cylinder around the pillar, SlotHeight beyond both its ends, less the wall) and the
// outer cylinder.
//
// A pillar made for a tooth whose first margin line has a radius r takes its size from it: outer
// radius r, inner radius r - 0.5 (at least 0.1), height r, slot radius the inner radius less 0.5
// (at least 0.05).  A line without a radius (implant sites set none) keeps the defaults.
//
// Frames: the meshes are kept in the pillar's own frame.  Transform places the body in the
// world; the slot's total transform applies CustomTransform (the inclination, identity for a
// straight slot), then Transform, then SlotTransform (the user's move of the slot origin, a world
// translation).  ApplyOffset(a, b) builds the body and both channels grown by a (the wall both
// ways, the channels wider and a longer at their top) and lifted by b, until the next offset;
// the derived solids always have the pillar's own size.
//
// Record: element "Pillar" with, in this order, "Pillar" (byte), "PillarOffset",
// "PillarHeight", "PillarInnerRadii", "PillarOuterRadii", "PillarTopRoundness", "SlotRadii",
// "SlotHeight" (float32), "Transform", "CustomTransform", "SlotTransform" (transform elements),
// "Inclined" (byte), the seven "Inclined..." values (float32) and, saved into a project,
// "TubeBoundaryCurve" (the offset of a points-and-lines record).  Reading goes by name, so any
// order loads; "SlotTransform" is also read as the 16 bare doubles earlier records held.  A
// record without "SlotRadii" takes the inner radius, the channel older records were cut with; one
// without "Transform" keeps the placement the pillar was made with (`HasStoredTransform` false),
// and its owner places it again.  An element of another name is no error: its children are read
// as if they stood in the record.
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
// The radius of the tooth's first margin line, the size pillars and spacers take; 0 when the
// tooth has no line or the line no radius.
float FirstMarginLineRadius(const xToothInfo& tooth);

// The pillar's fifteen values; radii, not diameters.
struct xPillarParameters {
  float PillarOffset = 0.25f;
  float PillarHeight = 4.9f;
  float PillarInnerRadii = 1.75f;
  float PillarOuterRadii = 2.95f;
  float PillarTopRoundness = 0.0f;
  float SlotRadii = 1.5f;
  float SlotHeight = 20.0f;
  bool Inclined = false;
  float InclinedTopRadii = 1.275f;
  float InclinedTopHeight = 10.0f;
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
  // The values, the flag, the three transforms and the tube boundary curve of other; the solids
  // are rebuilt from the values (an offset other holds is not taken over).
  xPillar(const xPillar& other);
  ~xPillar() override;
  xPillar& operator=(const xPillar&) = delete;

  const xPillarParameters& GetParams() const { return params; }
  xPillarParameters GetParameters() const { return params; }
  // Copies the block, keeps the inner radius at least 0.1 below the outer one and rebuilds.
  void SetParams(const xPillarParameters& value);
  bool IsInclined() const { return params.Inclined; }
  // A full pillar (true) or the slot of a spacer workflow (false).
  bool IsPillar() const { return pillarFlag; }
  bool HasPillar() const { return pillarFlag; }
  float GetTopHeight() const { return params.PillarOffset + params.PillarHeight; }
  // The top edge's rounding as the wall allows it.
  float GetEffectiveTopRoundness() const;
  // Resets CustomTransform (re-applying inclination and rotation when inclined) and rebuilds
  // the body, straight-slot and inclined-slot meshes in place.
  void Rebuild();
  // The body and both channels are rebuilt grown by offset (the wall both ways, the channels'
  // radii, the straight channel's length and the inclined one's top part) and lifted by
  // axialShift along the axis; (0, 0) builds them as designed.  The values stay as they are.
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
  // target takes Transform's matrix.
  void GetTransform(vtkTransform* target) const;
  // Transform takes source's matrix and the user's move of the slot (SlotTransform) is dropped;
  // null or not finite: nothing happens.
  void SetTransform(vtkTransform* source);
  // The axis (0, 0, 1) in the world.
  void GetAxis(double out[3]) const;
  // The local point (0, 0, 1) placed by Transform.
  void GetAxisPoint(float out[3]) const;
  // The slot origin in the world: the local origin through the total transform.
  void GetOrigin(float out[3]) const;
  // The centre of the top face in the world.
  void GetTopCentre(double out[3]) const;

  // The meshes Rebuild keeps, in the pillar frame (the representations draw them).
  vtkPolyData* GetBodyMeshData() const { return bodyMesh; }
  vtkPolyData* GetStraightSlotMeshData() const { return straightSlotMesh; }
  vtkPolyData* GetInclinedSlotMeshData() const { return inclinedSlotMesh; }

  // Built on demand, in the pillar frame (the caller places them).  Body: the wall, as the last
  // offset left it; slot = channel: the straight or the inclined slot, whichever the pillar has,
  // before the total transform (the inclined one untilted).
  void GetBodyMesh(vtkPolyData* out) const;
  // The body placed in the world by Transform.
  void GetPillarMesh(vtkPolyData* out) const;
  // The pillar filled, radius PillarOuterRadii from 5 mm below its bottom to its top, the top
  // edge rounded as the wall's: what the blockout model is fused with.
  void GetBlockoutSolid(vtkPolyData* out) const;
  void GetSolidMesh(vtkPolyData* out) const { GetBlockoutSolid(out); }
  // The cylinder of radius PillarOuterRadii + tolerance from SlotHeight below the platform to
  // SlotHeight above the pillar's top, less the wall: taken away, it frees the wall.
  void GetWallCutBody(vtkPolyData* out) const;
  // A plain closed cylinder of radius PillarOuterRadii over the pillar's height and the
  // tolerance beyond both ends.
  void GetOuterCylinder(vtkPolyData* out) const;
  void GetOuterCylinderMesh(vtkPolyData* out) const { GetOuterCylinder(out); }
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
  void ConcatenateTotalTransform();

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
