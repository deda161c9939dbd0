#pragma once
// xBarScanAbutmentReconstruction: a kind of xScanAbutmentReconstruction; so far writes and reads
// its element "BarScanAbutmentReconstruction" and keeps the abutment map it inherits.

#include "xScanAbutmentReconstruction.h"

#include <utility>

class xBarScanAbutmentReconstruction : public xScanAbutmentReconstruction {
 public:
  xBarScanAbutmentReconstruction() : xScanAbutmentReconstruction(QStringLiteral("BarScanAbutmentReconstruction")) {}

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xBarScanAbutmentReconstruction(QString elementName) : xScanAbutmentReconstruction(std::move(elementName)) {}
};
