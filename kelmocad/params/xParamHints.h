#pragma once
// Texts a tool hands to the tool panel beside a parameter object without touching the object's
// generated method table: a tooltip per action (which modifier changes what a drag does, say)
// and one hint line per object (why the current choice does nothing in the current view).  They
// are dynamic properties of the object; the panel reads them when it builds the object's
// controls, so a tool that changes a hint reports a tool state change to have it shown.
//
// @warning GUI thread only.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

namespace vl::cad {

inline QByteArray ActionToolTipKey(const QString& action) { return "vlToolTip" + action.toLatin1(); }

inline void SetActionToolTip(QObject* params, const QString& action, const QString& text) {
  if (params) params->setProperty(ActionToolTipKey(action).constData(), text);
}

// Empty when the tool gave none.
inline QString ActionToolTip(const QObject* params, const QString& action) {
  return params ? params->property(ActionToolTipKey(action).constData()).toString() : QString();
}

// Sets the hint; true when it changed.
inline bool SetParamsHint(QObject* params, const QString& text) {
  if (!params || params->property("vlHint").toString() == text) return false;
  params->setProperty("vlHint", text);
  return true;
}

// Empty when there is nothing to say.
inline QString ParamsHint(const QObject* params) {
  return params ? params->property("vlHint").toString() : QString();
}

}  // namespace vl::cad
