#pragma once
// xEggShellReconstruction: a kind of xScanAbutmentWaxupReconstruction; so far writes and reads
// its element "EggShellReconstruction" and keeps the abutment map it inherits.

#include "xScanAbutmentWaxupReconstruction.h"

#include <utility>

class xEggShellReconstruction : public xScanAbutmentWaxupReconstruction {
 public:
  xEggShellReconstruction() : xScanAbutmentWaxupReconstruction(QStringLiteral("EggShellReconstruction")) {}

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xEggShellReconstruction(QString elementName) : xScanAbutmentWaxupReconstruction(std::move(elementName)) {}
};
