#pragma once
// xVectorEntry: reads one float triple from an element whose children "x", "y" and "z" hold the
// coordinates as text (the form WriteVec3Element writes).  The outer tag is not looked at, the
// children may come in any order, other children are descended into, and text that is no number
// reads as 0.  The target is not owned.

#include "xSerialize.h"

#include <memory>

class xVectorEntry : public xSerialize {
 public:
  explicit xVectorEntry(float* target) : target(target) {}

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  // Writes nothing: the triple is written with WriteVec3Element.
  QDomElement WriteData(QDomDocument&, QDomElement& parent, xSaveProject*) override { return parent; }

 private:
  float* target;
};

std::unique_ptr<xVectorEntry> MakeVectorEntry(float* target);
