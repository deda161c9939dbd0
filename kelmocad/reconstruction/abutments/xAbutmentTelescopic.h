#pragma once
// xAbutmentTelescopic: the telescopic kind of parametric abutment, the primary part of a
// telescopic crown: a 0.25 high collar above the bottom's rim, a conical friction wall leaning
// toward the insertion axis by the cone angle, a rounded transition of radius Diameter / 2 between
// collar and wall, and a flat top closing over the top centre.  Four rings: the rim, the collar
// top, the foot of the cone's top edge (2.5 above the highest rim point), the top edge (0.4 further
// in, 2.9 up).  The friction wall is coloured (253, 106, 2) in the working mesh's per-point array
// "ColorLUT", the rest in the object's colour.  Its objects are kind 68 "Abutment Shrinked".
//
// Element "AbutmentTelescopic": the parametric keys, then "WaxupId", "Diameter", "Angle".
//
// @warning GUI thread; UpdateMesh splits its meridians over TBB.

#include "xAbutmentParametric.h"

#include <vtkSmartPointer.h>

class vtkUnsignedCharArray;

struct xAbutmentTelescopicParameters {
  float Diameter = 1.1f;
  float Angle = 5.0f;
};

class xAbutmentTelescopic : public xAbutmentParametric {
 public:
  static constexpr unsigned char kWallColour[3] = {253, 106, 2};

  xAbutmentTelescopic();
  xAbutmentTelescopic(xReconstructionBottom* bottom, int createdId, int mergedCrownId, int waxupId = -1);
  ~xAbutmentTelescopic() override;
  QString GetElementName() const override { return QStringLiteral("AbutmentTelescopic"); }

  float GetDiameter() const { return params.Diameter; }
  float GetAngle() const { return params.Angle; }
  int GetWaxupId() const { return waxupId; }
  // Stores the record's values and builds the shape again from the rim.
  void SetParameters(const xAbutmentTelescopicParameters& record);
  // The record the parameter panel edits in place.
  xAbutmentTelescopicParameters* GetParamsRecord() { return &params; }
  // The "ColorLUT" array (one tuple per working-mesh point after UpdateMesh).
  vtkUnsignedCharArray* GetColours() const { return colours; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  void InitializeRings() override;
  void ConstrainRing(int ring) override;
  void UpdateMesh() override;
  double GetAngleRadians() const override;

 private:
  // Moves q onto the limit line through p (the axis turned about t by -angle) when the segment
  // leans past it (outward: the limit holds on the outer side).
  void ConstrainSegment(const double p[3], double q[3], const double r[3], const double t[3], double angle,
                        bool outward) const;

  std::int32_t waxupId = -1;
  xAbutmentTelescopicParameters params;
  vtkSmartPointer<vtkUnsignedCharArray> colours;
};
