#pragma once
// xAbutmentTelescopic: the telescopic kind of parametric abutment (a primary crown that a
// secondary part slides over), a little narrower than its bottom so that the secondary part has
// room; the reconstructions on abutments ask whether they carry one.  Its objects are kind 16
// "Abutment".

#include "xAbutmentParametric.h"

class xAbutmentTelescopic : public xAbutmentParametric {
 public:
  xAbutmentTelescopic() = default;
  xAbutmentTelescopic(xCrownBottom* bottom, int createdId, int mergedCrownId)
      : xAbutmentParametric(bottom, createdId, mergedCrownId) {}
  QString GetElementName() const override { return QStringLiteral("AbutmentTelescopic"); }
  float GetRadiusFactor() const override { return 0.8f; }
};
