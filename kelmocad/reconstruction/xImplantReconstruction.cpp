#include "xImplantReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKeyedIds.h"
#include "xToothInfo.h"
#include "xVisualObject.h"

#include <algorithm>
#include <iterator>

namespace {

struct Key {
  const char* entry;
  std::map<int, int> xImplantReconstruction::*map;
};

const Key kKeys[] = {
    {"IPImplantId", &xImplantReconstruction::IPImplantId},
    {"IPAbutmentId", &xImplantReconstruction::IPAbutmentId},
    {"IPSecondaryAbutmentId", &xImplantReconstruction::IPSecondaryAbutmentId},
    {"IPScanAbutmentId", &xImplantReconstruction::IPScanAbutmentId},
    {"IPSecondaryScanAbutmentId", &xImplantReconstruction::IPSecondaryScanAbutmentId},
};

}  // namespace

void xImplantReconstruction::WriteImplantKeys(QDomDocument& doc, QDomElement& element) const {
  for (const Key& key : kKeys)
    WriteKeyedIds(doc, element, QString::fromLatin1(key.entry) + 's', QString::fromLatin1(key.entry), this->*key.map);
}

bool xImplantReconstruction::ReadImplantKey(const QDomElement& element, bool& ok) {
  ok = true;
  const QString tag = element.tagName();
  for (const Key& key : kKeys) {
    if (tag == QString::fromLatin1(key.entry) + 's') return true;
    if (tag == QLatin1String(key.entry)) {
      ok = ReadKeyedId(element, this->*key.map);
      return true;
    }
  }
  return false;
}

int xImplantReconstruction::ToothOfImplantName(const QString& name) {
  if (name.size() != 2 || !name[0].isDigit() || !name[1].isDigit()) return 0;
  const int quadrant = name[0].digitValue();
  const int number = name[1].digitValue();
  return quadrant >= 1 && quadrant <= 4 && number >= 1 && number <= 8 ? 10 * quadrant + number : 0;
}

void xImplantReconstruction::LinkImplantObjects(const std::vector<std::unique_ptr<xToothInfo>>& teeth) {
  LinkImplantObjects(teeth, {});
}

void xImplantReconstruction::LinkImplantObjects(const std::vector<std::unique_ptr<xToothInfo>>& teeth,
                                                const std::map<int, int>& chosen) {
  xDocument* document = GetDocument();
  if (!document) return;
  const auto& objects = document->GetObjects();
  // The first object of the kind, in document order, named exactly with the tooth's FDI code.
  const auto find = [&objects](int kind, const QString& name) -> const xVisualObject* {
    for (const auto& object : objects)
      if (object && object->GetKind() == kind && object->GetName() == name) return object.get();
    return nullptr;
  };
  const std::pair<int, std::map<int, int>*> parts[] = {{51, &IPImplantId},      {52, &IPAbutmentId},
                                                       {64, &IPSecondaryAbutmentId}, {79, &IPScanAbutmentId},
                                                       {78, &IPSecondaryScanAbutmentId}};
  for (const auto& tooth : teeth) {
    if (!tooth) continue;
    const QString name = tooth->GetFDIName();
    // Each part is looked up on its own: an abutment or scan abutment named for the tooth is
    // kept even when its implant is missing.
    for (const auto& part : parts)
      if (const xVisualObject* object = find(part.first, name)) (*part.second)[tooth->GetId()] = object->GetId();
    // A tooth without an implant is a pontic: it needs neither margin line nor marker.
    tooth->SetType(find(51, name) ? 0 : 1);
  }

  for (const auto& [implantId, code] : chosen) {
    xToothInfo* tooth = nullptr;
    for (const auto& candidate : teeth)
      if (candidate && candidate->GetQuadrant() * 10 + candidate->GetNumber() == code) {
        tooth = candidate.get();
        break;
      }
    if (!tooth || IPImplantId.count(tooth->GetId())) continue;
    const auto at = std::find_if(objects.begin(), objects.end(), [implantId = implantId](const auto& object) {
      return object && object->GetKind() == 51 && object->GetId() == implantId;
    });
    if (at == objects.end()) continue;
    const QString name = (*at)->GetName();
    // The planner's import adds each implant followed by its parts under its name: what follows
    // it up to the next implant is its own, whichever other implant bears the same name.
    for (const auto& part : parts) part.second->erase(tooth->GetId());
    IPImplantId[tooth->GetId()] = implantId;
    for (auto next = std::next(at); next != objects.end() && !(*next && (*next)->GetKind() == 51); ++next) {
      if (!*next || (*next)->GetName() != name) continue;
      for (const auto& part : parts)
        if (part.first == (*next)->GetKind() && !part.second->count(tooth->GetId()))
          (*part.second)[tooth->GetId()] = (*next)->GetId();
    }
    tooth->SetType(0);
  }
}
