#pragma once
// xScanAbutmentReconstruction: a kind of xBarCustomAbutmentReconstruction; so far writes and reads
// its element "ScanAbutmentReconstruction" and keeps the abutment map it inherits.

#include "xBarCustomAbutmentReconstruction.h"

#include <utility>

class xScanAbutmentReconstruction : public xBarCustomAbutmentReconstruction {
 public:
  xScanAbutmentReconstruction() : xBarCustomAbutmentReconstruction(QStringLiteral("ScanAbutmentReconstruction")) {}

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xScanAbutmentReconstruction(QString elementName) : xBarCustomAbutmentReconstruction(std::move(elementName)) {}
};
