#pragma once
// xCrownConnector: the connector between two neighbouring crowns (their object ids, -1 for
// none) and whether it is enabled.  Element "CrownConnector" ("LeftId", "RightId", "Enabled").

#include "xSerialize.h"

#include <cstdint>

class xCrownConnector : public xSerialize {
 public:
  xCrownConnector() = default;
  xCrownConnector(int leftId, int rightId) : LeftId(leftId), RightId(rightId) {}

  std::int32_t LeftId = -1;
  std::int32_t RightId = -1;
  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool on) { enabled = on; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool enabled = true;
};
