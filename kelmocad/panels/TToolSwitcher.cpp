#include "TToolSwitcher.h"

TToolSwitcher::TToolSwitcher(QObject* params, const QString& name, xParameterMethodList methodList, QWidget* parent)
    : QCheckBox(parent), params(params), name(name), methods(std::move(methodList)) {
  using namespace vl::params;
  QString text;
  Read(params, methods, 3, text);
  setText(text);
  bool checked = false;
  Read(params, methods, 0, checked);
  setChecked(checked);
  bool visible = true;
  Read(params, methods, 4, visible);
  if (!visible) hide();
  const QMetaObject& meta = staticMetaObject;
  ConnectSignal(params, methods, 2, this, meta.indexOfMethod("OnParameterChanged()"));
  ConnectSignal(params, methods, 5, this, meta.indexOfMethod("OnParameterVisibleChanged()"));
  connect(this, &QCheckBox::toggled, this, [this](bool on) { Write(this->params, methods, 1, on); });
}

void TToolSwitcher::OnParameterChanged() {
  bool checked = isChecked();
  vl::params::Read(params, methods, 0, checked);
  setChecked(checked);
}

void TToolSwitcher::OnParameterVisibleChanged() {
  bool visible = true;
  vl::params::Read(params, methods, 4, visible);
  setVisible(visible);
}
