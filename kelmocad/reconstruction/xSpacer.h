#pragma once
// xSpacer: the cap an implant-borne provisional keeps between itself and one implant part.  In
// its own frame (z along the implant axis, the origin on the tooth's position 0) it is a surface
// of revolution, open at the bottom: a skirt of BottomExtRadii reaching BottomExtension below
// the shoulder's rounded outer edge (BottomExtRoundness) at BottomOffset, a concave fillet
// (BottomIntRoundness) into the body at BottomIntRadii, the body tapering to TopRadii at Height
// above the shoulder and a top edge rounded by TopRoundness.  Its open border is where a crown
// bottom built on it meets the implant part.  The placement transform puts it in the world.
//
// A spacer made for a tooth whose first margin line has a radius r takes its size from it
// (BottomExtRadii r, BottomIntRadii and TopRadii r - 0.5, Height 1.25 r + 1); without a radius
// (implant sites do not set one) it keeps the defaults.
//
// Record: element "Spacer" with "BottomOffset", "BottomExtRadii", "BottomIntRadii",
// "BottomExtRoundness", "BottomIntRoundness", "BottomExtension", "Height", "TopRadii",
// "TopRoundness" (float32), in this order; read by name, so any order loads.  An element of
// another name is no error: its children are read as if they stood in the record.

#include "xSerialize.h"

#include <vtkNew.h>

class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xToothInfo;

// The spacer's nine values; radii, not diameters.
struct xSpacerParameters {
  float BottomOffset = 0.3f;
  float BottomExtRadii = 2.75f;
  float BottomIntRadii = 2.75f;
  float BottomExtRoundness = 0.2f;
  float BottomIntRoundness = 0.2f;
  float BottomExtension = 0.2f;
  float Height = 6.5f;
  float TopRadii = 2.25f;
  float TopRoundness = 0.5f;
};

// The spacer's outline in the xz half-plane (x the radius), from the skirt's lower end to the
// top's centre: 3 * arcPoints + 2 points (the outer shoulder edge, the fillet and the top edge
// arcPoints each).
void SpacerProfile(const xSpacerParameters& params, int arcPoints, vtkPoints* out);

class xSpacer : public xSerialize {
 public:
  explicit xSpacer(const xToothInfo* tooth);
  ~xSpacer() override;
  xSpacer(const xSpacer&) = delete;
  xSpacer& operator=(const xSpacer&) = delete;

  const xSpacerParameters& GetParams() const { return params; }
  xSpacerParameters GetParameters() const { return params; }
  // Stores the values and rebuilds the kept mesh in place.
  void SetParams(const xSpacerParameters& value);
  vtkTransform* GetPlacementTransform() const { return placement; }
  // The mesh SetParams keeps, in the spacer frame (the representations draw it).
  vtkPolyData* GetMeshData() const { return meshData; }

  // The open cap, in the spacer frame: the profile swept about z.
  void GetMesh(vtkPolyData* out) const;
  // The cap with its open border carried 5 mm down its -z in one ring, there closed flat: the
  // skirt reaches deep enough into a model to be fused onto it.  Its skirt stands 0.01 mm outside
  // the BottomExtRadii circle all round, so that it does not graze a straight wall lying on it.
  void GetExtrudedMesh(vtkPolyData* out) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* project) override;

 private:
  xSpacerParameters params;
  vtkNew<vtkTransform> placement;
  vtkNew<vtkPolyData> meshData;
};
