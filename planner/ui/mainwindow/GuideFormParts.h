#pragma once
// Widget builders the guide and block-out forms share: the kit buttons, the one-pixel rules and
// the placeholders the main window appends its slider rows to.

#include "MainFormWidgets.h"
#include "TVLButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace vl::form {

// A kit button of the panel: Expanding x Fixed, 32 high, the form font.
inline TVLButton* KitButton(QWidget* parent, const char* name, const QFont& font) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumSize(0, 32);
  button->setMaximumSize(kNoLimit, 32);
  button->setFont(font);
  return button;
}

// An empty label one pixel high whose style sheet draws the rule.
inline QLabel* Rule(QWidget* parent, const char* name, const char* style) {
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(0, 1);
  rule->setMaximumSize(kNoLimit, 1);
  rule->setStyleSheet(QString::fromLatin1(style));
  return rule;
}

// A placeholder for a slider row; with `nested`, its own layout holds one empty nested layout,
// after which the main window appends the row.
inline QWidget* Placeholder(QWidget* parent, const char* name, int minimumHeight = 10, bool nested = true) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setMinimumSize(0, minimumHeight);
  auto* layout = new QHBoxLayout(panel);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  if (nested) layout->addLayout(new QHBoxLayout());
  return panel;
}

}  // namespace vl::form
