/*
 * Tooth-keyed ids go out as a counted list and come back one entry at a time. The caller walks the
 * list and passes each entry to ReadKeyedId, which checks the value first and then lets
 * ReadToothKey decide whether it is stored.
 */
#include "xKeyedIds.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xProjectElements.h"
#include "xSerialize.h"

#include <cstdint>

namespace {

// The name of the record the element belongs to, empty outside any.
QString RecordOf(const QDomElement& element) {
  for (QDomElement e = element.parentNode().toElement(); !e.isNull(); e = e.parentNode().toElement())
    if (e.tagName().endsWith(QLatin1String("Reconstruction"))) return e.tagName();
  return {};
}

}  // namespace

void WriteKeyedIds(QDomDocument& doc, QDomElement& element, const QString& list, const QString& entry,
                   const std::map<int, int>& ids) {
  if (ids.empty()) return;
  QDomElement holder = WriteCountElement(doc, element, list, static_cast<int>(ids.size()));
  for (const auto& e : ids) {
    const std::int32_t id = e.second;
    xSerialize::WriteArray32(doc, holder, entry, &id, 1).setAttribute(QStringLiteral("Key"), e.first);
  }
}

bool ReadKeyedId(const QDomElement& entry, std::map<int, int>& ids) {
  std::int32_t id = -1;
  // The value is checked before the key, so a damaged value fails the read even where the key
  // would have had the entry left out.
  if (!xSerialize::ReadValues(entry, &id, 1, 4)) return false;
  int key = 0;
  // With a repeated key the later entry wins: 11 with 5, then 11 with 8, leaves 8.
  if (ReadToothKey(entry, key)) ids[key] = id;
  return true;
}

bool ReadToothKey(const QDomElement& entry, int& key) {
  bool number = false;
  const QString text = entry.attribute(QStringLiteral("Key"));
  // toInt gives 0 on failure, so key is overwritten even when false is returned and must not be
  // used then.
  key = text.toInt(&number);
  if (number && key >= 0) return true;
  if (xCADLog* log = GetCADLog()) {
    const QString record = RecordOf(entry);
    log->Write(((record.isEmpty() ? QString() : record + ": ") + entry.tagName() + ": \"Key\" \"" + text +
                "\" names no tooth; the entry is left out")
                   .toStdString());
  }
  return false;
}
