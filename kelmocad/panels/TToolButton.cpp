#include "TToolButton.h"

TToolButton::TToolButton(QObject* params, const QString& name, xParameterMethodList methodList, QWidget* parent)
    : QPushButton(parent), params(params), name(name), methods(std::move(methodList)) {
  using namespace vl::params;
  setCheckable(true);
  QString text;
  Read(params, methods, 1, text);
  setText(text);
  bool state = false;
  Read(params, methods, 2, state);
  setChecked(state);
  bool visible = true;
  Read(params, methods, 4, visible);
  if (!visible) hide();
  const QMetaObject& meta = staticMetaObject;
  ConnectSignal(params, methods, 3, this, meta.indexOfMethod("OnStateChanged()"));
  ConnectSignal(params, methods, 5, this, meta.indexOfMethod("OnFunctionVisibleChanged()"));
  // The action may rebuild the panel that holds this button (a tool that reports a new state
  // from the action's hook): nothing of the button is touched after the call.
  connect(this, &QPushButton::clicked, this, [this] {
    setChecked(false);
    Call(this->params, methods, 0);
  });
}

void TToolButton::OnStateChanged() {
  bool state = isChecked();
  vl::params::Read(params, methods, 2, state);
  setChecked(state);
}

void TToolButton::OnFunctionVisibleChanged() {
  bool visible = true;
  vl::params::Read(params, methods, 4, visible);
  setVisible(visible);
}
