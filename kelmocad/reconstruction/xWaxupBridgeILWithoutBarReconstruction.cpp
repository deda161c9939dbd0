#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include "xProjectElements.h"

namespace {

const char* const kElement = "WaxupBridgeILWithoutBarReconstruction";

void WriteIdMap(QDomDocument& doc, QDomElement& element, const QString& list, const QString& entry,
                const std::map<int, int>& ids) {
  if (ids.empty()) return;
  QDomElement holder = WriteCountElement(doc, element, list, static_cast<int>(ids.size()));
  for (const auto& e : ids) {
    const std::int32_t id = e.second;
    xSerialize::WriteArray32(doc, holder, entry, &id, 1).setAttribute(QStringLiteral("Key"), e.first);
  }
}

}  // namespace

xWaxupBridgeILWithoutBarReconstruction::xWaxupBridgeILWithoutBarReconstruction()
    : xCrownBridgeReconstruction(QString::fromLatin1(kElement), 10) {}

xWaxupBridgeILWithoutBarReconstruction::xWaxupBridgeILWithoutBarReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeReconstruction(QString::fromLatin1(kElement), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

QDomElement xWaxupBridgeILWithoutBarReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  WriteIdMap(doc, element, QStringLiteral("ScrewAccessIds"), QStringLiteral("ScrewAccessId"), ScrewAccessIds);
  WriteIdMap(doc, element, QStringLiteral("SpacerIds"), QStringLiteral("SpacerId"), SpacerIds);
  return element;
}

bool xWaxupBridgeILWithoutBarReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  std::map<int, int>* map = tag == QLatin1String("ScrewAccessId") ? &ScrewAccessIds
                            : tag == QLatin1String("SpacerId")    ? &SpacerIds
                                                                  : nullptr;
  if (map) {
    std::int32_t id = -1;
    if (!ReadValues(element, &id, 1, 4)) return false;
    (*map)[element.attribute(QStringLiteral("Key")).toInt()] = id;
    return true;
  }
  if (tag == QLatin1String("ScrewAccessIds") || tag == QLatin1String("SpacerIds")) return ReadChildren(this, element, project, false);
  return xCrownBridgeReconstruction::ReadData(element, project);
}
