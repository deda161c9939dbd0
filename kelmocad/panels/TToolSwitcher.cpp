#include "TToolSwitcher.h"

TToolSwitcher::TToolSwitcher(QObject* params, const QString& name, TParameterMethodList methodList, QWidget* parent)
    : QCheckBox(parent), params(params), name(name), methods(std::move(methodList)) {
  using namespace vl::params;
  const int changedSlot = FindOwnMethod(this, "OnParameterChanged");
  const int visibleSlot = FindOwnMethod(this, "OnParameterVisibleChanged");
  QString text;
  Read(params, methods, 3, text);
  setText(text);
  OnParameterChanged();
  bool visible = false;
  Read(params, methods, 4, visible);
  if (!visible) hide();
  ConnectSignal(params, methods, 2, this, changedSlot);
  ConnectSignal(params, methods, 5, this, visibleSlot);
  connect(this, &QCheckBox::stateChanged, this, &TToolSwitcher::OnCheckStateChanged);
}

TToolSwitcher::~TToolSwitcher() = default;

void TToolSwitcher::OnCheckStateChanged(int state) {
  if (!following) vl::params::Write(params, methods, 1, state != 0);
}

void TToolSwitcher::OnParameterChanged() {
  bool checked = false;
  vl::params::Read(params, methods, 0, checked);
  following = true;
  setChecked(checked);
  following = false;
}

void TToolSwitcher::OnParameterVisibleChanged() {
  bool visible = false;
  vl::params::Read(params, methods, 4, visible);
  setVisible(visible);
}
