#pragma once
// A planner panel's generated form on a host widget of its own that fills the panel, so the
// form's root style (selected by the form's object name) stays on the form and the panel keeps
// its own name.
//
// @warning GUI thread only.

#include <QVBoxLayout>
#include <QWidget>

namespace vl::panels {

template <class Form>
void SetUpPanelForm(QWidget* panel, Form& form) {
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* host = new QWidget(panel);
  form.setupUi(host);
  outer->addWidget(host);
}

}  // namespace vl::panels
