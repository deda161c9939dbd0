#pragma once
// xAbutmentWaxup: the waxup kind of parametric abutment built on a crown bottom.

#include "xAbutmentParametric.h"

class xAbutmentWaxup : public xAbutmentParametric {
 public:
  QString GetElementName() const override { return QStringLiteral("AbutmentWaxup"); }
};
