// The provisional's record: construction with its initial values, the destruction order, and
// the project element with its keyed pillar, spacer and id lists.
#include "xILProvisionalReconstruction.h"

#include "xKeyedIds.h"
#include "xProjectElements.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"

namespace {

const char* const kElement = "ILProvisionalReconstruction";

template <class T>
void WriteKeyed(QDomDocument& doc, QDomElement& element, const QString& list, const std::map<int, std::shared_ptr<T>>& items,
                xSaveProject* project) {
  if (items.empty()) return;
  QDomElement holder = WriteCountElement(doc, element, list, static_cast<int>(items.size()));
  for (const auto& e : items) e.second->WriteData(doc, holder, project).setAttribute(QStringLiteral("Key"), e.first);
}

}  // namespace

xILProvisionalReconstruction::xILProvisionalReconstruction() : xReconstructionRecord(QString::fromLatin1(kElement)) {
  type = 1;
}

xILProvisionalReconstruction::xILProvisionalReconstruction(QString name_, QString guid, int type_)
    : xReconstructionRecord(QString::fromLatin1(kElement), std::move(name_), std::move(guid), type_) {}

xILProvisionalReconstruction::~xILProvisionalReconstruction() {
  // The follow-up and the bar hold plain pointers to the pillars: they go first.
  ScrewAccessIds.clear();
  SpacersIds.clear();
  WaxupBridge.reset();
  Spacers.clear();
  Bar.reset();
  Pillars.clear();
}

QDomElement xILProvisionalReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = WriteBase(doc, parent, project);
  WriteBlockoutData(doc, element);
  WriteImplantKeys(doc, element);
  // Written a second time after the mixins' keys, with the same value: readers of either place find it.
  WriteArray32(doc, element, QStringLiteral("WizardStep"), &wizardStep, 1);
  WriteArray32(doc, element, QStringLiteral("PillarsId"), &PillarsId, 1);
  WriteArray32(doc, element, QStringLiteral("SpacersId"), &SpacersId, 1);
  WriteArray32(doc, element, QStringLiteral("WaxupVolumeId"), &WaxupVolumeId, 1);
  WriteArray32(doc, element, QStringLiteral("WaxupReconstructionId"), &WaxupReconstructionId, 1);
  const unsigned char cut = CutPillars ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("CutPillars"), &cut, 1);
  WriteArray32(doc, element, QStringLiteral("Workflow"), &Workflow, 1);
  WriteArray32(doc, element, QStringLiteral("TubeThickness"), &TubeThickness, 1);
  WriteKeyed(doc, element, QStringLiteral("Pillars"), Pillars, project);
  WriteKeyed(doc, element, QStringLiteral("Spacers"), Spacers, project);
  WriteKeyedIds(doc, element, QStringLiteral("SpacersIds"), QStringLiteral("SpacersId"), SpacersIds);
  WriteKeyedIds(doc, element, QStringLiteral("ScrewAccessIds"), QStringLiteral("ScrewAccessId"), ScrewAccessIds);
  if (WaxupBridge) WaxupBridge->WriteData(doc, element, project);
  if (Bar) Bar->WriteData(doc, element, project);
  return element;
}

bool xILProvisionalReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  // "SpacersId" is both the record's own id and the entry of "SpacersIds": an entry that lost its
  // "Key" is still an entry, and must not overwrite the record's id.
  const bool keyed = element.hasAttribute(QStringLiteral("Key")) ||
                     element.parentNode().toElement().tagName() == QLatin1String("SpacersIds");
  int key = 0;
  if (tag == QLatin1String("PillarsId")) return ReadValues(element, &PillarsId, 1, 4);
  if (tag == QLatin1String("SpacersId") && !keyed) return ReadValues(element, &SpacersId, 1, 4);
  if (tag == QLatin1String("WaxupVolumeId")) return ReadValues(element, &WaxupVolumeId, 1, 4);
  if (tag == QLatin1String("WaxupReconstructionId")) return ReadValues(element, &WaxupReconstructionId, 1, 4);
  if (tag == QLatin1String("Workflow")) return ReadValues(element, &Workflow, 1, 4);
  if (tag == QLatin1String("TubeThickness")) return ReadValues(element, &TubeThickness, 1, 4);
  if (tag == QLatin1String("CutPillars")) {
    unsigned char value = 1;
    if (!ReadValues(element, &value, 1, 1)) return false;
    CutPillars = value != 0;
    return true;
  }
  if (tag == QLatin1String("SpacersId") || tag == QLatin1String("ScrewAccessId")) {
    return ReadKeyedId(element, tag == QLatin1String("SpacersId") ? SpacersIds : ScrewAccessIds);
  }
  if (tag == QLatin1String("Pillar")) {
    if (!ReadToothKey(element, key)) return true;
    auto pillar = std::make_shared<xPillar>(FindToothById(key), true);
    if (!ReadChildren(pillar.get(), element, project, true)) return false;
    Pillars[key] = pillar;
    return true;
  }
  if (tag == QLatin1String("Spacer")) {
    if (!ReadToothKey(element, key)) return true;
    auto spacer = std::make_shared<xSpacer>(FindToothById(key));
    if (!ReadChildren(spacer.get(), element, project, true)) return false;
    Spacers[key] = spacer;
    return true;
  }
  if (tag == QLatin1String("Bar")) {
    auto bar = std::make_unique<xBar<xPillar>>();
    if (!ReadChildren(bar.get(), element, project, true)) return false;
    Bar = std::move(bar);
    return true;
  }
  if (tag == QLatin1String("WaxupBridgeILWithoutBarReconstruction")) {
    auto bridge = std::make_unique<xWaxupBridgeILWithoutBarReconstruction>();
    bridge->SetPillarProvider([this] { return GetPillarsByTooth(); });
    if (!ReadChildren(bridge.get(), element, project, true)) return false;
    WaxupBridge = std::move(bridge);
    return true;
  }
  bool ok = true;
  if (ReadBlockoutKey(element, ok) || ReadImplantKey(element, ok)) {
    if (!ok) return false;
    return element.firstChildElement().isNull() || ReadChildren(this, element, project, false);
  }
  // "WizardStep" (both copies), the teeth and everything else the shared record knows.
  return xReconstructionRecord::ReadData(element, project);
}

void xILProvisionalReconstruction::AfterRead(xLoadProject* project) {
  xReconstructionRecord::AfterRead(project);
  EnsureBar(false);
  // The follow-up's shrink is given its bottoms and the pillars again, now that both are read.
  if (WaxupBridge) WaxupBridge->AfterRead(project);
}
