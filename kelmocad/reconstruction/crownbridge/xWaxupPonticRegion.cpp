/*
 * Derives the unsupported stretches of a bridge from its tooth list and the ids that have shell
 * bottoms, and serialises each as a pair of tooth ids. The open start is added first, then the
 * gaps between shelled neighbours, then the open end.
 */
#include "xWaxupPonticRegion.h"

#include "xToothInfo.h"

#include <algorithm>

void xWaxupPonticRegion::BuildPonticRegions(const std::vector<std::unique_ptr<xToothInfo>>& teeth,
                                            const std::set<int>& shelled, Regions& regions) {
  if (!regions.empty() || teeth.empty()) return;
  const auto Find = [&teeth](int id) -> const xToothInfo* {
    // Null entries in the tooth list are skipped, and an unknown id yields null, which drops that
    // pair below.
    const auto found = std::find_if(teeth.begin(), teeth.end(), [id](const auto& tooth) { return tooth && tooth->GetId() == id; });
    return found == teeth.end() ? nullptr : found->get();
  };
  const xToothInfo* first = teeth.front().get();
  if (first && shelled.count(first->GetId()) == 0) regions.push_back(std::make_unique<xWaxupPonticRegion>(-1, first->GetId()));
  // std::set iterates its ids ascending: each pair is two shelled neighbours.
  if (!shelled.empty())
    for (auto a = shelled.begin(), b = std::next(a); b != shelled.end(); ++a, ++b) {
      const xToothInfo* start = Find(*a);
      const xToothInfo* end = Find(*b);
      // Arch indexes 3 and 5 leave one position between them and make a region; 3 and 4 are
      // adjacent and make none.
      if (start && end && end->GetArchIndex() - start->GetArchIndex() >= 2)
        regions.push_back(std::make_unique<xWaxupPonticRegion>(*a, *b));
    }
  const xToothInfo* last = teeth.back().get();
  // The size test stops a lone tooth without a bottom, already given an open start, from getting
  // an open end too.
  if (teeth.size() >= 2 && last && shelled.count(last->GetId()) == 0)
    regions.push_back(std::make_unique<xWaxupPonticRegion>(last->GetId(), -1));
}

QDomElement xWaxupPonticRegion::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* /*project*/) {
  QDomElement element = doc.createElement(QStringLiteral("WaxupPonticRegion"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("StartToothId"), &StartToothId, 1);
  WriteArray32(doc, element, QStringLiteral("EndToothId"), &EndToothId, 1);
  return element;
}

bool xWaxupPonticRegion::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("StartToothId")) return ReadValues(element, &StartToothId, 1, 4);
  if (tag == QLatin1String("EndToothId")) return ReadValues(element, &EndToothId, 1, 4);
  // Any other tag, such as the region element itself, is treated as a container and its children
  // are read into this object.
  return ReadChildren(this, element, project, false);
}
