#include "xCrownBridgeConnectorsWidget.h"

#include <utility>

xWidget::ParameterList xCrownBridgeConnectorsWidget::GetParameterObjects() const {
  ParameterList list{{GetTitle(), crownBridgeConnectorsParams.get()},
                     {GetTitle(), crownBridgeConnectorsModifyParams.get()}};
  for (const auto& box : connectorSwitches) list.emplace_back(GetTitle(), box.get());
  return list;
}

xCheckboxParam* xCrownBridgeConnectorsWidget::AddConnector(const QString& left, const QString& right, bool enabled,
                                                           std::function<void(bool)> apply) {
  auto box = std::make_shared<xCheckboxParam>();
  box->Value.Set(enabled);
  box->Value.label = left + QStringLiteral("-") + right;
  if (apply) box->Value.OnChanged = [apply = std::move(apply)](bool value, bool) { apply(value); };
  connectorSwitches.push_back(box);
  return box.get();
}
