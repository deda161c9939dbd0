/*
 * Ties a widget to an object in two ways, an address property for code that reads it and a child
 * guard that notices the object's destruction, and asks the guard first when reading back.
 */
#include "TRowBinding.h"

#include <QPointer>
#include <QVariant>

namespace vl::kit {

namespace {

const char* const kGuardName = "rowObjectGuard";

class TRowGuard : public QObject {
 public:
  TRowGuard(QObject* object, QObject* owner) : QObject(owner), target(object) { setObjectName(kGuardName); }
  QPointer<QObject> target;
};

}  // namespace

void BindRowObject(QObject* widget, QObject* object, int row) {
  if (!widget) return;
  widget->setProperty("objectPointer", QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(object)));
  widget->setProperty("rowNum", row);
  // findChild returns a single match, so an older guard left in place could answer for the new
  // object.
  delete widget->findChild<QObject*>(kGuardName, Qt::FindDirectChildrenOnly);
  new TRowGuard(object, widget);
}

QObject* BoundRowObject(const QObject* widget, const RowObjectLookup& lookup) {
  if (!widget || !lookup) return nullptr;
  if (auto* guard = dynamic_cast<TRowGuard*>(widget->findChild<QObject*>(kGuardName, Qt::FindDirectChildrenOnly))) {
    // A cleared guard ends the search without trying the address property, since a new object may
    // occupy the old address.
    QObject* target = guard->target.data();
    return target ? lookup(target) : nullptr;
  }
  const QVariant address = widget->property("objectPointer");
  if (!address.isValid()) return nullptr;
  const auto* bare = reinterpret_cast<const void*>(static_cast<quintptr>(address.toULongLong()));
  return bare ? lookup(bare) : nullptr;
}

}  // namespace vl::kit
