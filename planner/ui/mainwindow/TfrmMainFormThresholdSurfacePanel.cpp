// TfrmMainForm: showing the threshold surface panel (pnlGenerateSurface).  No layout arranges
// it; it floats over the views from the Volume menu's "Threshold Surface" until the entry is
// unchecked or the layout changes (the switch hides it with the other floating panels).  While
// it shows, the slice views tint the voxels from its threshold up to the volume's top, the same
// tint its controls give on every change; hiding it, by whatever road, ends the tint.
#include "TfrmMainForm.h"

#include "Ui_TfrmMainFormClass.h"

#include "TGenerateSurfaceToolBox.h"

#include <QEvent>
#include <QLayout>
#include <QSpinBox>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Ends the slice tint when the panel is hidden: by the menu, by the layout switch or by closing
// the window.
class HideWatcher : public QObject {
 public:
  HideWatcher(TfrmMainForm* window, QWidget* panel) : QObject(panel), window_(window) {
    setObjectName(QLatin1String(kName));
    panel->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == parent()) window_->ClearThresholdHighlight();
    return QObject::eventFilter(watched, event);
  }

  // Found by name: the class has no meta object of its own to be found by.
  static constexpr const char* kName = "thresholdPanelHideWatcher";

 private:
  TfrmMainForm* window_;
};

// Margin between the panel and the edges it is placed against, pixels.
constexpr int kMargin = 10;

// Where the panel goes in `host`: the top left of the views, past the toolbar strips and the
// wizard column that lie over them (panels of the host, and the window's own bars above it).
QPoint FreeTopLeft(QWidget* window, QWidget* host, QWidget* panel, const QSize& size,
                   std::initializer_list<QWidget*> hostPanels) {
  std::vector<QRect> covering;
  for (QWidget* w : hostPanels)
    if (w && w != panel && w->parentWidget() == host && w->isVisible()) covering.push_back(w->geometry());
  for (QObject* child : window->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || !w->isVisible() || w->isAncestorOf(host)) continue;
    const QRect inHost(host->mapFrom(window, w->geometry().topLeft()), w->size());
    if (inHost.intersects(host->rect())) covering.push_back(inHost);
  }
  QRect place(QPoint(kMargin, kMargin), size);
  for (size_t round = 0; round < 2 * covering.size() + 1; ++round) {
    auto hit = std::find_if(covering.begin(), covering.end(),
                            [&place](const QRect& r) { return r.intersects(place.adjusted(-1, -1, 1, 1)); });
    if (hit == covering.end()) break;
    const int down = hit->bottom() + kMargin - place.top();
    const int right = hit->right() + kMargin - place.left();
    if (place.bottom() + down <= host->height() && (down <= right || place.right() + right > host->width()))
      place.translate(0, down);
    else
      place.translate(right, 0);
  }
  return place.topLeft();
}

}  // namespace

void TfrmMainForm::ShowThresholdSurfacePanel(bool show) {
  if (!HasGeneratedForm() || !ui->pnlGenerateSurface) return;
  QWidget* panel = ui->pnlGenerateSurface;
  if (!show) {
    panel->hide();
    return;
  }
  if (!rawData_) return;
  if (!generateSurfaceToolBox_) PrepareSurfacePages();
  if (!panel->findChild<QObject*>(QLatin1String(HideWatcher::kName), Qt::FindDirectChildrenOnly))
    new HideWatcher(this, panel);

  // Out of the form's column: it floats over the views, below the toolbar strip at the left.
  QWidget* host = panel->parentWidget();
  if (host && host->layout()) host->layout()->removeWidget(panel);
  const QSize hint = panel->sizeHint().expandedTo(panel->minimumSizeHint());
  const int width = host ? std::min(hint.width(), std::max(host->width() - 2 * kMargin, 1)) : hint.width();
  const QSize size(width, hint.height());
  const QPoint at = host ? FreeTopLeft(this, host, panel, size,
                                       {ui->pnlVLToolbar, ui->pnlVLWizardToolbar, ui->pnlSettings})
                         : QPoint(kMargin, kMargin);
  panel->setGeometry(QRect(at, size));
  panel->show();
  panel->raise();
  // The tint of the panel's current threshold, as a change of its spin box gives it.
  if (generateSurfaceToolBox_ && ui->edtThreshold) generateSurfaceToolBox_->ThresholdChange(ui->edtThreshold->value());
}

bool TfrmMainForm::IsThresholdSurfacePanelShown() const {
  return HasGeneratedForm() && ui->pnlGenerateSurface && ui->pnlGenerateSurface->isVisible();
}
