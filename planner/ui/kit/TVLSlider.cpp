#include "TVLSlider.h"

#include <QMouseEvent>
#include <QSlider>
#include <QTreeWidgetItem>
#include <QVariant>
#include <QWheelEvent>

#include <cmath>

TVLSlider::TVLSlider(QWidget* parent, Qt::WindowFlags flags) : TVLSettingsSlider(parent, flags) {}

TVLSlider::~TVLSlider() = default;

QTreeWidgetItem* TVLSlider::Item() const {
  const QVariant item = property("item_pointer");
  if (item.userType() == QMetaType::VoidStar) return static_cast<QTreeWidgetItem*>(item.value<void*>());
  // Also taken as a plain address number.
  return reinterpret_cast<QTreeWidgetItem*>(static_cast<quintptr>(item.toULongLong()));
}

void TVLSlider::SetItem(QTreeWidgetItem* item) {
  setProperty("item_pointer", QVariant::fromValue(static_cast<void*>(item)));
}

void TVLSlider::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = Item();
  if (event->buttons() & Qt::MiddleButton) {
    if (item) {
      item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      emit itemClicked(item);
    }
    return;
  }
  if (item) emit mousePressed(item, event);
  if (!(event->buttons() & Qt::RightButton)) PressOnRow(event);
}

void TVLSlider::wheelEvent(QWheelEvent* event) {
  event->accept();
  const QPoint delta = event->angleDelta();
  const int turn = delta.y() != 0 ? delta.y() : delta.x();
  if (turn == 0) return;
  const int direction = turn < 0 ? -1 : 1;
  const double step = double(pageStep()) * direction * ((event->modifiers() & Qt::ControlModifier) ? 3 : 1);
  setValue(std::trunc(value() + step));
}
