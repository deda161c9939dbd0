#include "xMarginLine.h"

#include "xVectorEntry.h"

namespace {

// The "Vec3" children of a list element; false when a point does not read.
bool ReadVec3List(const QDomElement& element, std::vector<Vec3f>& points) {
  std::vector<Vec3f> read;
  for (QDomElement child = element.firstChildElement(QStringLiteral("Vec3")); !child.isNull();
       child = child.nextSiblingElement(QStringLiteral("Vec3"))) {
    Vec3f p{0.f, 0.f, 0.f};
    xVectorEntry entry(p.data());
    if (!xSerialize::ReadChildren(&entry, child, nullptr, false)) return false;
    read.push_back(p);
  }
  points = std::move(read);
  return true;
}

bool ReadVec3(const QDomElement& element, Vec3f& point) {
  xVectorEntry entry(point.data());
  return xSerialize::ReadChildren(&entry, element, nullptr, false);
}

}  // namespace

Vec3f xMarginLine::GetCenter() const {
  if (CurvePoints.empty()) return AnnotationOrigin.value_or(Vec3f{0.f, 0.f, 0.f});
  double sum[3] = {0, 0, 0};
  for (const Vec3f& p : CurvePoints)
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
  const double n = static_cast<double>(CurvePoints.size());
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

QDomElement xMarginLine::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("MarginLine"));
  parent.appendChild(element);
  WriteVec3ListElement(doc, element, QStringLiteral("CurvePoints"), CurvePoints);
  WriteVec3ListElement(doc, element, QStringLiteral("MarginMeshPoints"), MarginMeshPoints);
  WriteVec3Element(doc, element, QStringLiteral("Direction"), Direction);
  if (AnnotationOrigin) WriteVec3Element(doc, element, QStringLiteral("AnnotationOrigin"), *AnnotationOrigin);
  return element;
}

bool xMarginLine::ReadData(const QDomElement& element, xLoadProject*) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("CurvePoints")) return ReadVec3List(element, CurvePoints);
  if (tag == QLatin1String("MarginMeshPoints")) return ReadVec3List(element, MarginMeshPoints);
  if (tag == QLatin1String("Direction")) return ReadVec3(element, Direction);
  if (tag == QLatin1String("AnnotationOrigin")) {
    Vec3f origin{0.f, 0.f, 0.f};
    if (!ReadVec3(element, origin)) return false;
    AnnotationOrigin = origin;
  }
  return true;
}
