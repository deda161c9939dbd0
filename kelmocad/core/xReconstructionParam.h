#pragma once
// How a tool's property bag carries an object address ("Reconstruction", "MeshLabel", ...): as a
// signed 64-bit integer, which survives QVariant copies without a registered pointer type.  The
// reader gets back exactly the pointer the writer stored; the caller names the type it stored.
//
// @warning The address is not owned; the bag must not outlive the object.

#include "xObject.h"

#include <QVariant>

#include <cstdint>

namespace vl::cad {

inline QVariant AddressParam(const void* object) {
  return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(reinterpret_cast<std::intptr_t>(object)));
}

// Null when the bag is null, lacks the name, or holds something that is not an address.
template <class T>
T* AddressFromParam(const xObject* params, const char* name) {
  if (!params || !params->HasProperty(name)) return nullptr;
  const QVariant stored = params->GetProperty(name);
  // Only an integer carries an address: a flag or a number in text converts, but names nothing.
  const int type = stored.userType();
  if (type != QMetaType::LongLong && type != QMetaType::ULongLong && type != QMetaType::Int && type != QMetaType::UInt &&
      type != QMetaType::Long && type != QMetaType::ULong)
    return nullptr;
  bool ok = false;
  const qlonglong value = stored.toLongLong(&ok);
  if (!ok || value == 0) return nullptr;
  return reinterpret_cast<T*>(static_cast<std::intptr_t>(value));
}

// The object under the name whether the bag holds it as a QObject pointer (the pages' tool
// buttons) or as an address; null when it holds neither or another type.
template <class T>
T* ObjectFromParam(const xObject* params, const char* name) {
  if (!params || !params->HasProperty(name)) return nullptr;
  if (T* object = qobject_cast<T*>(params->GetProperty(name).value<QObject*>())) return object;
  return AddressFromParam<T>(params, name);
}

}  // namespace vl::cad
