#pragma once
// xScanAbutmentWaxupReconstruction: a kind of xBarScanAbutmentReconstruction; so far writes and reads
// its element "ScanAbutmentWaxupReconstruction" and keeps the abutment map it inherits.  Its waxup
// is an imported scan (the "Waxup" object), which the support bottoms take as their crown.

#include "xBarScanAbutmentReconstruction.h"

#include <utility>

class xScanAbutmentWaxupReconstruction : public xBarScanAbutmentReconstruction {
 public:
  xScanAbutmentWaxupReconstruction() : xBarScanAbutmentReconstruction(QStringLiteral("ScanAbutmentWaxupReconstruction")) {}

  // With a "Waxup" object, every support bottom's crown becomes it; without one nothing changes.
  void AssignWaxupToSupportBottoms();

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xScanAbutmentWaxupReconstruction(QString elementName) : xBarScanAbutmentReconstruction(std::move(elementName)) {}
};
