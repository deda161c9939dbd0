#pragma once
// xPillar: the sleeve an implant-borne provisional puts around the screw channel of one implant.
// It stands on the implant's axis (the tooth's position 0 and direction 0), starts PillarOffset
// above the implant and rises PillarHeight; its wall runs from PillarInnerRadii (the channel) to
// PillarOuterRadii, its top rim rounded by PillarTopRoundness.  A slot-only pillar (no full
// height) has height 0 until a spacer below it sets its offset.  The meshes are built on demand
// in the pillar's own frame (z along the implant axis); Transform places them in the world.
// ApplyOffset grows every radius (the waxup's tube wall is cut with a grown channel).
//
// Record: element "Pillar" with "PillarOffset", "PillarHeight", "PillarOuterRadii",
// "PillarInnerRadii", "PillarTopRoundness" (float32) and "Inclined" (byte).

#include "xSerialize.h"
#include "xProjectElements.h"

#include <vtkNew.h>
#include <vtkSmartPointer.h>

class vtkPolyData;
class vtkTransform;
class xToothInfo;

// Rotates +z onto the tooth's direction 0 and moves the origin to its position 0.
void PlaceOnToothAxis(vtkTransform* transform, const Vec3f& position, const Vec3f& direction);

struct xPillarParams {
  float PillarOffset = 0.0f;
  float PillarHeight = 8.0f;
  float PillarOuterRadii = 2.0f;
  float PillarInnerRadii = 1.3f;
  float PillarTopRoundness = 0.5f;
  bool Inclined = false;
};

class xPillar : public xSerialize {
 public:
  // Null tooth: a pillar for no tooth, at the origin along +z.
  xPillar(const xToothInfo* tooth, bool fullHeight);
  ~xPillar() override;
  xPillar(const xPillar&) = delete;
  xPillar& operator=(const xPillar&) = delete;

  const xPillarParams& GetParams() const { return params; }
  void SetParams(const xPillarParams& value) { params = value; }
  bool IsInclined() const { return params.Inclined; }
  // The radii the meshes are built with grow by this (0 builds them as designed).
  void ApplyOffset(float offset) { meshOffset = offset; }
  float GetAppliedOffset() const { return meshOffset; }

  // Pillar frame -> world; the slot is placed by the same transform.
  vtkTransform* GetTransform() const { return transform; }
  vtkTransform* GetSlotTransform() const { return transform; }
  // The axis (0, 0, 1) in the world.
  void GetAxis(double out[3]) const;
  // The centre of the top face in the world.
  void GetTopCentre(double out[3]) const;

  // In the pillar frame.  Body = outer cylinder = solid: the wall's outline filled; slot =
  // channel body: the screw channel, from 2 below the implant to 20 above the pillar top, so
  // that it opens through the restoration.
  void GetBodyMesh(vtkPolyData* out) const;
  void GetOuterCylinderMesh(vtkPolyData* out) const { GetBodyMesh(out); }
  void GetSolidMesh(vtkPolyData* out) const { GetBodyMesh(out); }
  void GetSlotMesh(vtkPolyData* out) const;
  void GetChannelMesh(vtkPolyData* out) const { GetSlotMesh(out); }
  // The slot placed in the world.
  void GetMesh(vtkPolyData* out) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  xPillarParams params;
  float meshOffset = 0.0f;
  vtkNew<vtkTransform> transform;
};
