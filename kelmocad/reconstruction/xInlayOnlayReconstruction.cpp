#include "xInlayOnlayReconstruction.h"

#include "xCavityBottom.h"
#include "xKeyedIds.h"
#include "xProjectElements.h"
#include "xToothInfo.h"

xInlayOnlayReconstruction::xInlayOnlayReconstruction()
    : xReconstructionRecord(QStringLiteral("InlayOnlayReconstruction")) {}

xInlayOnlayReconstruction::~xInlayOnlayReconstruction() = default;

void xInlayOnlayReconstruction::CreateCavityBottoms(int modelId) {
  cavityBottoms.clear();
  if (modelId < 0) return;
  for (const auto& tooth : GetTeeth())
    if (tooth && !tooth->IsPontic())
      cavityBottoms[tooth->GetId()] = std::make_unique<xCavityBottom>(modelId, tooth.get());
}

void xInlayOnlayReconstruction::DeleteCavityBottoms() { cavityBottoms.clear(); }

xCavityBottom* xInlayOnlayReconstruction::FindCavityBottom(int toothId) const {
  const auto found = cavityBottoms.find(toothId);
  return found == cavityBottoms.end() ? nullptr : found->second.get();
}

QDomElement xInlayOnlayReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xReconstructionRecord::WriteData(doc, parent, project);
  if (!cavityBottoms.empty()) {
    QDomElement list =
        WriteCountElement(doc, element, QStringLiteral("CavityBottoms"), static_cast<int>(cavityBottoms.size()));
    for (const auto& entry : cavityBottoms)
      entry.second->WriteData(doc, list, project).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
  return element;
}

bool xInlayOnlayReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("CavityBottom")) {
    int key = -1;
    // A bottom without a tooth it belongs to has nothing to work on: it is skipped.
    if (!ReadToothKey(element, key)) return true;
    xToothInfo* tooth = FindToothById(key);
    if (!tooth) return true;
    auto bottom = std::make_unique<xCavityBottom>(tooth);
    if (!bottom->ReadData(element, project)) return false;
    cavityBottoms[key] = std::move(bottom);
    return true;
  }
  return xReconstructionRecord::ReadData(element, project);
}
