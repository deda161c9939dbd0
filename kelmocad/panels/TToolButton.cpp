#include "TToolButton.h"

#include "xParamHints.h"

TToolButton::TToolButton(QObject* params, const QString& name, TParameterMethodList methodList, QWidget* parent)
    : TVLButton(parent), params(params), name(name), methods(std::move(methodList)) {
  using namespace vl::params;
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  const int stateSlot = FindOwnMethod(this, "OnStateChanged");
  const int visibleSlot = FindOwnMethod(this, "OnFunctionVisibleChanged");
  const int enableSlot = FindOwnMethod(this, "OnFunctionEnableChanged");
  // A short list moves later entries up: only X's own enable members are followed.
  followsEnable = MethodName(methods, 6) == "Get" + name.toLatin1() + "Enable" &&
                  MethodName(methods, 7) == "Notify" + name.toLatin1() + "EnableChanged";
  QString text;
  Read(params, methods, 1, text);
  setText(text);
  setToolTip(vl::cad::ActionToolTip(params, name));
  // The action may rebuild the panel that holds this button (a tool that reports a new state
  // from the action's hook): nothing of the button is touched after the call.
  connect(this, &QAbstractButton::clicked, this, &TToolButton::OnClicked);
  ConnectSignal(params, methods, 3, this, stateSlot);
  ConnectSignal(params, methods, 5, this, visibleSlot);
  if (followsEnable) ConnectSignal(params, methods, 7, this, enableSlot);
  setCheckable(true);
  OnStateChanged();
  OnFunctionEnableChanged();
  bool visible = false;
  Read(params, methods, 4, visible);
  if (!visible) hide();
}

TToolButton::~TToolButton() = default;

void TToolButton::OnClicked() {
  setChecked(false);
  vl::params::Call(params, methods, 0);
}

void TToolButton::OnStateChanged() {
  bool state = false;
  vl::params::Read(params, methods, 2, state);
  setChecked(state);
}

void TToolButton::OnFunctionVisibleChanged() {
  bool visible = false;
  vl::params::Read(params, methods, 4, visible);
  setVisible(visible);
}

void TToolButton::OnFunctionEnableChanged() {
  bool enabled = true;
  if (followsEnable) vl::params::Read(params, methods, 6, enabled);
  setEnabled(enabled);
}
