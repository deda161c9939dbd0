// The window arrangement of the layout manager and its refresh after a resize.
#include "TLayoutManager.h"

#include "TPresenterWindow.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Places the windows side by side in the row from `left` to `right` at the given top and height.
void PlaceRow(const std::vector<QWidget*>& row, int left, int right, int top, int height) {
  if (row.empty()) return;
  const int count = static_cast<int>(row.size());
  const int width = std::max(1, (right - left) / count);
  for (int i = 0; i < count; ++i) {
    row[static_cast<std::size_t>(i)]->setGeometry(left + i * width, top, i + 1 == count ? right - left - i * width : width,
                                                  height);
    row[static_cast<std::size_t>(i)]->show();
  }
}

}  // namespace

void TLayoutManager::ArrangeWindows() {
  // A plain arrangement for every layout type: the three slices above, the panorama, the other
  // panes of the view host (the cross sections while shown) and the 3D view below.
  if (!parentWidget || presenterWindows.size() < 5) return;
  const int width = parentWidget->width();
  const int height = parentWidget->height();
  const int upper = height * 3 / 5;
  std::vector<QWidget*> top{presenterWindows[0], presenterWindows[1], presenterWindows[2]};
  std::vector<QWidget*> bottom{presenterWindows[4]};
  for (QWidget* child : parentWidget->findChildren<TPresenterWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
    const bool managed = std::find(presenterWindows.begin(), presenterWindows.end(), child) != presenterWindows.end();
    if (!managed && child->isVisible()) bottom.push_back(child);
  }
  bottom.push_back(presenterWindows[3]);
  for (std::size_t i = 5; i < presenterWindows.size(); ++i) presenterWindows[i]->hide();
  PlaceRow(top, 0, width, 0, upper);
  PlaceRow(bottom, 0, width, upper, height - upper);
}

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
