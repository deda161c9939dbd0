// TfrmMainForm: the sectional view of the 3D view.  The viewer toolbar's "Free mode" entry (and
// the implant panel's "Sectional View" button) switch it on: the window makes a clipping-plane set
// for the 3D view's renderer, applies its enabled planes to the meshes and the volume whenever
// the set or a plane changes, and shows the sectional-view panel over the 3D window, which cuts
// the scene with one plane.  While the CAD module runs the panel opens over the CAD view instead
// and cuts the CAD document's set, which the CAD views apply themselves.  Switched off, the panel
// detaches at once and is deleted from the event loop (the request may come from inside the CAD
// module's own notification), then the set goes.
#include "TfrmMainForm.h"

#include "TLayoutManager.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "TSectionalViewWidget.h"
#include "TVLViewerToolbar.h"
#include "Ui_TfrmMainFormClass.h"
#include "xClippingPlanes.h"
#include "xKelmoCAD.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QSignalBlocker>

#include <functional>
#include <memory>

namespace {

// The panel's fixed size.
constexpr int kPanelWidth = 240;
constexpr int kPanelHeight = 100;

}  // namespace

struct TfrmMainForm::SectionalView {
  std::unique_ptr<xClippingPlanes> planes;
  QPointer<TSectionalViewWidget> widget;
};

void TfrmMainForm::SectionalViewDeleter::operator()(SectionalView* view) const {
  if (!view) return;
  // The panel detaches first: the set is emptied and the views lose its planes.  Then the set
  // goes, telling nobody.  The panel itself is deleted later: the close may have been asked from
  // inside a notification the panel is part of.
  if (TSectionalViewWidget* panel = view->widget.data()) {
    panel->DetachClippingPlanes();
    panel->SetPlanes(nullptr, nullptr);
    panel->hide();
    panel->deleteLater();
  }
  if (view->planes) {
    view->planes->Clear();
    view->planes->ClearCallbacks();
  }
  delete view;
}

TSectionalViewWidget* TfrmMainForm::GetSectionalViewWidget() const {
  return sectionalView_ ? sectionalView_->widget.data() : nullptr;
}

xClippingPlanes* TfrmMainForm::GetSectionalPlanes() const {
  return sectionalView_ ? sectionalView_->planes.get() : nullptr;
}

void TfrmMainForm::StartSectionalView() {
  EndSectionalView();
  // While the CAD module runs, the panel cuts the CAD document's set over the CAD view.
  xKelmoCAD& cad = xKelmoCAD::Instance();
  QWidget* cadView = cad.IsCreated() ? cad.Get3DViewArea() : nullptr;
  TRenderWindow* window = GetRenderWindow();
  QWidget* pane = cadView ? cadView : (tLayoutManager ? tLayoutManager->GetPresenterWindow(3, true) : nullptr);
  if ((!window && !cadView) || !pane) return;
  sectionalView_.reset(new SectionalView);
  auto* panel = new TSectionalViewWidget(pane);
  sectionalView_->widget = panel;
  panel->hide();
  if (!cadView) {
    sectionalView_->planes = std::make_unique<xClippingPlanes>(window->GetRenderer());
    xClippingPlanes& planes = *sectionalView_->planes;
    planes.AddCallback(this, std::function<void(xClippingPlanes*)>([this](xClippingPlanes* set) { ApplyAllClippingPlanes(*set); }));
    planes.AddCallback(this, std::function<void(xClippingPlanes*, xClippingPlane*)>(
                                 [this](xClippingPlanes* set, xClippingPlane* plane) { ApplyChangedClippingPlane(*set, plane); }));
    panel->SetPlanes(&planes, window->GetRenderer());
  }
  panel->FinishSetup();
  panel->raise();
  panel->setFixedSize(kPanelWidth, kPanelHeight);
  // The close button ends the view once its click is over (the panel goes with it).
  connect(panel, &TSectionalViewWidget::closeRequested, this, [this] {
    for (QObject* toggle : {static_cast<QObject*>(viewerToolbar ? viewerToolbar->ThinSlabAction() : nullptr),
                            static_cast<QObject*>(viewerToolbar ? viewerToolbar->freeModeAction : nullptr),
                            static_cast<QObject*>(ui ? ui->btnThinSlab : nullptr)}) {
      if (!toggle) continue;
      const QSignalBlocker quiet(toggle);
      if (auto* action = qobject_cast<QAction*>(toggle)) action->setChecked(false);
      if (auto* button = qobject_cast<QAbstractButton*>(toggle)) button->setChecked(false);
    }
    EndSectionalView();
    if (TRenderWindow* view = GetRenderWindow()) view->RenderInteractive();
  }, Qt::QueuedConnection);
  // Placing shows the panel, which adds its plane.
  PlaceSectionalViewWidget();
}

void TfrmMainForm::EndSectionalView() { sectionalView_.reset(); }
