#include "xMeshLabelTransformWidget.h"

#include <QObject>

// The least manipulator: it keeps its object and draws nothing yet.
class xMeshLabelTransformWidget::Impl {
 public:
  explicit Impl(xMeshLabel* object) : object(object) {}
  xMeshLabel* object;
};

xMeshLabelTransformWidget::xMeshLabelTransformWidget(xMeshLabel* object, int mode, int layer)
    : impl(std::make_unique<Impl>(object)) {
  (void)mode, (void)layer;
}

xMeshLabelTransformWidget::~xMeshLabelTransformWidget() = default;

xMeshLabel* xMeshLabelTransformWidget::GetObject() const { return impl->object; }
void xMeshLabelTransformWidget::UpdateHandles() {}
void xMeshLabelTransformWidget::ResetPivot() {}
bool xMeshLabelTransformWidget::IsDragging() const { return false; }
QString xMeshLabelTransformWidget::GetTitle() const { return QObject::tr("Transform"); }

bool xMeshLabelTransformWidget::OnMouseMove(int, int, int, int, int, xViewWidget*, bool) { return false; }
bool xMeshLabelTransformWidget::OnLeftButtonDown(int, int, int, xViewWidget*) { return false; }
bool xMeshLabelTransformWidget::OnLeftButtonUp(int, int, int, xViewWidget*) { return false; }
void xMeshLabelTransformWidget::Hide() {}
void xMeshLabelTransformWidget::Show() {}
void xMeshLabelTransformWidget::OnViewEvent(xViewWidget*, int) {}
