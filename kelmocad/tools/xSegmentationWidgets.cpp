/*
 * Moves the one value of the segmentation tools, the quality, between the tool's own data, a
 * snapshot exchanged with the input mode, and the project's XML. Restoring copies out of the
 * snapshot and creating makes a new one, so tool and snapshot never share an object.
 */
#include "xSegmentationWidgets.h"

namespace {

// Copies a snapshot of the tool's own kind into its data; another kind is refused.
template <class Data>
bool TakeOver(Data& data, const xWidgetData* snapshot) {
  const auto* stored = dynamic_cast<const Data*>(snapshot);
  if (!stored) return false;
  data.SetQuality(stored->GetQuality());
  return true;
}

}  // namespace

bool xSegmentationWidgetData::ReadData(const QDomElement& element, xLoadProject*) {
  // Other elements are passed over as success. A text of 12 sets the quality; one that is no whole
  // number leaves the old value and returns false.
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

xBoneSegmentationWidget::xBoneSegmentationWidget(xObject*) : xWidget(false) {}

bool xBoneSegmentationWidget::RestoreWidgetData(xWidgetData* snapshot) { return TakeOver(data, snapshot); }

xWidgetData* xBoneSegmentationWidget::CreateWidgetData() {
  // The copy is not kept here: it goes to the caller as a raw pointer.
  auto* copy = new xBoneSegmentationWidgetData;
  copy->SetQuality(data.GetQuality());
  return copy;
}

xToothSegmentationWidget::xToothSegmentationWidget() : xWidget(false) {}

bool xToothSegmentationWidget::RestoreWidgetData(xWidgetData* snapshot) { return TakeOver(data, snapshot); }

xWidgetData* xToothSegmentationWidget::CreateWidgetData() {
  auto* copy = new xToothSegmentationWidgetData;
  copy->SetQuality(data.GetQuality());
  return copy;
}
