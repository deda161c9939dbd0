// Placing implants, fixation pins and library teeth by a click in the 3D view, with the preview
// marker that follows the pointer over the scene, and the registration markers of the scan
// matching (layout 19).

#include "TfrmMainForm.h"

#include "Ui_matchingWizardFrm.h"

#include "T3DToolPanels.h"
#include "TImplant.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "xMarker.h"

#include <QMouseEvent>
#include <QTimer>

#include <vtkActor.h>

#include <array>
#include <cstdlib>

namespace {

constexpr int kSurfaceView = 6;
constexpr double kImplantMarkerSize = 3.0;
constexpr double kToothMarkerSize = 1.0;

// The registration markers' colours, marker n taking entry n.
const std::array<QColor, 16> kRegistrationColours{{
    QColor(Qt::blue), QColor(Qt::green), QColor(Qt::yellow), QColor(Qt::cyan),
    QColor(Qt::magenta), QColor(Qt::red), QColor(Qt::white), QColor(Qt::darkBlue),
    QColor(Qt::darkGreen), QColor(Qt::darkYellow), QColor(Qt::darkCyan), QColor(Qt::darkMagenta),
    QColor(Qt::darkRed), QColor(Qt::lightGray), QColor(Qt::gray), QColor(Qt::darkGray)}};

// The name the next placement takes: the pending name at the collection's index, else none.
QString NextPlacementName(const TItem3DCollection& items) {
  const QStringList names = items.GetPendingNames();
  const int index = items.GetPendingIndex();
  return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// The placement's dialogs (the implant library, the guide-tool warnings) run nested event loops;
// a frame asked for while they close can be lost, and the view would go on showing the hover
// marker without the new object until the next mouse action.  One more still frame, which input
// cannot cut short, is rendered once the outer event loop is back.
void RenderOnceBack(TWidget3D* view) {
  QTimer::singleShot(0, view, [view]() {
    if (TPresenter3D* presenter = view->GetPresenter()) presenter->RenderHighQuality(true);
  });
}

}  // namespace

bool TfrmMainForm::PlacementHover(QMouseEvent* event) {
  if (!tItem3DCollection || view3D_->GetImageType() == kSurfaceView) return false;
  const int kind = tItem3DCollection->GetMode();
  if (kind != TItem3DCollection::kModeImplant && kind != TItem3DCollection::kModePin &&
      kind != TItem3DCollection::kModeTooth) {
    placementText3D_ = QString();
    return false;
  }
  TPresenter3D* presenter = view3D_->GetPresenter();
  presenter->ShowMarker(nullptr, QString(), QColor(), 0.0);
  placementText3D_ = QString();
  double point[3];
  vtkProp* prop = nullptr;
  if (Pick3DAt(event->pos(), 0, point, &prop) > 0) {
    view3D_->setCursor(Qt::ArrowCursor);
    const QString name = NextPlacementName(*tItem3DCollection);
    QString text;
    QColor colour(Qt::yellow);
    double size = kImplantMarkerSize;
    if (kind == TItem3DCollection::kModeImplant) {
      text = tr("Click to Add Implant") + ": " + name;
    } else if (kind == TItem3DCollection::kModePin) {
      text = tr("Click to Add Pin");
    } else {
      text = name;
      colour = Qt::green;
      size = kToothMarkerSize;
    }
    presenter->ShowMarker(point, text, colour, size);
    for (int i = 0; i < 3; ++i) placementPoint3D_[i] = point[i];
    placementText3D_ = text.isNull() ? QString("") : text;
  }
  presenter->RenderInteractive();
  return true;
}

bool TfrmMainForm::PlacementRelease(QMouseEvent* event) {
  if (!tItem3DCollection || event->button() != Qt::LeftButton) return false;
  TPresenter3D* presenter = view3D_->GetPresenter();
  const int kind = tItem3DCollection->GetMode();
  const bool shown = IsPlacementPreviewShown();
  const int layout = GetLayoutType();
  const bool implantLayout = layout == kLayoutImplants || layout == kLayoutImplantsColoured;
  const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
  auto hide = [&]() {
    presenter->ShowMarker(nullptr, QString(), QColor(), 0.0);
    placementText3D_ = QString();
  };

  if (kind == TItem3DCollection::kModeTooth && shown) {
    const QString name = NextPlacementName(*tItem3DCollection);
    const double point[3] = {placementPoint3D_[0], placementPoint3D_[1], placementPoint3D_[2]};
    hide();
    if (TImplant* tooth = tItem3DCollection->AddToothAtPoint(point, name, false, false)) {
      tooth->SetEnabled(1);
      tItem3DCollection->SelectItem(tooth, 0);
    }
    RedrawAllViews();
    OnChangeItemCount(0);
    const int index = tItem3DCollection->GetPendingIndex();
    if (index < tItem3DCollection->GetPendingNames().size() - 1) {
      tItem3DCollection->SetPendingIndex(index + 1);
    } else {
      tItem3DCollection->SetPendingNames(QStringList());
      tItem3DCollection->SetPendingIndex(0);
    }
    return true;
  }
  const bool placeByKeys = implantLayout && (event->modifiers() & both) == both;
  if ((kind == TItem3DCollection::kModeImplant && shown) || placeByKeys) {
    double point[3] = {placementPoint3D_[0], placementPoint3D_[1], placementPoint3D_[2]};
    if (placeByKeys) {
      vtkProp* prop = nullptr;
      if (Pick3DAt(event->pos(), 0, point, &prop) <= 0) return false;
    }
    hide();
    tItem3DCollection->AddImplantAtPoint(point, nullptr);
    RedrawAllViews();
    RenderOnceBack(view3D_);
    // The hint goes once the placement is done; a cancelled choice keeps the mode and the hint.
    ShowPlacementHint();
    return true;
  }
  if (kind == TItem3DCollection::kModePin && shown) {
    const double point[3] = {placementPoint3D_[0], placementPoint3D_[1], placementPoint3D_[2]};
    hide();
    tItem3DCollection->AddPinAtPoint(point);
    RedrawAllViews();
    RenderOnceBack(view3D_);
    return true;
  }
  if (implantLayout || layout == kLayoutMatching) PositionSectionsByClick(event);
  return false;
}

void TfrmMainForm::PositionSectionsByClick(QMouseEvent* event) {
  TPresenter3D* presenter = view3D_->GetPresenter();
  const QPoint press = view3D_->GetLastPress().position;
  // A click on a grabbed object centres the sections on that object instead.
  if (GrabbedObject3D()) return;
  if (!presenter->IsParallelProjection() || std::abs(event->pos().x() - press.x()) > 1 ||
      std::abs(event->pos().y() - press.y()) > 1) {
    return;
  }
  // An enabled thin slab keeps the sections where it put them.
  for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
    TObject3D* item = tItem3DCollection->GetItem(i);
    if (item && item->GetType() == _THIN_SLAB && !item->IsDeleted() && item->IsEnabled()) return;
  }
  double point[3];
  vtkProp* prop = nullptr;
  if (Pick3DAt(event->pos(), 0, point, &prop) <= 0) return;
  presenter->RequestRender(1);
  if (prop) {
    TImplant* object = tItem3DCollection->FindImplantByPart(vtkActor::SafeDownCast(prop), nullptr);
    if (!object || object->GetSubType() != _MESH_OBJECT) return;
  }
  TCoordinateSystem* system =
      tControl3DCollection ? tControl3DCollection->GetCoordinateSystem(view3D_) : nullptr;
  if (!system) return;
  system->SetPosition(point, nullptr);
  system->RefreshReceivers();
  RedrawAllViews();
}

bool TfrmMainForm::RegistrationMarkerPress(const TWidget3DPress& press) {
  if (Get3DToolPanels().matchingCheckBox || !press.picked) return false;
  const double point[3] = {press.point[0], press.point[1], press.point[2]};
  return AddRegistrationMarker(view3D_, point, 0.0);
}

bool TfrmMainForm::AddRegistrationMarker(TWidget3D* view, const double point[3], double radius) {
  if (!view || !view->GetPresenter()) return false;
  // Points are picked only while the page lets fit points run (not for an object kept in place).
  if (matchingForm && matchingForm->btnRegisterPoints && !matchingForm->btnRegisterPoints->isEnabled()) return false;
  const int count = view->MarkerCount();
  if (count >= TWidget3D::kMaxMarkers) return false;
  if (!view->AddMarker(point, QString::number(count + 1))) return false;
  TViewMarker* marker = view->GetMarker(count);
  if (marker) {
    marker->SetColor(kRegistrationColours[size_t(count)]);
    if (radius > 0.0) marker->SetRadius(radius);
  }
  if (xMarker* planning = RegistrationMarkerOf(marker)) {
    const int step = StartToolUndo3D(planning, "Add Marker", 1);
    EndUndoOperation(step, 0);
  }
  view->GetPresenter()->RenderProgressive();
  return true;
}
