// The context menu of the 3D view: rebuilt at every popup for the view's kind and the current
// layout.  The view's own modes, presets, flips and layout switches are its slots; what belongs to
// the main window (view reset, wizards) goes through the view services, and an entry the main
// window cannot run yet shows disabled.
#include "TWidget3D.h"

#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TViewServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

namespace {

using Command = TViewServices::T3DMenuCommand;

const char kMenuStyle[] =
    "QMenu { background-color: black; color: white; } QMenu::item::selected {background-color: "
    "gray; color: white;} QMenu::separator { height: 1px; background: gray; margin-left: 5px; "
    "margin-right: 3px; margin-down: 3px; margin-up: 3px;} ";

constexpr int kSurfaceView = 6;
constexpr int kLayoutDefault = 14;
constexpr int kLayoutProjectManager = 26;

// Camera presets of SetOrientation (the order of the view actions).
constexpr int kPresetOcclusalDown = 0;
constexpr int kPresetOcclusalUp = 1;
constexpr int kPresetFrontal = 4;

// Most entries share their texts (and translations) with the rest of the planner.
QString Text(const char* text) { return QCoreApplication::translate("QObject", text); }

// Icons lie beside the program's folder.
QIcon ResourceIcon(const QString& relative) {
  if (relative.isEmpty()) return QIcon();
  return QIcon(QCoreApplication::applicationDirPath() + relative);
}

}  // namespace

void TWidget3D::InitContextMenu() {
  contextMenu = new QMenu(this);
  contextMenu->setObjectName(QStringLiteral("view3DContextMenu"));
  // Disabled entries say why in their tool tip.
  contextMenu->setToolTipsVisible(true);
}

QString TWidget3D::NotAvailableText() { return Text("Not available yet"); }

void TWidget3D::ShowContextMenu(const QPoint& globalPosition) {
  // A released view has no scene the entries could act on.
  if (!tPresenter3D || !contextMenu) return;
  FillContextMenu();
  contextMenu->exec(globalPosition);
}

void TWidget3D::FillContextMenu() {
  // The presets of the previous popup stop answering SetOrientation before their actions go.
  for (int i = 0; i < int(viewActions.size()); ++i) SetViewAction(i, nullptr);
  contextMenu->clear();

  TViewServices& services = ViewServices();
  const int layout = services.GetLayoutType();
  const bool implantLayout = layout == 9 || layout == 10;
  const bool editingLayout = implantLayout || layout == kLayoutProjectManager;
  const bool surfaceView = imageType == kSurfaceView;

  const TRawData* volume =
      tPresenter3D->GetRawVolume() ? tPresenter3D->GetRawVolume() : xRawDataGlobal;
  if (volume && volume->IsFirstCopySaved()) {
    QAction* original = contextMenu->addAction(Text("Load Original DICOM Data"));
    connect(original, &QAction::triggered, this, &TWidget3D::LoadOriginalDicomData);
  }
  AddServiceAction(Text("Reset View Orientation"), Command::ResetViewOrientation);
  QAction* wireframe = contextMenu->addAction(Text("Wireframe Mode"));
  wireframe->setCheckable(true);
  wireframe->setChecked(wireframeMode);
  connect(wireframe, &QAction::triggered, this, &TWidget3D::SetWireframeMode);

  if (surfaceView) {
    QAction* clipping = contextMenu->addAction(Text("Clipping Mode"));
    clipping->setCheckable(true);
    clipping->setChecked(clippingMode);
    connect(clipping, &QAction::triggered, this, &TWidget3D::SetClippingMode);
    QAction* interactive = contextMenu->addAction(Text("Interactive Clipping"));
    interactive->setCheckable(true);
    interactive->setChecked(interactiveClipping);
    connect(interactive, &QAction::triggered, this, &TWidget3D::SetClippingModeInteractive);
    contextMenu->addSeparator();
    // A single model is looked at from above and from the front; several models (a bite) lie
    // turned, so their top is the frontal preset and their front the occlusal one from below.
    if (surfaceObjects.size() == 1) {
      AddPresetAction(tr("Top"), kPresetOcclusalDown, QStringLiteral("/../Resources/30x30/51.png"));
      AddPresetAction(tr("Front"), kPresetFrontal, QStringLiteral("/../Resources/30x30/47.png"));
    } else {
      AddPresetAction(tr("Top"), kPresetFrontal, QStringLiteral("/../Resources/30x30/47.png"));
      AddPresetAction(tr("Front"), kPresetOcclusalUp, QStringLiteral("/../Resources/30x30/52.png"));
    }
  }

  if (!surfaceView && editingLayout) {
    contextMenu->addSeparator();
    AddServiceAction(Text("Sculpt DICOM Data"), Command::CutScanWizard,
                     QStringLiteral("/../Resources-VL/cut.png"));
    connect(contextMenu->addAction(Text("Select Pano Plane")), &QAction::triggered, this,
            &TWidget3D::PanoPlane);
    connect(contextMenu->addAction(Text("Modify CPR Curve")), &QAction::triggered, this,
            &TWidget3D::EditCPR);
    if (!services.IsCurrentPanoramicCurveMaxilla()) {
      connect(contextMenu->addAction(Text("Add/Modify Nerve")), &QAction::triggered, this,
              &TWidget3D::EditNerve);
    }
    if (!implantLayout) {
      connect(contextMenu->addAction(Text("Add/Modify Implants")), &QAction::triggered, this,
              &TWidget3D::EditImplants);
    }
  }
  if (editingLayout) {
    connect(contextMenu->addAction(Text("Edit Sleeves")), &QAction::triggered, this,
            &TWidget3D::EditSleeves);
    AddServiceAction(Text("Create/Modify Surgical Guide"), Command::SurgicalGuideWizard,
                     QStringLiteral("/../Resources-VL/surgical-guide.png"));
    AddServiceAction(Text("Create/Modify Tray"), Command::TrayWizard,
                     QStringLiteral("/../Resources-VL/18px/create-tray18px.png"));
  }

  if (layout == kLayoutDefault) {
    contextMenu->addSeparator();
    connect(contextMenu->addAction(Text("Flip Z")), &QAction::triggered, this, &TWidget3D::FlipZ);
    connect(contextMenu->addAction(Text("Flip X")), &QAction::triggered, this, &TWidget3D::FlipX);
    connect(contextMenu->addAction(Text("Flip Y")), &QAction::triggered, this, &TWidget3D::FlipY);
  }
  contextMenu->setStyleSheet(QString::fromLatin1(kMenuStyle));
}

QAction* TWidget3D::AddServiceAction(const QString& text, TViewServices::T3DMenuCommand command,
                                     const QString& icon) {
  QAction* action = contextMenu->addAction(ResourceIcon(icon), text);
  if (!ViewServices().Is3DMenuCommandAvailable(command)) {
    action->setEnabled(false);
    action->setToolTip(NotAvailableText());
    return action;
  }
  connect(action, &QAction::triggered, this,
          [command] { ViewServices().Run3DMenuCommand(command); });
  return action;
}

void TWidget3D::AddPresetAction(const QString& text, int preset, const QString& icon) {
  QAction* action = contextMenu->addAction(ResourceIcon(icon), text);
  SetViewAction(preset, action);
}
