#pragma once
// The binding of a table row's widgets to the object the row stands for.  Objects of the planner
// are deleted by other code at any time, so a row widget keeps a guard (a QPointer in a child
// object) besides the dynamic properties "objectPointer" (the address as a 64-bit integer) and
// "rowNum" (the row) that the tables' slots and other code read.
//
// Reading the binding back never trusts an address: the guard's object, or for a widget tagged
// with the bare property only its address, goes to the caller's lookup, which answers the live
// object it holds at that address (comparing addresses only) or null.  An object destroyed since
// it was bound comes back as null without being touched.
//
// GUI thread only.

#include <QObject>

#include <functional>

namespace vl::kit {

// The owner's answer for an address: its own object there, or null.  The address must only be
// compared, never dereferenced.
using RowObjectLookup = std::function<QObject*(const void* address)>;

// Tags the widget with the object and the row and gives it a guard on the object (replacing an
// earlier one).  A null widget is ignored; a null object binds the row to nothing.
void BindRowObject(QObject* widget, QObject* object, int row);

// The object bound to the widget as the lookup confirms it; null for no widget, no binding, an
// object destroyed since, or one the lookup does not hold.
QObject* BoundRowObject(const QObject* widget, const RowObjectLookup& lookup);

}  // namespace vl::kit
