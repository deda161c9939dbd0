#pragma once
// xAbutmentWaxup: the waxup kind of parametric abutment built on a crown bottom, as wide as the
// bottom; its objects are kind 74 "Abutment Waxup".  It keeps the shrink value and the angle of
// its last parameter record (0.75 and 5 when made).

#include "xAbutmentParametric.h"

struct xAbutmentWaxupParameters {
  bool Flag = true;
  float ShrinkValue = 0.75f;
  float Angle = 5.0f;
};

class xAbutmentWaxup : public xAbutmentParametric {
 public:
  xAbutmentWaxup() = default;
  xAbutmentWaxup(xCrownBottom* bottom, int createdId, int mergedCrownId)
      : xAbutmentParametric(bottom, createdId, mergedCrownId) {}
  QString GetElementName() const override { return QStringLiteral("AbutmentWaxup"); }
  int GetObjectKind() const override { return 74; }

  float GetShrinkValue() const { return shrinkValue; }
  float GetAngle() const { return angle; }
  // Stores the record's values and regenerates the shape.
  void SetParameters(const xAbutmentWaxupParameters& record) {
    shrinkValue = record.ShrinkValue;
    angle = record.Angle;
    Regenerate();
  }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override {
    QDomElement element = xAbutmentParametric::WriteData(doc, parent, project);
    WriteArray32(doc, element, QStringLiteral("ShrinkValue"), &shrinkValue, 1);
    WriteArray32(doc, element, QStringLiteral("Angle"), &angle, 1);
    return element;
  }
  bool ReadData(const QDomElement& element, xLoadProject* project) override {
    if (element.tagName() == QLatin1String("ShrinkValue")) return ReadValues(element, &shrinkValue, 1, 4);
    if (element.tagName() == QLatin1String("Angle")) return ReadValues(element, &angle, 1, 4);
    return xAbutmentParametric::ReadData(element, project);
  }

 private:
  float shrinkValue = 0.75f;
  float angle = 5.0f;
};
