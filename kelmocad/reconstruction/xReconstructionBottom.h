#pragma once
// xReconstructionBottom: the ids a crown bottom keeps of the objects the crown-and-bridge steps
// make from it (-1 for none): the created bottom object, its crown, the merged crown and the
// minimal-thickness object.  The geometry on them comes with the step machine.

#include "xSerialize.h"

#include <cstdint>

class xReconstructionBottom : public xSerialize {
 public:
  std::int32_t CreatedId = -1;
  std::int32_t CrownId = -1;
  std::int32_t MergedId = -1;
  std::int32_t MinimalThicknessId = -1;

 protected:
  // The four ids as one-value int32 arrays under `element`, and their reader (true for another tag).
  void WriteIds(QDomDocument& doc, QDomElement& element) const;
  bool ReadId(const QDomElement& element, bool& known);
};
