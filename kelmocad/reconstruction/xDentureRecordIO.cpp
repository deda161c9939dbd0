#include "xDentureRecordIO.h"

#include "xDenture.h"
#include "xDentureParameters.h"
#include "xSerialize.h"

#include <cstdint>

QDomElement WriteDentureRecord(QDomDocument& doc, QDomElement& parent, const xDenture& denture) {
  QDomElement element = doc.createElement(QStringLiteral("Denture"));
  parent.appendChild(element);
  const xDentureParameters& p = denture.GetParameters();
  xSerialize::WriteArray32(doc, element, QStringLiteral("Offset"), &p.Offset, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Thickness"), &p.Thickness, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("GingivaExtension"), &p.GingivaExtension, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("GingivaThickness"), &p.GingivaThickness, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("GingivaSmoothness"), &p.GingivaSmoothness, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("TeethOffset"), &p.TeethOffset, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("MinDentureThickness"), &p.MinDentureThickness, 1);
  const unsigned char coping = p.ToothReductionCoping ? 1 : 0;
  xSerialize::WriteBytes(doc, element, QStringLiteral("ToothReductionCoping"), &coping, 1);
  const std::int32_t base = denture.GetDentureBaseId(), none = -1;
  xSerialize::WriteArray32(doc, element, QStringLiteral("DentureBaseId"), &base, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("DentureCopedId"), &none, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("DigitalWaxupId"), &none, 1);
  const float maxOffset = denture.GetMaxOffset();
  xSerialize::WriteArray32(doc, element, QStringLiteral("MaxOffset"), &maxOffset, 1);
  return element;
}

bool ReadDentureRecord(const QDomElement& element, xDenture& denture) {
  xDentureParameters p = denture.GetParameters();
  std::int32_t base = denture.GetDentureBaseId();
  float* floats[] = {&p.Offset,           &p.Thickness,   &p.GingivaExtension,   &p.GingivaThickness,
                     &p.GingivaSmoothness, &p.TeethOffset, &p.MinDentureThickness};
  const char* floatKeys[] = {"Offset",           "Thickness",   "GingivaExtension",   "GingivaThickness",
                             "GingivaSmoothness", "TeethOffset", "MinDentureThickness"};
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString tag = child.tagName();
    int floatKey = -1;
    for (int i = 0; i < 7; ++i)
      if (tag == QLatin1String(floatKeys[i])) floatKey = i;
    bool ok = true;
    if (floatKey >= 0) {
      ok = xSerialize::ReadValues(child, floats[floatKey], 1, 4);
    } else if (tag == QLatin1String("ToothReductionCoping")) {
      unsigned char byte = 0;
      ok = xSerialize::ReadValues(child, &byte, 1, 1);
      p.ToothReductionCoping = byte != 0;
    } else if (tag == QLatin1String("DentureBaseId")) {
      ok = xSerialize::ReadValues(child, &base, 1, 4);
    }
    if (!ok) return false;
  }
  denture.SetParameters(p);
  denture.SetDentureBaseId(base);
  return true;
}
