#pragma once
// xParameterMethodList: how a tool-panel control reaches one parameter of a parameter object: an
// ordered TParameterMethodList (absolute method index, method name) that the active tool panel
// composes from the parameter's name.  A number has thirteen positions, a switch and an action eight; each
// control reads the positions it needs (TActiveToolWidget.h lists them).  The helpers below call
// the methods by name through Qt's dynamic invocation; a call that finds no method leaves the
// target unchanged.
//
// @warning GUI thread only.

#include "TParameterMethod.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace vl::params {

// The method name at `position`, empty when the list is shorter.
inline QByteArray MethodName(const TParameterMethodList& methods, size_t position) {
  return position < size_t(methods.size()) ? methods[int(position)].methodName.toLatin1() : QByteArray();
}

inline int MethodIndex(const TParameterMethodList& methods, size_t position) {
  return position < size_t(methods.size()) ? methods[int(position)].methodIndex : -1;
}

// The index of the receiver's own method named `name` in its meta-object, searched from the last
// method to the first, so a subclass's method of that name wins; -1 when there is none.
inline int FindOwnMethod(const QObject* receiver, const char* name) {
  const QMetaObject* meta = receiver ? receiver->metaObject() : nullptr;
  if (!meta) return -1;
  for (int i = meta->methodCount() - 1; i >= 0; --i)
    if (meta->method(i).name() == name) return i;
  return -1;
}

// Q_RETURN_ARG and Q_ARG would name the template parameter itself, so the type's name is taken
// from the meta-type system.
// Reads a value of type T through the getter at `position`; `out` is kept when the call fails.
template <class T>
void Read(QObject* object, const TParameterMethodList& methods, size_t position, T& out) {
  const QByteArray name = MethodName(methods, position);
  if (object && !name.isEmpty()) QMetaObject::invokeMethod(object, name.constData(), Qt::AutoConnection, QReturnArgument<T>(QMetaType::typeName(qMetaTypeId<T>()), out));
}

inline void Call(QObject* object, const TParameterMethodList& methods, size_t position) {
  const QByteArray name = MethodName(methods, position);
  if (object && !name.isEmpty()) QMetaObject::invokeMethod(object, name.constData(), Qt::AutoConnection);
}

template <class T>
void Write(QObject* object, const TParameterMethodList& methods, size_t position, T value) {
  const QByteArray name = MethodName(methods, position);
  if (object && !name.isEmpty()) QMetaObject::invokeMethod(object, name.constData(), Qt::AutoConnection, QArgument<T>(QMetaType::typeName(qMetaTypeId<T>()), value));
}

// Connects the parameter object's signal at `position` to the receiver's slot of the given index
// in its own meta-object, directly, so the control has read the new state before the emitting
// tool goes on.  Both ends are taken as QMetaMethods by index: no signature text is matched at
// connection time.  Refused (false) when either index is missing, the sender's method is not a
// signal without arguments or the receiver's is not a slot without arguments.
inline bool ConnectSignal(QObject* object, const TParameterMethodList& methods, size_t position, QObject* receiver,
                          int receiverIndex) {
  const int signalIndex = MethodIndex(methods, position);
  if (!object || !receiver || signalIndex < 0 || receiverIndex < 0) return false;
  const QMetaMethod signal = object->metaObject()->method(signalIndex);
  const QMetaMethod slot = receiver->metaObject()->method(receiverIndex);
  if (signal.methodType() != QMetaMethod::Signal || signal.parameterCount() != 0) return false;
  if (slot.methodType() != QMetaMethod::Slot || slot.parameterCount() != 0) return false;
  return bool(QObject::connect(object, signal, receiver, slot, Qt::DirectConnection));
}

}  // namespace vl::params
