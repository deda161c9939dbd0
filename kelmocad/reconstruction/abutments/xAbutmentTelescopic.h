#pragma once
// xAbutmentTelescopic: the telescopic kind of parametric abutment (a primary crown that a
// secondary part slides over); the reconstructions on abutments ask whether they carry one.

#include "xAbutmentParametric.h"

class xAbutmentTelescopic : public xAbutmentParametric {
 public:
  QString GetElementName() const override { return QStringLiteral("AbutmentTelescopic"); }
};
