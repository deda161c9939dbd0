#pragma once
// The object name a generated form gives each widget, set where the widget is made.

#include <QObject>
#include <QString>

namespace reportforms {

template <class T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

}  // namespace reportforms
