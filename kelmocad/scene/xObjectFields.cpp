#include "xObjectFields.h"

#include "xProjectElements.h"
#include "xSerialize.h"
#include "xVisualObject.h"

#include <cstdint>

void WriteObjectFields(QDomDocument& doc, QDomElement& element, const xVisualObject& object) {
  const std::int32_t id = object.GetId(), kind = object.GetKind(), visible = object.IsVisible() ? 1 : 0;
  xSerialize::WriteArray32(doc, element, QStringLiteral("Id"), &id, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("Kind"), &kind, 1);
  WriteBase64StringElement(doc, element, QStringLiteral("Name"), object.GetName());
  xSerialize::WriteArray32(doc, element, QStringLiteral("Visible"), &visible, 1);
}

bool ReadObjectField(const QDomElement& child, xVisualObject& object, bool& ok) {
  const QString tag = child.tagName();
  std::int32_t value = 0;
  if (tag == QLatin1String("Id")) {
    ok = xSerialize::ReadValues(child, &value, 1, 4);
    if (ok) object.SetId(value);
  } else if (tag == QLatin1String("Kind")) {
    ok = xSerialize::ReadValues(child, &value, 1, 4);
    if (ok) object.SetKind(value);
  } else if (tag == QLatin1String("Visible")) {
    ok = xSerialize::ReadValues(child, &value, 1, 4);
    if (ok) object.SetVisible(value != 0);
  } else if (tag == QLatin1String("Name")) {
    QString name;
    ok = ReadBase64String(child, name);
    object.SetName(name);
  } else {
    return false;
  }
  return true;
}
