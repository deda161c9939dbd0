#pragma once
// xScanAbutmentReconstruction: a kind of xBarCustomAbutmentReconstruction; writes and reads its
// element "ScanAbutmentReconstruction", keeps the abutment map it inherits and the support bottoms
// of its teeth (by tooth Id), which the bottom-margin tool shapes.

#include "xBarCustomAbutmentReconstruction.h"
#include "xSupportBottom.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class xScanAbutmentReconstruction : public xBarCustomAbutmentReconstruction {
 public:
  xScanAbutmentReconstruction() : xBarCustomAbutmentReconstruction(QStringLiteral("ScanAbutmentReconstruction")) {}
  ~xScanAbutmentReconstruction() override;

  // The support bottom of the tooth's Id, or null.
  xSupportBottom* GetSupportBottom(const xToothInfo* tooth) const;
  // All support bottoms, in tooth-Id order.
  std::vector<xSupportBottom*> GetSupportBottoms() const;
  // Applies the record to the support bottom of every listed tooth that has one; the others
  // (and null entries) are skipped.
  void ApplySupportBottomParameters(const std::vector<xToothInfo*>& teeth, const xSupportBottomParameters& record);

  // The support bottoms by tooth Id.
  std::map<int, std::unique_ptr<xSupportBottom>> SupportBottoms;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xScanAbutmentReconstruction(QString elementName) : xBarCustomAbutmentReconstruction(std::move(elementName)) {}
};
