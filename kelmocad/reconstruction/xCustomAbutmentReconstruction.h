#pragma once
// xCustomAbutmentReconstruction: a kind of xWaxupBridgeReconstruction; so far writes and reads
// its element "CustomAbutmentReconstruction" and keeps the abutment map it inherits.

#include "xWaxupBridgeReconstruction.h"

#include <utility>

class xCustomAbutmentReconstruction : public xWaxupBridgeReconstruction {
 public:
  xCustomAbutmentReconstruction() : xWaxupBridgeReconstruction(QStringLiteral("CustomAbutmentReconstruction")) {}

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xCustomAbutmentReconstruction(QString elementName) : xWaxupBridgeReconstruction(std::move(elementName)) {}
};
