#pragma once
// TCADSectionalViewWidget: the CAD module's own sectional-view panel, a movable panel over the CAD
// 3D view in the reconstruction layouts.  It edits the CAD document's clipping-plane set with
// "Add Clip Plane" (up to the set's six planes) and "Remove All Planes".  The module start
// attaches it; the module stopping, or the panel being hidden, detaches it and empties the set.
// Shown again while the module runs it attaches again: the CAD view area hides and shows its
// panels when the workflow pages change, and a panel that stayed detached would add nothing.
// Owned by its parent.
//
// @warning GUI thread only.

#include "TISectionalViewWidget.h"
#include "TMovableWidget.h"

class TCADSectionalViewWidget : public TMovableWidget, public TISectionalViewWidget {
  Q_OBJECT

 public:
  explicit TCADSectionalViewWidget(QWidget* parent);
  ~TCADSectionalViewWidget() override;

  void OnCADModulStart() override;
  void OnCADModulEnd() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void SetPanelHeight(int height) override;
};
