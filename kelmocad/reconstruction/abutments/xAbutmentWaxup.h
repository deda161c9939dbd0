#pragma once
// xAbutmentWaxup: the waxup kind of parametric abutment, the core under a waxup crown: its wall
// follows the bottom's rim shrunk inward by the shrink value, rises with the wall angle, ends in
// a rounded shoulder and closes with a flat top at one common height (FlatTop) or a top that
// follows the rim's heights.  Six rings: the rim, the shrunk collar, the wall's foot, the wall's
// top, the shoulder bulge, the top edge; each meridian is a cubic Hermite curve through the six
// rings and the top centre, over the point index, with tangents taken from the rings.  Its
// objects are kind 68 "Abutment Shrinked", as every parametric abutment's.
//
// Element "AbutmentWaxup": the parametric keys, then "WaxupId", "FlatTop", "Angle",
// "ShrinkValue".
//
// @warning GUI thread only.

#include "xAbutmentParametric.h"

struct xAbutmentWaxupParameters {
  bool Flag = true;  // FlatTop
  float ShrinkValue = 0.75f;
  float Angle = 5.0f;
};

class xAbutmentWaxup : public xAbutmentParametric {
 public:
  xAbutmentWaxup();
  xAbutmentWaxup(xReconstructionBottom* bottom, int createdId, int mergedCrownId, int waxupId = -1);
  QString GetElementName() const override { return QStringLiteral("AbutmentWaxup"); }

  bool GetFlatTop() const { return params.Flag; }
  float GetShrinkValue() const { return params.ShrinkValue; }
  float GetAngle() const { return params.Angle; }
  int GetWaxupId() const { return waxupId; }
  // Stores the record's values and builds the shape again from the rim.
  void SetParameters(const xAbutmentWaxupParameters& record);
  xAbutmentWaxupParameters* GetParamsRecord() { return &params; }

  // Point j (0-48) of the cubic Hermite curve through points p[0..6] with tangents t[0..6] over
  // the point index (parameter 6 j / 49).
  static void EvaluateMeridian(const double p[7][3], const double t[7][3], int j, double out[3]);
  // The seven meridian points and tangents of meridian i (0-199), from the rings and the top
  // centre.
  void MeridianControls(int i, double p[7][3], double t[7][3]) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 protected:
  void InitializeRings() override;
  // The waxup abutment keeps no limits: an edited ring stays as edited.
  void ConstrainRing(int) override {}
  void UpdateMesh() override;
  double GetAngleRadians() const override;

 private:
  std::int32_t waxupId = -1;
  xAbutmentWaxupParameters params;
};
