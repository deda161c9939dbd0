#pragma once
// Small builders shared by the settings form's page files: named widgets, labels with their text
// in the form's translation context, and the form's decimal spin boxes.

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace settingsform {

inline QString Tr(const char* text) { return QCoreApplication::translate("settingsDialog", text); }

template <class W>
W* Named(QWidget* parent, const char* name) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

inline QLabel* Label(QWidget* parent, const char* name, const char* text) {
  auto* label = Named<QLabel>(parent, name);
  label->setText(Tr(text));
  return label;
}

// A decimal spin box with the toolkit's defaults (0.00 to 99.99, two decimals, step 1).
inline QDoubleSpinBox* Decimal(QWidget* parent, const char* name) { return Named<QDoubleSpinBox>(parent, name); }

}  // namespace settingsform
