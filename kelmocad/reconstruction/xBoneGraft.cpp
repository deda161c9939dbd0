#include "xBoneGraft.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <vtkPoints.h>

#include <cstdint>

namespace {

// A scalar key: at most its own bytes are copied, a shorter text leaves the rest.
template <class T>
void ReadScalar(const QDomElement& element, T& value) {
  T read = value;
  const std::int64_t n = xSerialize::ReadBase64Bytes(element, &read, sizeof(T));
  if (n > 0) value = read;
}

}  // namespace

xBoneGraft::xBoneGraft() : contour(vtkSmartPointer<vtkPoints>::New()) {}

xBoneGraft::~xBoneGraft() = default;

xVolumeLabel* xBoneGraft::GetBaseObject() const {
  xDocument* document = GetDocument();
  return document ? document->FindVolumeLabelById(baseId) : nullptr;
}

xVolumeLabel* xBoneGraft::GetGraftObject() const {
  xDocument* document = GetDocument();
  return document ? document->FindVolumeLabelById(graftId) : nullptr;
}

std::shared_ptr<xVisualObject> xBoneGraft::CreateGraft() { return nullptr; }

bool xBoneGraft::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("BaseId")) ReadScalar(element, baseId);
  else if (tag == QLatin1String("GraftId")) ReadScalar(element, graftId);
  else if (tag == QLatin1String("Offset")) ReadScalar(element, offset);
  else if (tag == QLatin1String("MaxThickness")) ReadScalar(element, maxThickness);
  else if (tag == QLatin1String("PerimeterThickness")) ReadScalar(element, perimeterThickness);
  else if (tag == QLatin1String("Smoothness")) ReadScalar(element, smoothness);
  else if (tag == QLatin1String("BoneType")) ReadScalar(element, boneType);
  else if (tag == QLatin1String("Contour")) {
    if (project) project->ReadPointsAt(element, contour);
  } else {
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      if (!ReadData(child, project)) return false;
  }
  return true;
}

QDomElement xBoneGraft::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) {
  QDomElement element = document.createElement(QStringLiteral("BoneGraft"));
  parent.appendChild(element);
  WriteArray32(document, element, QStringLiteral("BaseId"), &baseId, 1);
  WriteArray32(document, element, QStringLiteral("GraftId"), &graftId, 1);
  WriteArray32(document, element, QStringLiteral("Offset"), &offset, 1);
  WriteArray32(document, element, QStringLiteral("MaxThickness"), &maxThickness, 1);
  WriteArray32(document, element, QStringLiteral("PerimeterThickness"), &perimeterThickness, 1);
  WriteArray32(document, element, QStringLiteral("Smoothness"), &smoothness, 1);
  WriteArray32(document, element, QStringLiteral("BoneType"), &boneType, 1);
  if (project) {
    const std::int64_t at = project->AppendPoints(contour);
    WriteArray64(document, element, QStringLiteral("Contour"), &at, 1);
  }
  return element;
}
