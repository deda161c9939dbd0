#pragma once
// What the step panel tests look at: a panel's child by name, a tooth list's row texts, the state
// picture a row shows, and points on the scanned dome (radius 5 about the origin) their records
// stand on.

#include "StepTeethList.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cmath>

namespace steptest {

constexpr double kDomeRadius = 5.0;

// The point of the dome at the angle round its axis and the height.
inline std::array<double, 3> OnDome(double degrees, double z) {
  const double a = degrees * M_PI / 180.0, rho = std::sqrt(kDomeRadius * kDomeRadius - z * z);
  return {rho * std::cos(a), rho * std::sin(a), z};
}

template <class T>
T* Child(const QWidget& panel, const char* name) {
  T* child = panel.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

inline QStringList Names(const QListWidget& list) {
  QStringList names;
  for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
  return names;
}

// The list item shows the picture of that file.
inline bool ShowsPicture(const QListWidgetItem* item, const char* file) {
  const QImage expected = vl::cad::LoadStepListIcon(file).toImage().convertToFormat(QImage::Format_ARGB32);
  return !expected.isNull() &&
         item->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

}  // namespace steptest
