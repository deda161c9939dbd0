/*
 * Stores two seed lists as raw records in the project's data file and keeps a small XML element
 * pointing at each one. Writing appends the record first, because the element holds the offset
 * that the append returns. Reading goes the other way: it checks offset, count and record size
 * before copying bytes, and a list that fails a check ends up empty while the load goes on.
 */
#include "xToothSegmentationWidgetData.h"

#include "xLoadProject.h"
#include "xSaveProject.h"

#include <limits>

namespace {

void WriteSeedList(QDomDocument& document, QDomElement& parent, const QString& name, const ToothSeedList& seeds,
                   xSaveProject* project) {
  if (seeds.empty()) return;
  const std::int64_t offset = project ? project->AppendSeeds(seeds.data(), int(seeds.size())) : 0;
  QDomElement element = xSerialize::WriteArray64(document, parent, name, &offset, 1);
  element.setAttribute(QStringLiteral("Size"), QString::number(seeds.size()));
}

}  // namespace

bool ReadToothSeedList(const QDomElement& element, xLoadProject* project, ToothSeedList& seeds) {
  seeds.clear();
  std::int64_t offset = 0;
  // Exactly one 8-byte offset; any other length is a damaged element.
  if (!project || !xLoadProject::ReadOffset(element, offset) || offset < 0) return false;
  bool ok = false;
  const qlonglong count = element.attribute(QStringLiteral("Size")).toLongLong(&ok);
  constexpr qlonglong kSeedBytes = qlonglong(sizeof(ToothSeed));
  // The upper bound keeps count * kSeedBytes within an int: at 40 bytes per seed the largest count
  // accepted is 53687091. Zero is refused too, since the writer makes no element for an empty
  // list.
  if (!ok || count <= 0 || count > std::numeric_limits<int>::max() / kSeedBytes) return false;
  // Checked before the resize, so a damaged count does not cause a huge allocation.
  if (!project->HasRawRecord(offset, count * kSeedBytes)) return false;
  seeds.resize(size_t(count));
  if (!project->ReadRawRecord(offset, seeds.data(), count * kSeedBytes)) {
    seeds.clear();
    return false;
  }
  // The padding arrives with the raw bytes; clearing it gives loaded seeds a fixed value there.
  for (ToothSeed& seed : seeds) seed.padding = 0;
  return true;
}

bool xToothSegmentationWidgetData::ReadData(const QDomElement& element, xLoadProject* project) {
  // A damaged list is dropped, not fatal: the rest of the project still loads.
  if (element.tagName() == QLatin1String("ForeSeeds")) ReadToothSeedList(element, project, ForeSeeds);
  else if (element.tagName() == QLatin1String("BackSeeds")) ReadToothSeedList(element, project, BackSeeds);
  // The container element matches neither name above, so its lists are reached through this
  // recursion.
  for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
    if (node.isElement() && !ReadData(node.toElement(), project)) return false;
  return true;
}

QDomElement xToothSegmentationWidgetData::WriteData(QDomDocument& document, QDomElement& parent,
                                                    xSaveProject* project) {
  if (ForeSeeds.empty() && BackSeeds.empty()) return parent;
  QDomElement element = document.createElement(QStringLiteral("ToothSegmentation"));
  parent.appendChild(element);
  WriteSeedList(document, element, QStringLiteral("ForeSeeds"), ForeSeeds, project);
  WriteSeedList(document, element, QStringLiteral("BackSeeds"), BackSeeds, project);
  return element;
}
