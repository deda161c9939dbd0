#pragma once
// TParameterMethod: one entry of a parameter method list, how a tool-panel control reaches one
// method or signal of a CAD parameter object: its absolute index in the object's meta-object
// (used to connect signals) and its name without the parameter list (used to call it).
//
// A method list (TParameterMethodList) is implicitly shared: the active tool panel composes one
// per parameter from the naming patterns it finds, in the patterns' order, and each control keeps
// a shared copy.

#include <QString>
#include <QVector>

struct TParameterMethod {
  int methodIndex = -1;
  QString methodName;
};

using TParameterMethodList = QVector<TParameterMethod>;
