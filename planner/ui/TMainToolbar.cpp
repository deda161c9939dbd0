/*
 * Sets up the toolbar's own parts: one signal for both docking and orientation changes, a popup
 * menu, and checkable actions that belong to the toolbar without being placed on it. Other code
 * sets the state of those actions through SetCheckedSilently.
 */
#include "TMainToolbar.h"

#include <QAction>
#include <QSignalBlocker>

#include <QMenu>
#include <QSettings>

TMainToolbar::TMainToolbar(const QString& name, int startFlags, QWidget* parent)
    : QToolBar(name, parent),
      startFlags_(startFlags),
      contrastMenu_(new QMenu(this)),
      fromProjectSuffix_(tr(" (from Project)")) {
  setObjectName(name);
  // The signal carries no arguments, so a receiver has to read the new state from the toolbar.
  connect(this, &QToolBar::topLevelChanged, this, &TMainToolbar::toolbarMovedSignal);
  connect(this, &QToolBar::orientationChanged, this, &TMainToolbar::toolbarMovedSignal);
  AddLayoutToggles();
}

void TMainToolbar::AddLayoutToggles() {
  const auto toggle = [this](const QString& name, const QString& text) {
    // Not on the toolbar yet: the view commands that act on them place them.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setCheckable(true);
    return action;
  };
  show3DToggle_ = toggle(QStringLiteral("show3DToggle"), tr("3D View"));
  objectToolbarToggle_ = toggle(QStringLiteral("objectToolbarToggle"), tr("Object Toolbar"));
  clippingPlanesToggle_ = toggle(QStringLiteral("clippingPlanesToggle"), tr("Clipping Planes"));
}

void TMainToolbar::SetCheckedSilently(QAction* toggle, bool checked) {
  if (!toggle) return;
  // The blocker restores the previous blocking state when it leaves scope.
  const QSignalBlocker blocker(toggle);
  toggle->setChecked(checked);
}

void TMainToolbar::contrastButtonPressed(bool show) {
  contrastMenu_->clear();
  if (show) contrastMenu_->popup(mapToGlobal(rect().bottomLeft()));
}

// Defined here because the unique_ptr members need the complete QSettings type to delete it, and
// the header only declares it.
TMainToolbar::~TMainToolbar() = default;

void TMainToolbar::annotationFinish() {}
void TMainToolbar::distanceFinish() {}
void TMainToolbar::angleFinish() {}
void TMainToolbar::polyFinish() {}
void TMainToolbar::sculptingFinish() {}
