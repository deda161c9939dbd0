/*
 * Offers the transform handle to mesh labels of one kind, given by the caller, and connects the
 * panel's pivot reset to that handle.
 */
#include "xTransformObjectsByTypeWidget.h"

#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xObject.h"

#include <QObject>

xTransformObjectsByTypeWidget::xTransformObjectsByTypeWidget(xObject* params)
    : title(QObject::tr("Manipulate Objects")) {
  if (params) {
    objectKind = params->GetProperty("ObjectType").toInt();
    QVariant label;
    if (params->TryGetProperty("Label", label)) title = label.toString();
  }
  transformSelectionParams->ResetPivot.OnInvoke = [this] {
    // The handle is fetched at each call, so the reset reaches the one present then, or does
    // nothing.
    if (auto* h = dynamic_cast<xMeshLabelTransformWidget*>(GetHandle())) h->ResetPivot();
  };
}

xTransformObjectsByTypeWidget::~xTransformObjectsByTypeWidget() { transformSelectionParams->ResetPivot.OnInvoke = nullptr; }

bool xTransformObjectsByTypeWidget::Accepts(const xMeshLabel& label) const { return label.GetKind() == objectKind; }
