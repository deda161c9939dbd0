#include "xDrawSurgicalGuideWidget.h"

#include <vtkPolyData.h>

// So far the least tool: it takes no input yet, and owns its parameter objects.
xDrawSurgicalGuideWidget::xDrawSurgicalGuideWidget() : xWidget(false), source(sourceUndercutKind), guide(guideKind) {}

xDrawSurgicalGuideWidget::~xDrawSurgicalGuideWidget() = default;

vtkPolyData* xDrawSurgicalGuideWidget::GetContourMesh() const { return nullptr; }
xVolumeLabel* xDrawSurgicalGuideWidget::GetTarget() const { return nullptr; }
bool xDrawSurgicalGuideWidget::IsContourClosed() const { return false; }
void xDrawSurgicalGuideWidget::ResetContourPoints() {}
