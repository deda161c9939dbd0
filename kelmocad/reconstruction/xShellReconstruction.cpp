/*
 * Keeps one thickness and margin pair in step with a set of owned shell bottoms, and saves and
 * restores both as XML. The setters and the installing of bottoms push the pair on at once, while
 * reading only stores values, so the owner has to push them when its element is complete.
 */
#include "xShellReconstruction.h"

#include "xSerialize.h"
#include "xShellBottom.h"

#include <utility>

xShellReconstruction::xShellReconstruction() = default;
xShellReconstruction::~xShellReconstruction() = default;

void xShellReconstruction::SetShellThickness(float value) {
  shellThickness = value;
  UpdateShellBottoms();
}

void xShellReconstruction::SetShellMargin(float value) {
  shellMargin = value;
  UpdateShellBottoms();
}

void xShellReconstruction::SetShellBottoms(ShellBottoms& given) {
  bottoms = std::move(given);
  // A moved-from map is valid but its content is unspecified; clearing it guarantees the caller an
  // empty one. The bottoms held before are destroyed by the assignment above.
  given.clear();
  UpdateShellBottoms();
}

xShellBottom* xShellReconstruction::GetShellBottom(int toothId) const {
  const auto found = bottoms.find(toothId);
  return found == bottoms.end() ? nullptr : found->second.get();
}

void xShellReconstruction::UpdateShellBottoms() {
  for (const auto& entry : bottoms)
    if (entry.second) entry.second->SetShellParameters(shellThickness, shellMargin);
}

void xShellReconstruction::WriteShellData(QDomDocument& doc, QDomElement& element, xSaveProject* project) const {
  xSerialize::WriteArray32(doc, element, QStringLiteral("ShellThickness"), &shellThickness, 1);
  xSerialize::WriteArray32(doc, element, QStringLiteral("ShellMargin"), &shellMargin, 1);
  if (bottoms.empty()) return;
  QDomElement list = doc.createElement(QStringLiteral("ShellBottoms"));
  list.setAttribute(QStringLiteral("Count"), int(bottoms.size()));
  element.appendChild(list);
  for (const auto& entry : bottoms) {
    if (!entry.second) continue;
    QDomElement written = entry.second->WriteData(doc, list, project);
    // The tooth id exists only as the map key, so it is written here; reading rejects a bottom
    // without a numeric "Key".
    written.setAttribute(QStringLiteral("Key"), entry.first);
  }
}

bool xShellReconstruction::ReadShellData(const QDomElement& element, xLoadProject* project, bool& known) {
  const QString tag = element.tagName();
  known = true;
  if (tag == QLatin1String("ShellThickness")) return xSerialize::ReadValues(element, &shellThickness, 1, 4);
  if (tag == QLatin1String("ShellMargin")) return xSerialize::ReadValues(element, &shellMargin, 1, 4);
  if (tag == QLatin1String("ShellBottoms")) {
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      bool childKnown = false;
      // The list's children go through this same function. An unknown tag is passed over at the
      // owner's level, but inside the list it makes the read fail.
      if (!ReadShellData(child, project, childKnown) || !childKnown) return false;
    }
    return true;
  }
  if (tag == QLatin1String("ShellBottom")) {
    bool isNumber = false;
    const int key = element.attribute(QStringLiteral("Key")).toInt(&isNumber);
    if (!isNumber) return false;
    auto bottom = std::make_unique<xShellBottom>(ToothLookup ? ToothLookup(key) : nullptr);
    if (!xSerialize::ReadChildren(bottom.get(), element, project, false)) return false;
    // Stored only after its children were read, so a failed bottom leaves the map untouched. A
    // repeated key replaces the earlier bottom.
    bottoms[key] = std::move(bottom);
    return true;
  }
  known = false;
  return true;
}
