// TfrmMainForm: the floating tool windows over the views (the object-group tree, the sectional
// view widget) placed beside the 3D settings and orientation widgets of the layout manager, the
// re-arrangement after the main toolbar docked, floated or moved, and two small look-ups.
#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TGroupWidget.h"
#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TLayoutManager.h"
#include "TOrientationWidget.h"
#include "TSectionalViewWidget.h"
#include "TThreeDWidget.h"
#include "TVLButton.h"
#include "ScaleToScreen.h"
#include "Ui_TfrmMainFormClass.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

int ScaledW(int v) { return ScaleToScreen(v, QStringLiteral("W")); }
int ScaledH(int v) { return ScaleToScreen(v, QStringLiteral("H")); }

}  // namespace

TGroupWidget* TfrmMainForm::GetGroupWidget() const { return groupWidget_.data(); }

void TfrmMainForm::ForgetGroupWidget(TGroupWidget* group) {
  if (groupWidget_ == group) groupWidget_ = nullptr;
}

// The groups button opens the panel and closes it again.
void TfrmMainForm::showGroupWidget() {
  if (TGroupWidget* group = groupWidget_.data()) {
    ForgetGroupWidget(group);
    group->closeWidget();
    if (TVLStyleDialog* frame = group->GetFrame()) {
      frame->reject();
    } else {
      group->deleteLater();
    }
    return;
  }
  groupWidget_ = new TGroupWidget(this);
  placeGroupWidget();
}

void TfrmMainForm::placeGroupWidget() {
  TGroupWidget* group = groupWidget_.data();
  if (!group) return;
  group->ShowShowAllButton(
      ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("CurrentGroupButtonShowAll"), 0) != 0);
  group->ShowToolBox(ScaledW(240), ScaledH(270), int(width() * 0.5 - ScaledW(120)), int(height() * 0.5 - ScaledH(135)));
  const QRect r = tLayoutManager ? tLayoutManager->GetThreeDWidgetGeometry() : QRect();
  const int content = group->NeededHeight();
  int w = 0, h = 0, x0 = 0, y0 = 0;
  group->GetFrameGeometry(w, h, x0, y0);
  int x = r.left();
  int y = r.top() - content - ScaledH(10);
  // No room above the 3D settings: left of them, reaching a little below their bottom.
  if (y <= ScaledH(110)) {
    x = r.left() - w - ScaledW(20);
    y = r.bottom() - h + ScaledH(75);
  }
  QWidget* frame = group->GetFrame() ? static_cast<QWidget*>(group->GetFrame()) : group;
  frame->hide();
  group->SetFrameGeometry(w, content, x, y);
  frame->show();
  if (tLayoutManager) tLayoutManager->PlaceGroupWidgetAtThreeDWidget();
}

void TfrmMainForm::FollowLayoutWithFloatingWidgets() {
  if (closingDown) return;
  if (TGroupWidget* old = groupWidget_.data()) {
    const QStringList expanded = old->GetExpandedGroups();
    ForgetGroupWidget(old);
    // The old panel goes quietly: its closing would re-arrange the panels being replaced.
    QWidget* frame = old->GetFrame() ? static_cast<QWidget*>(old->GetFrame()) : old;
    frame->hide();
    frame->deleteLater();
    auto* group = new TGroupWidget(this);
    groupWidget_ = group;
    group->RestoreExpandedGroups(expanded);
    placeGroupWidget();
  }
  if (GetMeasurementToolbox()) placeMeasurementWidget();
}

void TfrmMainForm::arrangeFloatWidgets() {
  if (groupWidget_) placeGroupWidget();
  if (GetMeasurementToolbox()) placeMeasurementWidget();
}

void TfrmMainForm::PlaceSectionalViewWidget() {
  TSectionalViewWidget* panel = GetSectionalViewWidget();
  if (!panel) return;
  const int wd = panel->width();
  const int ht = panel->height();
  // Everything in this window's coordinates, moved into the panel's parent at the end.
  TOrientationWidget* orientation = tLayoutManager ? tLayoutManager->orientationWidget : nullptr;
  const QRect orient =
      orientation ? QRect(orientation->mapTo(this, QPoint(0, 0)), orientation->size()) : QRect();
  TGroupWidget* group = groupWidget_.data();
  QWidget* groupFrame = group ? (group->GetFrame() ? static_cast<QWidget*>(group->GetFrame()) : group) : nullptr;
  QPoint reference(0, 0);
  if (groupFrame && groupFrame->isVisible()) {
    int w = 0, h = 0, x0 = 0, y0 = 0;
    group->GetFrameGeometry(w, h, x0, y0);
    // Above the group tree when there is room, else left of the orientation buttons,
    // bottom-aligned with them.
    reference = y0 - 15 > 220 ? QPoint(x0, y0 - 15) : QPoint(orient.left() - wd - 15, orient.bottom() + 15);
  } else if (orientation && tLayoutManager) {
    reference = tLayoutManager->GetThreeDWidgetGeometry().topLeft();
  }
  QPoint at(reference.x(), reference.y() - ht - 15);
  if (QWidget* parent = panel->parentWidget()) {
    if (parent != this && isAncestorOf(parent)) at = parent->mapFrom(this, at);
    // Kept inside the 3D window so that it can always be reached.
    at.setX(std::clamp(at.x(), 0, std::max(0, parent->width() - wd)));
    at.setY(std::clamp(at.y(), 0, std::max(0, parent->height() - ht)));
  }
  panel->move(at);
  panel->show();
}

void TfrmMainForm::onDock(Qt::DockWidgetArea /*area*/) {
  QResizeEvent event(centralWidget() ? centralWidget()->size() : size(), QSize());
  resizeEvent(&event);
}

void TfrmMainForm::offDock() { onDock(Qt::NoDockWidgetArea); }

void TfrmMainForm::toolbarMovedSlot() {
  QResizeEvent event(size(), QSize());
  resizeEvent(&event);
}

// The implant options close; switched off, the closing runs once more so that a panel the first
// pass brought back with the layout's state goes too.  Switched on, the implant tool box opens
// (or comes up); switched off, it ends.
void TfrmMainForm::ShowImplantOptions(bool on) {
  if (tLayoutManager) {
    tLayoutManager->CloseImplantOptions();
    if (!on) tLayoutManager->CloseImplantOptions();
  }
  if (on)
    OpenImplantToolBox();
  else if (implantToolBox)
    implantToolBox->Toolbar()->closeButtonSlot();
  RedrawAllViews();
}

TVLButton* TfrmMainForm::GetRenderModeButton(int index) const {
  if (!ui) return nullptr;
  switch (index) {
    case 0: return ui->xRayBtn;
    case 1: return ui->bonesBtn;
    case 2: return ui->softTissueBtn;
    case 3: return ui->teethBtn;
    default: return nullptr;
  }
}
