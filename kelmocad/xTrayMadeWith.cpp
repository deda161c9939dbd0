/*
 * Stores a tray's three shell values as a plain list in one property of its label and reads them
 * back, accepting only a complete list of finite numbers.
 */
#include "xTrayMadeWith.h"

#include "xObject.h"

#include <QVariantList>

#include <cmath>

namespace {
constexpr const char* kProperty = "TrayMadeWith";
}

void NoteTrayMadeWith(xObject& label, const xPlannerTrayValues& values) {
  label.SetProperty(kProperty, QVariantList{values.mainOffset, values.thickness, values.individualOffset});
}

std::optional<xPlannerTrayValues> TrayMadeWith(const xObject& label) {
  const QVariantList list = label.GetProperty(kProperty).toList();
  if (list.size() != 3) return std::nullopt;
  double v[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = list[i].toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) return std::nullopt;
  }
  // The values are told apart by position alone, so this order must match the list written above.
  return xPlannerTrayValues{v[0], v[1], v[2]};
}
