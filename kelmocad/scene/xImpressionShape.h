#pragma once
// xImpressionShape: a shape pressed into a volume label (the label keeps a list of them).  For
// now an empty record: it writes its element "ImpressionShape" and reads one back, finishing
// itself once its keys are read.

#include "xSerialize.h"

class xImpressionShape : public xSerialize {
 public:
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  // Keys of later kinds of shapes are skipped.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject* project) override;
  // Whether the record was read whole (its keys and its finish).
  bool IsLinked() const { return linked; }

 private:
  bool linked = false;
};
