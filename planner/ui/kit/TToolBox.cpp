#include "TToolBox.h"

#include "GlobalSettings.h"

#include <QCloseEvent>
#include <QMainWindow>

TToolBox::TToolBox(QWidget* parent) : QDockWidget(parent) {
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  setAttribute(Qt::WA_DeleteOnClose, true);
  content = new QWidget(this);
  setWidget(content);
  // Hidden until its owner shows it: floating a dock that is not hidden shows it, and showing it
  // creates the main window's native window before the window is laid out, which drops the
  // window's full-screen state.
  hide();
  setFloating(true);
  if (auto* window = qobject_cast<QMainWindow*>(parent)) window->addDockWidget(Qt::RightDockWidgetArea, this);
  content->raise();
  content->show();
}

TToolBox::~TToolBox() = default;

void TToolBox::ShowAtStoredPosition() {
  RestoreWindowPosition(this);
  content->show();
  show();
}

void TToolBox::closeEvent(QCloseEvent* event) {
  event->accept();
  QDockWidget::closeEvent(event);
}
