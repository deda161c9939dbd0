#include "TMainToolbar.h"

#include <QMenu>
#include <QSettings>

TMainToolbar::TMainToolbar(const QString& name, int startFlags, QWidget* parent)
    : QToolBar(name, parent),
      startFlags_(startFlags),
      contrastMenu_(new QMenu(this)),
      fromProjectSuffix_(tr(" (from Project)")) {
  setObjectName(name);
  connect(this, &QToolBar::topLevelChanged, this, &TMainToolbar::toolbarMovedSignal);
  connect(this, &QToolBar::orientationChanged, this, &TMainToolbar::toolbarMovedSignal);
}

void TMainToolbar::contrastButtonPressed(bool show) {
  contrastMenu_->clear();
  if (show) contrastMenu_->popup(mapToGlobal(rect().bottomLeft()));
}

TMainToolbar::~TMainToolbar() = default;

void TMainToolbar::annotationFinish() {}
void TMainToolbar::distanceFinish() {}
void TMainToolbar::angleFinish() {}
void TMainToolbar::polyFinish() {}
void TMainToolbar::sculptingFinish() {}
