#pragma once
// xWaxupBridgeReconstruction: the waxup bridge on pillars, and the base of the reconstructions
// on abutments; so far writes and reads its element "WaxupBridgeReconstruction" and keeps the
// abutments placed at its teeth (HasTelescopicAbutment asks about them).

#include "xReconstructionRecord.h"

#include <map>
#include <memory>
#include <utility>

class xAbutmentParametric;

class xWaxupBridgeReconstruction : public xReconstructionRecord {
 public:
  xWaxupBridgeReconstruction() : xReconstructionRecord(QStringLiteral("WaxupBridgeReconstruction")) {}

  // The abutment at each tooth, by tooth Id, in key order.
  std::map<int, std::shared_ptr<xAbutmentParametric>> Abutments;

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xWaxupBridgeReconstruction(QString elementName)
      : xReconstructionRecord(std::move(elementName)) {}
};
