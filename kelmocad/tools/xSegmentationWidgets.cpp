#include "xSegmentationWidgets.h"

#include "xCADRuntime.h"
#include "xInputMode.h"

namespace {

// The quality kept for the active tool, when the input mode keeps data of that kind.
template <class Data>
void StartFromStored(Data& data) {
  xInputMode* mode = GetInputMode();
  if (!mode || !mode->HasDataForCurrentTool()) return;
  if (const auto* stored = dynamic_cast<const Data*>(mode->GetDataForCurrentTool())) data.SetQuality(stored->GetQuality());
}

}  // namespace

bool xSegmentationWidgetData::ReadData(const QDomElement& element, xLoadProject*) {
  if (element.tagName() != QLatin1String("SegmentationQuality")) return true;
  bool ok = false;
  const int value = element.text().toInt(&ok);
  if (ok) quality = value;
  return ok;
}

QDomElement xSegmentationWidgetData::WriteData(QDomDocument& document, QDomElement& parent, xSaveProject*) {
  QDomElement element = document.createElement(tag);
  QDomElement value = document.createElement(QStringLiteral("SegmentationQuality"));
  value.appendChild(document.createTextNode(QString::number(quality)));
  element.appendChild(value);
  parent.appendChild(element);
  return element;
}

xBoneSegmentationWidget::xBoneSegmentationWidget(xObject*) : xWidget(false) { StartFromStored(data); }

xWidgetData* xBoneSegmentationWidget::CreateWidgetData() {
  auto* copy = new xBoneSegmentationWidgetData;
  copy->SetQuality(data.GetQuality());
  return copy;
}

xToothSegmentationWidget::xToothSegmentationWidget() : xWidget(false) { StartFromStored(data); }

xWidgetData* xToothSegmentationWidget::CreateWidgetData() {
  auto* copy = new xToothSegmentationWidgetData;
  copy->SetQuality(data.GetQuality());
  return copy;
}
