// Ways in to tools that live in the views and the scene: the "Change Orientation" menu (the
// volume's mirrors and 90-degree turns, run by the 3D view), the sphere probe of the measuring
// toolbar, the inverted sculpting selection of the sculpting toolbar, and the pointer feedback of
// the 3D view over planned objects and nerves.

#include "TfrmMainForm.h"

#include "T3DToolPanels.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TSphereIndicator.h"
#include "TWidget2D.h"
#include "TWidget3D.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>

#include <vtkActor.h>
#include <vtkProp.h>

namespace {

constexpr int kSurfaceView = 6;
// The project-manager layout shows planned objects without offering them to the mouse.
constexpr int kLayoutProjectManager = 26;

// The mirrors and turns of the volume, in menu order, with the 3D view's slot that runs each.
struct OrientationEntry {
  const char* text;
  void (TWidget3D::*slot)(bool);
};
const OrientationEntry kOrientationEntries[] = {
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Flip X"), &TWidget3D::FlipX},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Flip Y"), &TWidget3D::FlipY},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Flip Z"), &TWidget3D::FlipZ},
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Rotate Axial 90 +"), &TWidget3D::RotateZ},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Rotate Axial 90 -"), &TWidget3D::RotateZC},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Rotate Coronal 90 +"), &TWidget3D::RotateX},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Rotate Coronal 90 -"), &TWidget3D::RotateXC},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Rotate Sagittal 90 +"), &TWidget3D::RotateY},
    {QT_TRANSLATE_NOOP("TfrmMainForm", "Rotate Sagittal 90 -"), &TWidget3D::RotateYC},
};

}  // namespace

void TfrmMainForm::BuildToolEntries() {
  // The volume's orientation: the 3D view runs the voxel operation and the views follow.
  orientationMenu_ = menuBar()->addMenu(tr("Change Orientation"));
  orientationMenu_->setObjectName("orientationMenu");
  for (const OrientationEntry& entry : kOrientationEntries) {
    if (!entry.text) {
      orientationMenu_->addSeparator();
      continue;
    }
    QAction* action = orientationMenu_->addAction(tr(entry.text));
    toolEntryActions_.push_back(action);
    const auto slot = entry.slot;
    connect(action, &QAction::triggered, this, [this, slot] {
      // Without a volume or a 3D view there is nothing to turn.
      if (view3D_ && view3D_->GetPresenter() && rawData_) (view3D_->*slot)(false);
    });
  }

  if (measureBar_) {
    probeAction_ = measureBar_->addAction(tr("Probe Tool"));
    probeAction_->setCheckable(true);
    toolEntryActions_.push_back(probeAction_);
    connect(probeAction_, &QAction::toggled, this, [this](bool on) { EnableProbeTool(on); });
  }
  BuildToothToolbar();
  BuildSculptingInvertAction();
}

void TfrmMainForm::BuildSculptingInvertAction() {
  // The sculpting toolbar comes with the 3D view; the entry is added once.
  if (!sculptBar_ || GetToolEntryAction(tr("Invert"))) return;
  QAction* invert = sculptBar_->addAction(tr("Invert"));
  invert->setToolTip(tr("Keep the inside or the outside of the sculpting selection"));
  toolEntryActions_.push_back(invert);
  connect(invert, &QAction::triggered, this, [this] { inverSculpting(); });
}

QAction* TfrmMainForm::GetToolEntryAction(const QString& text) const {
  for (QAction* action : toolEntryActions_)
    if (action->text() == text) return action;
  return nullptr;
}

// ---- sphere probe -------------------------------------------------------------------------------

TSphereIndicator* TfrmMainForm::GetProbe() const {
  if (!tItem3DCollection) return nullptr;
  return qobject_cast<TSphereIndicator*>(tItem3DCollection->FindItemOfType(_SPHERE_INDICATOR));
}

void TfrmMainForm::EnableProbeTool(bool on) {
  if (!tItem3DCollection) return;
  TSphereIndicator* probe = GetProbe();
  if (!probe && on) {
    probe = qobject_cast<TSphereIndicator*>(tItem3DCollection->AddObject(_SPHERE_INDICATOR, 0));
  }
  if (!probe) return;
  probe->SetEnabled(on ? 1 : 0);
  if (on) {
    // The probe starts around the axial view's slice origin and shows its statistics there.
    TWidget2D* widget = GetSliceView(AXIAL);
    if (widget && widget->HasImage()) {
      double origin[3];
      widget->GetOrigin(origin);
      probe->PlaceAt(origin, widget);
    }
  }
  RefreshVisibleWindows();
}

// ---- sculpting ----------------------------------------------------------------------------------

void TfrmMainForm::inverSculpting() {
  // A brush selection on a scan turns over; otherwise the volume's sculpting selection swaps its
  // inside and outside.  Nothing without either.
  if (GetSculptTarget()) {
    InvertObjectSculpting();
    return;
  }
  if (!tItem2DCollection) return;
  auto* polygon = qobject_cast<TPolygon*>(tItem2DCollection->FindItemOfType(_SCULPTING_POLYGON));
  if (!polygon) return;
  polygon->SetInverted(polygon->IsInverted() ? 0 : 1);
  polygon->Refresh(nullptr, 0);
  RefreshVisibleWindows();
}

// ---- pointer feedback over objects --------------------------------------------------------------

bool TfrmMainForm::IsObjectCursorFree3D() {
  // The tools set cursors of their own (placement, brushes, the contour, the pick request,
  // measurements, registration markers).
  const T3DToolPanels& panels = Get3DToolPanels();
  const int mode = tItem3DCollection->GetMode();
  const int layout = GetLayoutType();
  if (mode == TItem3DCollection::kModeImplant || mode == TItem3DCollection::kModePin ||
      mode == TItem3DCollection::kModeTooth)
    return false;
  if (IsObjectBrushCutting() || GetSculptingState() != 0 || view3D_->HasSelectionCurve())
    return false;
  if (panels.pickRequestState == 2 || GetMeasurementToolbox()) return false;
  if (layout == kLayoutMatching && (!panels.matchingCheckBox || PicksTransformationSource()))
    return false;
  return true;
}

void TfrmMainForm::ObjectCursor3D(QMouseEvent* event) {
  if (!view3D_ || !view3D_->GetPresenter() || !tItem3DCollection) return;
  if (view3D_->GetImageType() == kSurfaceView || !IsObjectCursorFree3D()) return;
  double point[3];
  vtkProp* prop = nullptr;
  vtkActor* actor =
      Pick3DAt(event->pos(), 0, point, &prop) > 0 ? vtkActor::SafeDownCast(prop) : nullptr;
  TImplant* object = actor ? tItem3DCollection->FindImplantByPart(actor, nullptr) : nullptr;
  if (object && (object->IsDeleted() || !object->GetImplantMesh())) object = nullptr;
  TNerve* nerve = actor && !object ? tItem3DCollection->FindNerveByActor(actor) : nullptr;
  // An arrow says a press takes what is under the pointer: an enabled planned object, or a nerve.
  const bool takes = GetLayoutType() != kLayoutProjectManager &&
                     ((object && object->IsEnabled()) || (nerve && nerve->IsEnabled()));
  if (takes) {
    view3D_->setCursor(Qt::ArrowCursor);
  } else if (!view3D_->IsCropBoxHandleAt(event->pos())) {
    view3D_->unsetCursor();
  }
}
