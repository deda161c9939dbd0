#pragma once
// xSpacer: the cap an implant-borne provisional keeps between itself and one implant part.  In
// its own frame (z along the implant axis, the origin on the tooth's position 0) it starts
// BottomOffset above the implant, rises Height, and is open at the bottom: its border is where a
// crown bottom built on it meets the implant part.  The placement transform puts it in the world.
//
// Record: element "Spacer" with "Height", "TopRadii", "TopRoundness", "BottomOffset",
// "BottomExtRadii", "BottomIntRadii", "BottomExtRoundness", "BottomIntRoundness",
// "BottomExtension" (float32).

#include "xSerialize.h"

#include <vtkNew.h>

class vtkPolyData;
class vtkTransform;
class xToothInfo;

// The spacer's nine values; radii, not diameters.
struct xSpacerParameters {
  float BottomOffset = 0.3f;
  float BottomExtRadii = 2.6f;
  float BottomIntRadii = 2.6f;
  float BottomExtRoundness = 0.05f;
  float BottomIntRoundness = 0.2f;
  float BottomExtension = 0.2f;
  float Height = 5.0f;
  float TopRadii = 2.5f;
  float TopRoundness = 0.8f;
};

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

  // The open cap, in the spacer frame.
  void GetMesh(vtkPolyData* out) const;
  // The cap with its open border carried 5 mm down its -z: closed enough to be fused onto a model.
  void GetExtrudedMesh(vtkPolyData* out) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* project) override;

 private:
  xSpacerParameters params;
  vtkNew<vtkTransform> placement;
  vtkNew<vtkPolyData> meshData;
};
