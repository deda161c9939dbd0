/*
 * Converts between a tooth's chart position and its place along the arch, answers where the tooth
 * sits and which way it points, and saves and loads its state as XML. Position, centre and
 * direction come from the registration as soon as one exists, and from the margin lines otherwise.
 * Lines and registration are owned here and made on demand, so a getter that creates one changes
 * what later queries answer. Loading fills the object element by element and relies on the order
 * in which saving wrote them.
 */
#include "xToothInfo.h"

#include "xCADLog.h"
#include "xCADRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

xToothInfo::xToothInfo(int quadrant_, int number_, QString libraryGuid_, int type_)
    : libraryGuid(std::move(libraryGuid_)), number(number_), quadrant(quadrant_), type(type_) {}

xToothInfo::xToothInfo(int archIndex, QString libraryGuid_, int type_)
    : libraryGuid(std::move(libraryGuid_)), type(type_) {
  // The four ranges undo GetArchIndex: 0 gives quadrant 2 number 8, 7 gives 2 and 1, 8 gives 1 and
  // 1, 31 gives 4 and 8. Outside 0 to 31 no branch runs and both fields stay -1.
  if (archIndex >= 0 && archIndex < 8) {
    quadrant = 2, number = 8 - archIndex;
  } else if (archIndex >= 8 && archIndex < 16) {
    quadrant = 1, number = archIndex - 7;
  } else if (archIndex >= 16 && archIndex < 24) {
    quadrant = 3, number = 24 - archIndex;
  } else if (archIndex >= 24 && archIndex < 32) {
    quadrant = 4, number = archIndex - 23;
  }
}

xToothInfo::xToothInfo(const QString& fdi, QString libraryGuid_, int type_)
    : libraryGuid(std::move(libraryGuid_)), number(1), quadrant(1), type(type_) {
  // toInt gives 0 for text that is no number, so such text ends up as tooth 11, just as "11" does.
  // "47" splits into 47 / 10 = 4 and 47 % 10 = 7.
  const int n = fdi.toInt();
  if (n > 11) {
    quadrant = n / 10;
    number = n % 10;
  }
}

xToothInfo::xToothInfo(const xToothInfo& other)
    : xSerialize(),
      libraryGuid(other.libraryGuid),
      number(other.number),
      quadrant(other.quadrant),
      id(other.id),
      type(other.type) {}

QString xToothInfo::GetFDIName() const { return QString::number(quadrant) + QString::number(number); }

int xToothInfo::GetArchIndex() const {
  switch (quadrant) {
    case 1: return number + 7;
    case 2: return 8 - number;
    case 3: return 24 - number;
    case 4: return number + 23;
    default: return -1;
  }
}

void xToothInfo::SetType(int value) {
  if (value == type) return;
  marginLines.clear();
  registration.reset();
  type = value;
}

// The list holds pointers, so a line handed out earlier stays valid while the list grows; it dies
// with RemoveMarginLine or a change of type.
xMarginLine* xToothInfo::GetMarginLine(int index) {
  if (index < 0) return nullptr;
  while (index >= GetMarginLineCount()) marginLines.push_back(std::make_unique<xMarginLine>());
  return marginLines[static_cast<size_t>(index)].get();
}

const xMarginLine* xToothInfo::FindMarginLine(int index) const {
  return ValidLine(index) ? marginLines[static_cast<size_t>(index)].get() : nullptr;
}

bool xToothInfo::RemoveMarginLine(int index) {
  if (!ValidLine(index)) return false;
  marginLines.erase(marginLines.begin() + index);
  return true;
}

bool xToothInfo::IsMarginLineDefined(int index) const {
  // The registration stands in only while the list is empty. One appended line ends that, even a
  // blank one made by GetMarginLine.
  if (marginLines.empty()) return IsMarkerRegistered();
  return ValidLine(index) && marginLines[static_cast<size_t>(index)]->IsDefined();
}

bool xToothInfo::HasMarginMesh(int index) const {
  if (marginLines.empty()) return IsMarkerRegistered();
  return ValidLine(index) && marginLines[static_cast<size_t>(index)]->HasMarginMesh();
}

bool xToothInfo::HasDrawnMarginMesh(int index) const {
  return ValidLine(index) && marginLines[static_cast<size_t>(index)]->HasMarginMesh();
}

xMarkerRegistration* xToothInfo::GetMarkerRegistration() {
  if (!registration) registration = std::make_unique<xMarkerRegistration>(IsMaxilla());
  return registration.get();
}

Vec3f xToothInfo::GetPosition(int index) const {
  if (registration) return registration->GetPosition();
  if (ValidLine(index)) return marginLines[static_cast<size_t>(index)]->GetAnchor();
  return {0.f, 0.f, 0.f};
}

Vec3f xToothInfo::GetCenter() const {
  if (registration) return registration->GetPosition();
  double sum[3] = {0, 0, 0};
  int drawn = 0;
  for (const auto& line : marginLines) {
    // Undrawn lines are neither summed nor counted, so a blank line cannot pull the mean towards
    // its own anchor.
    if (!line->IsDefined()) continue;
    const Vec3f c = line->GetAnchor();
    for (int k = 0; k < 3; ++k) sum[k] += c[k];
    ++drawn;
  }
  if (drawn == 0) return {0.f, 0.f, 0.f};
  return {static_cast<float>(sum[0] / drawn), static_cast<float>(sum[1] / drawn), static_cast<float>(sum[2] / drawn)};
}

Vec3f xToothInfo::GetDirection(int index) const {
  if (registration) return registration->GetDirection();
  const Vec3f fallback{0.f, 0.f, quadrant > 2 ? 1.f : -1.f};
  if (!ValidLine(index)) return fallback;
  Vec3f d{0.f, 0.f, 1.f};
  marginLines[static_cast<size_t>(index)]->GetAxis(d);
  const double dot = double(d[0]) * fallback[0] + double(d[1]) * fallback[1] + double(d[2]) * fallback[2];
  // The fallback has unit length, so dot / length is the cosine of the angle; the clamp keeps
  // rounding from handing acos a value beyond 1, which would give NaN. For a lower tooth with axis
  // (0, 0, -2) the cosine is -1, the angle is pi, and (0, 0, 2) is returned: turned, but not
  // normalised.
  const double length = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
  // More than a right angle from the jaw's default: the line was drawn the other way round.
  if (length > 0 && std::acos(std::max(-1.0, std::min(1.0, dot / length))) > 1.5707963267948966)
    return {-d[0], -d[1], -d[2]};
  return d;
}

QDomElement xToothInfo::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("ToothInfo"));
  parent.appendChild(element);
  WriteChildElement(doc, element, QStringLiteral("LibraryGUID"), libraryGuid);
  const std::int32_t values[4] = {number, quadrant, type, id};
  const char* names[4] = {"Number", "Quadrant", "Type", "Id"};
  for (int k = 0; k < 4; ++k) WriteArray32(doc, element, QString::fromLatin1(names[k]), &values[k], 1);
  if (!marginLines.empty()) {
    QDomElement lines = WriteCountElement(doc, element, QStringLiteral("MarginLines"), GetMarginLineCount());
    for (const auto& line : marginLines) line->WriteData(doc, lines, project);
  }
  if (registration) registration->WriteData(doc, element, project);
  return element;
}

bool xToothInfo::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("LibraryGUID")) return ReadElementText(element, libraryGuid);
  int* target = tag == QLatin1String("Number")     ? &number
                : tag == QLatin1String("Quadrant") ? &quadrant
                : tag == QLatin1String("Type")     ? &type
                : tag == QLatin1String("Id")       ? &id
                                                   : nullptr;
  if (target) {
    // Read into a local first, so a failed or rejected value leaves the field as it was.
    std::int32_t value = 0;
    if (!ReadValues(element, &value, 1, 4)) return false;
    // A tooth outside the chart would index the arch and the library wrongly.
    const bool outside = (target == &number && (value < 1 || value > 8)) ||
                         (target == &quadrant && (value < 1 || value > 4));
    if (outside) {
      if (xCADLog* log = GetCADLog())
        log->Write("ToothInfo: " + tag.toStdString() + " " + std::to_string(value) + " is outside the tooth chart");
      return false;
    }
    *target = value;
    return true;
  }
  if (tag == QLatin1String("MarginLine")) {
    marginLines.push_back(std::make_unique<xMarginLine>());
    return ReadChildren(marginLines.back().get(), element, project, false);
  }
  if (tag == QLatin1String("MarkerRegistration")) {
    // The jaw is taken from the quadrant, which must have been read by now; WriteData puts
    // Quadrant ahead of this element.
    registration = std::make_unique<xMarkerRegistration>(IsMaxilla());
    return ReadChildren(registration.get(), element, project, false);
  }
  // Other tags, such as MarginLines, count as containers: their children come back through this
  // method, which is how a MarginLine reaches its branch above.
  return ReadChildren(this, element, project, false);
}
