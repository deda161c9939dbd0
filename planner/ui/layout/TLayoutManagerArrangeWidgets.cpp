// The widgets the window arrangement places but other parts of the main window make, found where
// those parts put them: by their class, by the object name of the form built into them, or by the
// names the viewer toolbar gives its button group.
#include "TArrangePass.h"

#include "TLayoutType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <QApplication>
#include <QVariant>

#include <algorithm>
#include <QFrame>
#include <QWidget>

namespace vl::layout {

namespace {

// The direct child of `root` whose class is `className`.
QWidget* ChildOfClass(QWidget* root, const char* className) {
  if (!root) return nullptr;
  for (QWidget* child : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (qstrcmp(child->metaObject()->className(), className) == 0) return child;
  return nullptr;
}

// The host of a sub-form: the parent of the form's first widget, found by its object name.
QWidget* HostOfForm(QWidget* root, const char* formWidget) {
  if (!root) return nullptr;
  QWidget* inner = root->findChild<QWidget*>(QString::fromLatin1(formWidget));
  return inner ? inner->parentWidget() : nullptr;
}

QWidget* Named(QWidget* root, const char* name) {
  return root ? root->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

std::vector<QWidget*> TArrangedWidgets::ViewTitlePanels(QWidget* central) {
  std::vector<QWidget*> panels;
  if (!central) return panels;
  // Raising a panel reorders its parent's children, so the creation order is remembered on each
  // panel the first time a pass sees it (before any pass has raised one).
  static const char* const kOrder = "vlViewTitleOrder";
  int next = 0;
  for (QWidget* child : central->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->findChild<QWidget*>(QStringLiteral("labelBorderPnl"), Qt::FindDirectChildrenOnly)) {
      panels.push_back(child);
      if (child->property(kOrder).isValid()) next = std::max(next, child->property(kOrder).toInt() + 1);
    }
  for (QWidget* panel : panels)
    if (!panel->property(kOrder).isValid()) panel->setProperty(kOrder, next++);
  std::stable_sort(panels.begin(), panels.end(), [](const QWidget* a, const QWidget* b) {
    return a->property(kOrder).toInt() < b->property(kOrder).toInt();
  });
  return panels;
}

QWidget* TArrangedWidgets::ViewTitleFrame(QWidget* panel) {
  return panel ? panel->findChild<QWidget*>(QStringLiteral("labelBorderPnl"), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* TArrangedWidgets::UndercutPanel(QWidget* mainWindow) { return HostOfForm(mainWindow, "modelUndercutPnl"); }
QWidget* TArrangedWidgets::GuidePanel(QWidget* mainWindow) { return HostOfForm(mainWindow, "modelBitesplintPnl"); }
QWidget* TArrangedWidgets::MatchingPanel(QWidget* mainWindow) {
  // The form's column sits in a scroll area of the host; the host is what the layout places.
  if (QWidget* host = Named(mainWindow, "matchingWizardFrm")) return host;
  return HostOfForm(mainWindow, "matchingPnl");
}

const char* TArrangedWidgets::CADWizardClass(int layoutType) {
  static const char* const classes[] = {
      "TProjectSetupWizard",     "TEditObjectWizard",        "TReconstructionSetupWizard",
      "TCrownBridgeWizard",      "TILProvisionalWizard",     "TCustomAbutmentWizard",
      "TWaxupBridgeWizard",      "TScanAbutmentWizard",      "TCrownBridgeWaxupWizard",
      "TScanAbutmentWaxupWizard", "TCrownBridgeMockupWizard", "TEggShellWizard",
      "TDentureWizard",          "TDigitalWaxupWizard",      "TBarCustomAbutmentWizard",
      "TBarScanAbutmentWizard",  "TEggShellWaxupWizard",     "TInlayOnlayWizard",
      "TBoneSegmentationWizard", "TToothSegmentationWizard",
  };
  if (!IsCADWizardLayout(layoutType)) return nullptr;
  return classes[layoutType - _CAD_PROJECT_SETUP];
}

QWidget* TArrangedWidgets::CADWizard(QWidget* central, int layoutType) {
  const char* className = CADWizardClass(layoutType);
  return className ? ChildOfClass(central, className) : nullptr;
}

QWidget* TArrangedWidgets::ToolbarGroupContainer(QWidget* mainWindow) {
  return Named(mainWindow, kToolbarGroupContainerName);
}
QWidget* TArrangedWidgets::ToolbarGroupFirst(QWidget* mainWindow) { return Named(mainWindow, kToolbarGroupFirstName); }
QWidget* TArrangedWidgets::ToolbarGroupSecond(QWidget* mainWindow) {
  return Named(mainWindow, kToolbarGroupSecondName);
}

QWidget* TArrangedWidgets::ViewerToolbar(QWidget* mainWindow) {
  if (!mainWindow) return nullptr;
  for (QWidget* child : mainWindow->findChildren<QWidget*>())
    if (child->inherits("TVLViewerToolbar")) return child;
  return nullptr;
}

QWidget* TArrangedWidgets::SculptingWidget(QWidget* mainWindow) {
  // The main window keeps its sculpting widget without a Qt parent until a layout adopts it.
  if (mainWindow)
    for (QWidget* child : mainWindow->findChildren<QWidget*>())
      if (child->inherits("TSculptingWidget")) return child;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->inherits("TSculptingWidget")) return top;
    // A tool box sits in its own floating frame until a layout adopts it.
    for (QWidget* child : top->findChildren<QWidget*>())
      if (child->inherits("TSculptingWidget")) return child;
  }
  return nullptr;
}

QWidget* TArrangedWidgets::SurfaceDivider(QWidget* central) {
  if (!central) return nullptr;
  if (QWidget* divider = central->findChild<QWidget*>(QString::fromLatin1(kSurfaceDividerName),
                                                      Qt::FindDirectChildrenOnly))
    return divider;
  auto* divider = new QWidget(central);
  divider->setObjectName(QString::fromLatin1(kSurfaceDividerName));
  divider->hide();
  return divider;
}

namespace {

TPresenter3D* Presenter3DOf(TPresenterWindow* window) {
  auto* window3D = qobject_cast<TPresenterWindow3D*>(window);
  return window3D ? window3D->GetPresenter3D() : nullptr;
}

}  // namespace

void CentreView3D(TPresenterWindow* window, const TViewCentre& centre) {
  TPresenter3D* presenter = Presenter3DOf(window);
  if (!presenter) return;
  presenter->SetViewCenterRect(centre.x, centre.y, static_cast<int>(centre.rect.x()),
                               static_cast<int>(centre.rect.y()), static_cast<int>(centre.rect.width()),
                               static_cast<int>(centre.rect.height()));
}

void CentreView3DInOwnWindow(TPresenterWindow* window) {
  TPresenter3D* presenter = Presenter3DOf(window);
  if (!presenter) return;
  // The window centre itself (not a rectangle measured against a render size that may still be
  // the previous layout's until the view is laid out).
  presenter->SetViewCenterRect(0.0, 0.0, 0, 0, 0, 0);
  auto* window3D = static_cast<TPresenterWindow3D*>(window);
  const QWidget* view = window3D->GetView3D();
  const int height = view ? view->height() : window->height();
  presenter->PlaceCubeIndicator(0, 0, 0, height);
}

}  // namespace vl::layout
