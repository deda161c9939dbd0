#pragma once
// xSpacer: the cap an implant-borne provisional keeps between itself and one implant part.  In
// its own frame (z along the implant axis, the origin on the tooth's position 0) it starts
// BottomOffset above the implant, rises Height, and is open at the bottom: its border is where a
// crown bottom built on it meets the implant part.  The placement transform puts it in the world.
//
// Record: element "Spacer" with "Height", "TopRadii", "TopRoundness", "BottomOffset",
// "BottomExtRadii" (float32).

#include "xSerialize.h"

#include <vtkNew.h>

class vtkPolyData;
class vtkTransform;
class xToothInfo;

struct xSpacerParams {
  float Height = 5.0f;
  float TopRadii = 2.5f;
  float TopRoundness = 0.8f;
  float BottomOffset = 0.3f;
  float BottomExtRadii = 2.6f;
};

class xSpacer : public xSerialize {
 public:
  explicit xSpacer(const xToothInfo* tooth);
  ~xSpacer() override;
  xSpacer(const xSpacer&) = delete;
  xSpacer& operator=(const xSpacer&) = delete;

  const xSpacerParams& GetParams() const { return params; }
  void SetParams(const xSpacerParams& value) { params = value; }
  vtkTransform* GetPlacementTransform() const { return placement; }

  // The open cap, in the spacer frame.
  void GetMesh(vtkPolyData* out) const;
  // The cap with its open border carried 5 mm down its -z: closed enough to be fused onto a model.
  void GetExtrudedMesh(vtkPolyData* out) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  xSpacerParams params;
  vtkNew<vtkTransform> placement;
};
