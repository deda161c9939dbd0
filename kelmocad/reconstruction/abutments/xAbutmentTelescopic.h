#pragma once
// xAbutmentTelescopic: the telescopic kind of parametric abutment (a primary crown that a
// secondary part slides over), a little narrower than its bottom so that the secondary part has
// room; the reconstructions on abutments ask whether they carry one.  Its objects are kind 16
// "Abutment".  It keeps the diameter and the angle of its last parameter record (1.1 and 5 when
// made).

#include "xAbutmentParametric.h"

struct xAbutmentTelescopicParameters {
  float Diameter = 1.1f;
  float Angle = 5.0f;
};

class xAbutmentTelescopic : public xAbutmentParametric {
 public:
  xAbutmentTelescopic() = default;
  xAbutmentTelescopic(xCrownBottom* bottom, int createdId, int mergedCrownId)
      : xAbutmentParametric(bottom, createdId, mergedCrownId) {}
  QString GetElementName() const override { return QStringLiteral("AbutmentTelescopic"); }
  float GetRadiusFactor() const override { return 0.8f; }

  float GetDiameter() const { return diameter; }
  float GetAngle() const { return angle; }
  // Stores the record's values and regenerates the shape.
  void SetParameters(const xAbutmentTelescopicParameters& record) {
    diameter = record.Diameter;
    angle = record.Angle;
    Regenerate();
  }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override {
    QDomElement element = xAbutmentParametric::WriteData(doc, parent, project);
    WriteArray32(doc, element, QStringLiteral("Diameter"), &diameter, 1);
    WriteArray32(doc, element, QStringLiteral("Angle"), &angle, 1);
    return element;
  }
  bool ReadData(const QDomElement& element, xLoadProject* project) override {
    if (element.tagName() == QLatin1String("Diameter")) return ReadValues(element, &diameter, 1, 4);
    if (element.tagName() == QLatin1String("Angle")) return ReadValues(element, &angle, 1, 4);
    return xAbutmentParametric::ReadData(element, project);
  }

 private:
  float diameter = 1.1f;
  float angle = 5.0f;
};
