#include "xMarkerRegistration.h"

#include "xLoadProject.h"
#include "xSaveProject.h"
#include "xVectorEntry.h"

#include <vtkNew.h>
#include <vtkPoints.h>

#include <cstdint>

QDomElement xMarkerRegistration::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("MarkerRegistration"));
  parent.appendChild(element);
  const std::int32_t label = labelId;
  WriteArray32(doc, element, QStringLiteral("LabelId"), &label, 1);
  // The points are a points record of the data file.
  if (project && !registrationPoints.empty()) {
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    for (const Vec3f& p : registrationPoints) points->InsertNextPoint(p.data());
    const std::int64_t offset = project->AppendPoints(points);
    WriteArray64(doc, element, QStringLiteral("RegistrationPoints"), &offset, 1);
  }
  const std::int32_t upper = upperJaw ? 1 : 0, done = registered ? 1 : 0;
  WriteArray32(doc, element, QStringLiteral("UpperJaw"), &upper, 1);
  WriteArray32(doc, element, QStringLiteral("Registered"), &done, 1);
  WriteVec3Element(doc, element, QStringLiteral("Position"), position);
  WriteVec3Element(doc, element, QStringLiteral("Direction"), direction);
  return element;
}

bool xMarkerRegistration::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  std::int32_t value = 0;
  if (tag == QLatin1String("LabelId")) return ReadValues(element, &labelId, 1, 4);
  if (tag == QLatin1String("RegistrationPoints")) {
    vtkNew<vtkPoints> points;
    if (!project || !project->ReadPointsAt(element, points)) return false;
    registrationPoints.clear();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      registrationPoints.push_back({float(p[0]), float(p[1]), float(p[2])});
    }
    return true;
  }
  if (tag == QLatin1String("UpperJaw") || tag == QLatin1String("Registered")) {
    if (!ReadValues(element, &value, 1, 4)) return false;
    (tag == QLatin1String("UpperJaw") ? upperJaw : registered) = value != 0;
    return true;
  }
  float* target = tag == QLatin1String("Position") ? position.data()
                  : tag == QLatin1String("Direction") ? direction.data() : nullptr;
  if (!target) return true;
  xVectorEntry entry(target);
  return ReadChildren(&entry, element, nullptr, false);
}
