/*
 * Saves and loads two id maps on top of the crown-and-bridge record; WriteData and ReadData each
 * spell the tag names out, so a renamed tag has to change in both.
 */
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include "xKeyedIds.h"

namespace {

const char* const kElement = "WaxupBridgeILWithoutBarReconstruction";

}  // namespace

xWaxupBridgeILWithoutBarReconstruction::xWaxupBridgeILWithoutBarReconstruction()
    : xCrownBridgeReconstruction(QString::fromLatin1(kElement), 10) {}

xWaxupBridgeILWithoutBarReconstruction::xWaxupBridgeILWithoutBarReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeReconstruction(QString::fromLatin1(kElement), type_) {
  // Assigned in the body because an initialiser list cannot name members inherited from a base.
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

QDomElement xWaxupBridgeILWithoutBarReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  WriteKeyedIds(doc, element, QStringLiteral("ScrewAccessIds"), QStringLiteral("ScrewAccessId"), ScrewAccessIds);
  WriteKeyedIds(doc, element, QStringLiteral("SpacerIds"), QStringLiteral("SpacerId"), SpacerIds);
  return element;
}

bool xWaxupBridgeILWithoutBarReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  // Picks the map for a single entry: "SpacerId" gives SpacerIds, while the plural "SpacerIds"
  // equals neither name and leaves map null for the list test below.
  std::map<int, int>* map = tag == QLatin1String("ScrewAccessId") ? &ScrewAccessIds
                            : tag == QLatin1String("SpacerId")    ? &SpacerIds
                                                                  : nullptr;
  if (map) return ReadKeyedId(element, *map);
  // Passes this object on as the reader, so that the entries inside a list can reach the branch
  // above.
  if (tag == QLatin1String("ScrewAccessIds") || tag == QLatin1String("SpacerIds")) return ReadChildren(this, element, project, false);
  return xCrownBridgeReconstruction::ReadData(element, project);
}
