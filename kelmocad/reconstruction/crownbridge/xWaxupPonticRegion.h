#pragma once
// xWaxupPonticRegion: a stretch of the arch that a waxup bridge spans without a tooth of its own,
// between two shelled teeth or at a free end before the first or after the last tooth.  An open
// side holds the tooth id -1.  A region does not change once made.
//
// Element "WaxupPonticRegion" with "StartToothId" and "EndToothId" (one int32 each, in this
// order).  Its owner keeps the list and builds it anew after loading (BuildPonticRegions).

#include "xSerialize.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class xToothInfo;

class xWaxupPonticRegion : public xSerialize {
 public:
  using Regions = std::vector<std::unique_ptr<xWaxupPonticRegion>>;

  xWaxupPonticRegion(std::int32_t startToothId, std::int32_t endToothId)
      : StartToothId(startToothId), EndToothId(endToothId) {}

  std::int32_t StartToothId = -1;
  std::int32_t EndToothId = -1;

  // The regions of a waxup bridge's teeth (in the reconstruction's order) and the ids of those
  // that have a shell bottom: an open start before a first tooth without bottom, one region
  // between two shelled neighbours (in ascending id) whose arch indexes lie 2 or more apart, and
  // with two teeth or more an open end after a last tooth without bottom.  A list that already
  // holds regions is kept as it is; no teeth give none.
  static void BuildPonticRegions(const std::vector<std::unique_ptr<xToothInfo>>& teeth, const std::set<int>& shelled,
                                 Regions& regions);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  // A value that does not decode fails; a missing one keeps the value the region was made with.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
};
