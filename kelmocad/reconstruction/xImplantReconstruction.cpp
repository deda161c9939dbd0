#include "xImplantReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKeyedIds.h"
#include "xToothInfo.h"
#include "xVisualObject.h"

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

void xImplantReconstruction::LinkImplantObjects(const std::vector<std::unique_ptr<xToothInfo>>& teeth) {
  xDocument* document = GetDocument();
  if (!document) return;
  // The first object of the kind, in document order, named exactly with the tooth's FDI code.
  const auto find = [document](int kind, const QString& name) -> const xVisualObject* {
    for (const auto& object : document->GetObjects())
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
}
