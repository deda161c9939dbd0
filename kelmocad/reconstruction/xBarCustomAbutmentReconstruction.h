#pragma once
// xBarCustomAbutmentReconstruction: a kind of xCustomAbutmentReconstruction; so far writes and reads
// its element "BarCustomAbutmentReconstruction" and keeps the abutment map it inherits.

#include "xCustomAbutmentReconstruction.h"

#include <utility>

class xBarCustomAbutmentReconstruction : public xCustomAbutmentReconstruction {
 public:
  xBarCustomAbutmentReconstruction() : xCustomAbutmentReconstruction(QStringLiteral("BarCustomAbutmentReconstruction")) {}

 protected:
  // For the kinds built on this one: they write their own element.
  explicit xBarCustomAbutmentReconstruction(QString elementName) : xCustomAbutmentReconstruction(std::move(elementName)) {}
};
