#pragma once
// T3DObjectDescription: what a caller tells the object cards about one object: its name, its key
// (the caller's object address, never null), which of the two buttons show (bit 0 left, bit 1
// right), the left button's first state, a picture provider for the preview and the two button
// handlers (each may be empty).

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

struct T3DObjectDescription {
  static constexpr std::uint32_t kLeftButton = 1;
  static constexpr std::uint32_t kRightButton = 2;

  QString name;
  std::uint64_t key = 0;
  std::uint32_t buttons = 0;
  std::int32_t leftOn = 0;
  std::function<QImage(int width, int height)> picture;
  std::function<void(bool)> onLeft;
  std::function<void(bool)> onRight;
};
