#pragma once
// xScanAbutmentWaxupReconstruction: a kind of xBarScanAbutmentReconstruction; so far writes and reads
// its element "ScanAbutmentWaxupReconstruction" and keeps the abutment map it inherits.

#include "xBarScanAbutmentReconstruction.h"

#include <utility>

class xScanAbutmentWaxupReconstruction : public xBarScanAbutmentReconstruction {
 public:
  xScanAbutmentWaxupReconstruction() : xBarScanAbutmentReconstruction(QStringLiteral("ScanAbutmentWaxupReconstruction")) {}

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xScanAbutmentWaxupReconstruction(QString elementName) : xBarScanAbutmentReconstruction(std::move(elementName)) {}
};
