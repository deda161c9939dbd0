// The provisional's waxup bridge: construction, what the provisional lists of it, the pillars it
// reaches through the provider, and its record.
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include "xCrownBottom.h"
#include "xKeyedIds.h"
#include "xToothInfo.h"

namespace {

const char* const kElement = "WaxupBridgeILWithoutBarReconstruction";

}  // namespace

xWaxupBridgeILWithoutBarReconstruction::xWaxupBridgeILWithoutBarReconstruction()
    : xWaxupBridgeReconstruction(QString::fromLatin1(kElement), kKind) {}

xWaxupBridgeILWithoutBarReconstruction::xWaxupBridgeILWithoutBarReconstruction(QString name_, QString guid, int type_)
    : xWaxupBridgeReconstruction(QString::fromLatin1(kElement), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
  wizardStep = 0;
}

// The provider reaches into the provisional: it goes before anything the base may still ask.
xWaxupBridgeILWithoutBarReconstruction::~xWaxupBridgeILWithoutBarReconstruction() {
  SpacersId.clear();
  pillarProvider = nullptr;
}

void xWaxupBridgeILWithoutBarReconstruction::AppendResultObjects(xObjectsGroup::Objects& list) const {
  AppendObjectById(list, WaxupMergedId, 0);
  AppendObjectById(list, WaxupShrinkedId, 0);
}

void xWaxupBridgeILWithoutBarReconstruction::AppendToothObjects(xObjectsGroup::Objects& list, const xToothInfo& tooth) const {
  const auto found = CrownBottoms.find(tooth.GetId());
  if (found != CrownBottoms.end() && found->second) found->second->AppendMeshes(list);
}

std::map<int, xPillar*> xWaxupBridgeILWithoutBarReconstruction::GetPillarsByTooth() const {
  return pillarProvider ? pillarProvider() : std::map<int, xPillar*>();
}

std::vector<xPillar*> xWaxupBridgeILWithoutBarReconstruction::GetPillars() const {
  std::vector<xPillar*> out;
  for (const auto& entry : GetPillarsByTooth())
    if (entry.second) out.push_back(entry.second);
  return out;
}

xPillar* xWaxupBridgeILWithoutBarReconstruction::GetPillar(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const std::map<int, xPillar*> pillars = GetPillarsByTooth();
  const auto found = pillars.find(tooth->GetId());
  return found == pillars.end() ? nullptr : found->second;
}

QDomElement xWaxupBridgeILWithoutBarReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xWaxupBridgeReconstruction::WriteData(doc, parent, project);
  WriteKeyedIds(doc, element, QStringLiteral("SpacersIds"), QStringLiteral("SpacersId"), SpacersId);
  return element;
}

bool xWaxupBridgeILWithoutBarReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  // "SpacerId" is what projects saved before the bridge had its own steps carry.
  if (tag == QLatin1String("SpacersId") || tag == QLatin1String("SpacerId")) return ReadKeyedId(element, SpacersId);
  // The containers' entries come back through the generic descent.
  return xWaxupBridgeReconstruction::ReadData(element, project);
}
