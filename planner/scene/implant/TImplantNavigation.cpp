// TImplant: the navigation buttons' clicks and slider, the cross sections that follow the implant,
// the 3D view's render after a change, and the implant preview panel.  GUI thread only.

#include "TImplant.h"

#include "BusyCursor.h"
#include "ErrorReporting.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TImplantLibraryAccess.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TMeasurementPanel.h"
#include "TNaviButtons.h"
#include "TNaviButtonsControl.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow2D.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "TWidget3D.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>

namespace {

// Layouts without the implant preview: the guide layout and the wizard and tool layouts.
bool LayoutShowsPreview(int layout) { return layout != 8 && (layout < 13 || layout > 22); }

// The step of an arrow click with CTRL held, millimetres.
constexpr double kCoarseStepMm = 0.1;
// A parametric implant's length step, millimetres.
constexpr double kLengthStepMm = 0.5;
// The scale step of a surface object.
constexpr double kScaleUp = 1.05;
constexpr double kScaleDown = 0.95;

// The diameter of a size name: its text before the first " x ".
QString DiameterToken(const QString& sizeName) { return sizeName.section(QStringLiteral(" x "), 0, 0); }

void Negate(double v[3]) {
  for (int i = 0; i < 3; ++i) v[i] = -v[i];
}

}  // namespace

void TImplant::OpenNaviUndoStep(const QString& text) {
  TPlannerServices& services = PlannerServices();
  // A step left open by an earlier click is closed first, so steps never nest.
  if (naviStepOpen) services.EndUndoOperation(undoIndex, 0);
  undoIndex = services.StartUndoOperation(this, text, 0);
  naviStepOpen = true;
}

void TImplant::CloseNaviUndoStep() {
  if (!naviStepOpen) return;
  naviStepOpen = false;
  PlannerServices().EndUndoOperation(undoIndex, 0);
}

void TImplant::naviButtonPressed(int code) {
  TNaviButtonsControl* control = naviButtons.get();
  if (!control) {
    CloseNaviUndoStep();
    return;
  }
  BusyCursor busy;
  TPlannerServices& services = PlannerServices();
  TItem3DCollection* collection = services.GetItem3DCollection();
  TWidget2D* view = control->GetView();
  const bool arrow = code >= TNaviButtons::kDown;
  if (arrow) {
    if (body && view) {
      double x[3], y[3];
      view->GetXAxis(x);
      view->GetYAxis(y);
      // The panorama runs the other way round.
      if (view->GetImageType() == CPR) {
        Negate(x);
        Negate(y);
      }
      const bool ctrl = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
      const double step = ctrl ? kCoarseStepMm : control->GetStep();
      // MoveAlongAxis moves against the direction it is given.
      switch (code) {
        case TNaviButtons::kDown: MoveAlongAxis(y, -step, 1); break;
        case TNaviButtons::kUp: MoveAlongAxis(y, step, 1); break;
        case TNaviButtons::kLeft: MoveAlongAxis(x, step, 1); break;
        case TNaviButtons::kRight: MoveAlongAxis(x, -step, 1); break;
        default: break;
      }
      services.Draw(nullptr);
    }
    SetDrillLength(0, 0);
    if (collection) collection->CheckCollisions(this, 0);
  } else {
    const int stepped = StepSize(code);
    if (stepped < 0) {
      // A neighbour of another diameter is no size step: nothing changed, and the step the
      // click opened is closed all the same.
      CloseNaviUndoStep();
      return;
    }
    if (stepped > 0) {
      services.Draw(nullptr);
      services.UpdateObjectRow(this);
    }
    if (LayoutShowsPreview(services.GetLayoutType())) ShowImplantPreview(this, 0);
  }
  CloseNaviUndoStep();
  RefreshImplantMeasurement();
}

void TImplant::RefreshImplantMeasurement() {
  constexpr int kImplantDistanceMode = 2;
  TPlannerServices& services = PlannerServices();
  TMeasurementPanel* ruler = services.GetMeasurementPanel();
  TWidget3D* view = services.GetMain3DView();
  if (ruler && view && ruler->getActiveMode() == kImplantDistanceMode) view->ShowImplantDistances(this);
}

int TImplant::StepSize(int code) {
  const bool bigger = code == TNaviButtons::kBigger;
  if (type == _TOOTH) {
    double scale[3];
    GetScale(scale);
    for (double& s : scale) s *= bigger ? kScaleUp : kScaleDown;
    SetScale(scale);
    DropSliceCaches();
    return 1;
  }
  if (originalName.isEmpty()) {
    if (!body) return 0;
    SetImplantLength(GetImplantLength() + (bigger ? kLengthStepMm : -kLengthStepMm));
    return 1;
  }
  const QStringList& list = sameManufacturer;
  int index = -1;
  for (int i = 0; i < list.size(); ++i) {
    if (list.at(i).section('|', 0, 0) == originalName) {
      index = i;
      break;
    }
  }
  int target = -1;
  bool compare = true;
  if (bigger) {
    if (index >= 0 && index < list.size() - 1) target = index + 1;
  } else if (index > 0) {
    target = index - 1;
  } else if (index < 0 && !list.isEmpty()) {
    // A size the list does not know steps down to the list's last entry, whatever its diameter.
    target = list.size() - 1;
    compare = false;
  }
  if (target < 0) return 0;
  const QString entry = list.at(target);
  const QString sizeName = entry.section('|', 0, 0);
  if (sizeName.isEmpty()) {
    GlobalLog("Implant size step: an entry without size name is skipped: " + entry);
    return 0;
  }
  if (compare && DiameterToken(sizeName) != DiameterToken(originalName)) return -1;
  const QString previousName = originalName;
  SetImplantOriginalName(sizeName);
  const QString catalogueFile = entry.section('|', 1, 1);
  QString path;
  double diameterMm = 0, lengthMm = 0;
  if (TImplantLibraryAccess::ResolveSiblingFile(catalogueFile, path, GetSTLFileName())) {
    // A file that does not load keeps the old mesh, so the old size name stays with it.
    if (!SetSTLFileName(path)) SetImplantOriginalName(previousName);
  } else if (!catalogueFile.isEmpty()) {
    GlobalLog("Implant size step: no local file for " + catalogueFile);
  } else if (body && body->IsGeneric() && stlFileName.isEmpty() && ParseSizeName(sizeName, diameterMm, lengthMm) &&
             lengthMm > 0) {
    // The parametric catalogue's sizes have no files: the parametric implant takes the length.
    SetImplantLength(lengthMm);
  }
  SetDrillLength(0, 0);
  if (TItem3DCollection* collection = PlannerServices().GetItem3DCollection()) collection->CheckCollisions(this, 0);
  return 1;
}

void TImplant::naviRotationMoved(int degrees) {
  if (!body) return;
  TPlannerServices& services = PlannerServices();
  const int step = services.StartUndoOperation(this, tr("Rotate Object"), 0);
  RotateAboutAxis(degrees, 0);
  services.EndUndoOperation(step, 0);
  services.Draw(nullptr);
  services.UpdateObjectRow(this);
  RefreshImplantMeasurement();
}

void TImplant::CenterCrossSectionsOnObject(TObject3D* object, TWidget2D* view) {
  TPlannerServices& services = PlannerServices();
  TControl3DCollection* controls = services.GetViewControls();
  TCoordinateSystem* system = controls ? controls->GetCoordinateSystem(view) : nullptr;
  if (!system) {
    CatchException("Error, control == NULL");
    return;
  }
  system->SetCenter(object, view);
  system->KeepCenterVisible(view);
  system->RecenterViews();
  if (auto* coronal = qobject_cast<TPresenterWindow2D*>(services.GetPresenterWindow(CORONAL, 1)))
    coronal->resetImplantLayoutSlider(0);
}

void TImplant::RenderAfterInteraction() {
  TPlannerServices& services = PlannerServices();
  TRenderWindow* window = services.GetRenderWindow();
  if (!window || !renderer || window->GetRenderer() != renderer) return;
  if (interactionMode != kStateMove && interactionMode != kStateRotate) {
    window->RenderInteractive();
    services.Start3DViewHighQualityTimer();
  } else if (services.GetLayoutType() != 19) {
    window->RenderInteractive();
  }
}

void TImplant::HighResTimeOut() {
  // The base stops the timer, leaves low resolution and renders the views at full quality.
  TItem3D::HighResTimeOut();
  CenterCrossSectionsOnObject(this, nullptr);
  RedrawViews();
}

void TImplant::ShowImplantPreview(TImplant* implant, int keepSelection) {
  if (!implant) return;
  QSize size(220, 300);
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (!screens.isEmpty()) {
    const QRect area = screens.first()->geometry();
    size = QSize(static_cast<int>(std::lround(area.width() * 0.11458333333333333)),
                 static_cast<int>(std::lround(area.height() * 0.2777777777777778)));
  }
  // The implant rendered alone on black (the cached picture once it has one).
  QImage picture;
  const int dims[2] = {size.width(), size.height()};
  implant->GetImplantScreenshot(picture, 1, dims);
  if (picture.isNull()) {
    picture = QImage(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
  } else if (picture.size() != size) {
    picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QString text;
  if (implant->type == _IMPLANT) {
    if (!implant->manufacturerName.isEmpty()) {
      text = implant->manufacturerName + "\n" + implant->modelName + "\n" + implant->originalName;
    } else {
      text = QString("%1").arg(implant->GetImplantDiameter(), 3, 'f', 2) + "x" +
             QString("%1").arg(implant->GetImplantLength(), 3, 'f', 2) + "\n";
    }
  }
  PlannerServices().ShowImplantPreviewPanel(picture, text, implant->GetName(), implant->sameManufacturer, implant,
                                            implant->originalName, keepSelection);
}
