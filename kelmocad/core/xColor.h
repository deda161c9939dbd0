#pragma once
// xColor: the RGBA colour of a CAD scene object, four floats meant to lie in 0..1 (nothing
// clamps them), and the colour helpers of the scene: HSV conversion, random colours and the
// default colour of every object kind.

#include <QColor>

#include <array>
#include <cstdint>

struct xColor {
  float r = 0, g = 0, b = 0, a = 1;

  xColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  // A random colour (MakeRandomColor).
  xColor();

  static xColor FromRgb8(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float alpha);
  static xColor FromQColor(const QColor& color);
  static xColor FromArray(const std::array<float, 4>& rgba) { return {rgba[0], rgba[1], rgba[2], rgba[3]}; }

  // The component times 255, clamped to 0..255, truncated toward zero.
  std::uint8_t RedByte() const { return ToByte(r); }
  std::uint8_t GreenByte() const { return ToByte(g); }
  std::uint8_t BlueByte() const { return ToByte(b); }
  void ToRgb8(std::uint8_t out[3]) const;
  QColor ToQColor() const;
  std::array<float, 4> ToArray() const { return {{r, g, b, a}}; }
  // 0 red, 1 green, 2 blue, 3 alpha.
  float GetComponent(int index) const;

  bool operator==(const xColor& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
  }

 private:
  static std::uint8_t ToByte(float component);
};

// Hue, saturation and value in 0..1; a hue below 0 or of 7/6 and above gives black.  Hue 1.0 is
// the same red as hue 0.
xColor HsvToRgb(float hue, float saturation, float value, float alpha);
// Full saturation and value, opaque, with a hue uniform in [0, 1) from a generator of its own.
xColor MakeRandomColor();
// The default colour of an object kind (0..87), opaque; other kinds get the common default.
xColor GetDefaultObjectColor(int kind);
