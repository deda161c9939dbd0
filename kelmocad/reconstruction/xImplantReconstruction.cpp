#include "xImplantReconstruction.h"

#include "xProjectElements.h"
#include "xSerialize.h"

#include <cstdint>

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
  for (const Key& key : kKeys) {
    const std::map<int, int>& ids = this->*key.map;
    if (ids.empty()) continue;
    QDomElement list = WriteCountElement(doc, element, QString::fromLatin1(key.entry) + 's', static_cast<int>(ids.size()));
    for (const auto& entry : ids) {
      const std::int32_t id = entry.second;
      xSerialize::WriteArray32(doc, list, QString::fromLatin1(key.entry), &id, 1)
          .setAttribute(QStringLiteral("Key"), entry.first);
    }
  }
}

bool xImplantReconstruction::ReadImplantKey(const QDomElement& element, bool& ok) {
  ok = true;
  const QString tag = element.tagName();
  for (const Key& key : kKeys) {
    if (tag == QString::fromLatin1(key.entry) + 's') return true;
    if (tag == QLatin1String(key.entry)) {
      std::int32_t id = -1;
      ok = xSerialize::ReadValues(element, &id, 1, 4);
      if (ok) (this->*key.map)[element.attribute(QStringLiteral("Key")).toInt()] = id;
      return true;
    }
  }
  return false;
}
