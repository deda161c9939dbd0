#pragma once
// The segmentation tools (tool ids 60 and 61).  Each starts from the data the input mode keeps
// for it (a copy; the input mode keeps its own) and hands its current data back on request.
// So far the least tools: they take no input yet.

#include "xSegmentationWidgetData.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xBoneSegmentationWidget : public xWidget {
 public:
  explicit xBoneSegmentationWidget(xObject* params);
  QString GetTitle() const override { return QObject::tr("Bone Segmentation"); }
  xWidgetData* GetToolData() override;
  xBoneSegmentationWidgetData& Data() { return data; }

 private:
  xBoneSegmentationWidgetData data;
};

class xToothSegmentationWidget : public xWidget {
 public:
  xToothSegmentationWidget();
  QString GetTitle() const override { return QObject::tr("Tooth Segmentation"); }
  xWidgetData* GetToolData() override;
  xToothSegmentationWidgetData& Data() { return data; }

 private:
  xToothSegmentationWidgetData data;
};
