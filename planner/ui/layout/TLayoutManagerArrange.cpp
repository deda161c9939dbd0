// The window arrangement of the layout manager and its refresh after a resize.
#include "TLayoutManager.h"

#include "TPresenterWindow.h"

#include <QWidget>

void TLayoutManager::ArrangeWindows() {}

void TLayoutManager::OnMainWindowResized(const QRect& /*geometry*/) {
  ArrangeWindows();
  Draw();
}

void TLayoutManager::PlaceWindowOverContainer(QWidget* container, QWidget* window) {
  if (!container || !window) return;
  // The container's geometry is in its parent's coordinates; one step further up is the
  // grandparent, where the windows live.
  const QWidget* parent = container->parentWidget();
  const QRect frame = container->geometry();
  const QPoint topLeft = parent ? parent->mapToParent(frame.topLeft()) : frame.topLeft();
  const QPoint bottomRight = parent ? parent->mapToParent(frame.bottomRight()) : frame.bottomRight();
  window->setGeometry(QRect(topLeft, bottomRight));
}

void TLayoutManager::SizeViewButtons() {}
void TLayoutManager::PlaceViewerToolbarGroup() {}
