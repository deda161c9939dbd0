/*
 * Ties the shared sectional-view core to the CAD module: a start attaches the global plane set, an
 * end detaches it, and a show with no set attached repeats the start while the module exists.
 */
#include "TCADSectionalViewWidget.h"

#include "xCADRuntime.h"
#include "xKelmoCAD.h"

#include <QFrame>

TCADSectionalViewWidget::TCADSectionalViewWidget(QWidget* parent) : TMovableWidget(parent) {
  setObjectName(QStringLiteral("cadSectionalViewWidget"));
  BuildForm(GetContentFrame());
}

// Detaching must happen here, while SetPanelHeight is still overridden: emptying the set can
// trigger a rebuild that calls it.
TCADSectionalViewWidget::~TCADSectionalViewWidget() { DetachClippingPlanes(); }

void TCADSectionalViewWidget::OnCADModulStart() {
  TMovableWidget::OnCADModulStart();
  DetachClippingPlanes();
  SetClippingPlanes(::GetClippingPlanes());
}

void TCADSectionalViewWidget::OnCADModulEnd() {
  TMovableWidget::OnCADModulEnd();
  // Stopping or hiding empties the CAD set.
  DetachClippingPlanes();
}

void TCADSectionalViewWidget::showEvent(QShowEvent* event) {
  TMovableWidget::showEvent(event);
  if (!GetClippingPlanes() && xKelmoCAD::Instance().IsCreated()) OnCADModulStart();
}

void TCADSectionalViewWidget::SetPanelHeight(int height) { SetContentHeight(height); }
