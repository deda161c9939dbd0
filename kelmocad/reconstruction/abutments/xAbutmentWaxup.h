#pragma once
// xAbutmentWaxup: the waxup kind of parametric abutment built on a crown bottom, as wide as the
// bottom; its objects are kind 74 "Abutment Waxup".

#include "xAbutmentParametric.h"

class xAbutmentWaxup : public xAbutmentParametric {
 public:
  xAbutmentWaxup() = default;
  xAbutmentWaxup(xCrownBottom* bottom, int createdId, int mergedCrownId)
      : xAbutmentParametric(bottom, createdId, mergedCrownId) {}
  QString GetElementName() const override { return QStringLiteral("AbutmentWaxup"); }
  int GetObjectKind() const override { return 74; }
};
