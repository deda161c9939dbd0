#pragma once
// The segmentation tools (tool ids 60 and 61).  Each takes over a copy of the data the input mode
// keeps for it (RestoreWidgetData; the input mode keeps its own) and hands its current data back
// on request.
// So far the least tools: they take no input yet, and own their parameter objects.

#include "xSegmentationWidgetData.h"
#include "xBoneSegmentationParams.h"
#include "xToothSegmentationParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xBoneSegmentationWidget : public xWidget {
 public:
  explicit xBoneSegmentationWidget(xObject* params);
  QString GetTitle() const override { return QObject::tr("Bone Segmentation"); }
  xWidgetData* CreateWidgetData() override;
  bool RestoreWidgetData(xWidgetData* snapshot) override;
  xBoneSegmentationWidgetData& Data() { return data; }

 private:
  xBoneSegmentationWidgetData data;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), boneSegmentationParams.get()}}; }

 private:
  std::unique_ptr<xBoneSegmentationParams> boneSegmentationParams = std::make_unique<xBoneSegmentationParams>();
};

class xToothSegmentationWidget : public xWidget {
 public:
  xToothSegmentationWidget();
  QString GetTitle() const override { return QObject::tr("Tooth Segmentation"); }
  xWidgetData* CreateWidgetData() override;
  bool RestoreWidgetData(xWidgetData* snapshot) override;
  xToothSegmentationWidgetData& Data() { return data; }

 private:
  xToothSegmentationWidgetData data;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), toothSegmentationParams.get()}}; }

 private:
  std::unique_ptr<xToothSegmentationParams> toothSegmentationParams = std::make_unique<xToothSegmentationParams>();
};
