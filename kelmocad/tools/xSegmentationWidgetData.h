#pragma once
// The persistent data of the two segmentation tools, kept by the input mode under the tool id
// and saved with the project: xBoneSegmentationWidgetData ("BoneSegmentation") and
// xToothSegmentationWidgetData ("ToothSegmentation").  So far each holds the segmentation's
// quality value (child "SegmentationQuality").

#include "xWidgetData.h"

#include <QString>

class xSegmentationWidgetData : public xWidgetData {
 public:
  explicit xSegmentationWidgetData(QString tagName) : tag(std::move(tagName)) {}
  int GetQuality() const { return quality; }
  void SetQuality(int value) { quality = value; }
  const QString& GetTagName() const { return tag; }

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

 private:
  QString tag;
  int quality = 0;
};

class xBoneSegmentationWidgetData : public xSegmentationWidgetData {
 public:
  xBoneSegmentationWidgetData() : xSegmentationWidgetData(QStringLiteral("BoneSegmentation")) {}
};

class xToothSegmentationWidgetData : public xSegmentationWidgetData {
 public:
  xToothSegmentationWidgetData() : xSegmentationWidgetData(QStringLiteral("ToothSegmentation")) {}
};
