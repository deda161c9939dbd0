#include "xReconstructionBottom.h"

void xReconstructionBottom::WriteIds(QDomDocument& doc, QDomElement& element) const {
  WriteArray32(doc, element, QStringLiteral("CreatedId"), &CreatedId, 1);
  WriteArray32(doc, element, QStringLiteral("CrownId"), &CrownId, 1);
  WriteArray32(doc, element, QStringLiteral("MergedId"), &MergedId, 1);
  WriteArray32(doc, element, QStringLiteral("MinimalThicknessId"), &MinimalThicknessId, 1);
}

bool xReconstructionBottom::ReadId(const QDomElement& element, bool& known) {
  const QString tag = element.tagName();
  std::int32_t* target = tag == QLatin1String("CreatedId")            ? &CreatedId
                         : tag == QLatin1String("CrownId")            ? &CrownId
                         : tag == QLatin1String("MergedId")           ? &MergedId
                         : tag == QLatin1String("MinimalThicknessId") ? &MinimalThicknessId
                                                                      : nullptr;
  known = target != nullptr;
  return !target || ReadValues(element, target, 1, 4);
}
