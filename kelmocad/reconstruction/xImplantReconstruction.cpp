#include "xImplantReconstruction.h"

#include "xKeyedIds.h"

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
