#pragma once
// xCrownShrink: the shrunk crown of one tooth: the shrink object and the shrunk crown object
// (-1 for none), and possibly a nested secondary shrink, which opens the overpress path.
// Element "CrownShrink" ("ShrinkedId", "CrownShrinkId", an inner "CrownShrink").

#include "xSerialize.h"

#include <cstdint>
#include <memory>

class xCrownShrink : public xSerialize {
 public:
  std::int32_t ShrinkedId = -1;
  std::int32_t CrownShrinkId = -1;
  std::unique_ptr<xCrownShrink> Secondary;

  virtual bool IsDone() const { return ShrinkedId != -1; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
};
