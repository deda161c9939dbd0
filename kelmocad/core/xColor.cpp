/*
 * Converts scene colours between floats, bytes and QColor, and supplies random and default ones.
 * Conversions out to bytes or QColor clamp their components, while those into xColor store what
 * they are given. The default constructor goes through MakeRandomColor and HsvToRgb, so creating
 * an xColor without arguments advances the shared generator. Default object colours come from a
 * table built on first use.
 */
#include "xColor.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

xColor::xColor() : xColor(MakeRandomColor()) {}

xColor xColor::FromRgb8(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float alpha) {
  return {float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, alpha};
}

xColor xColor::FromQColor(const QColor& color) {
  return {float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())};
}

void xColor::ToRgb8(std::uint8_t out[3]) const {
  out[0] = RedByte();
  out[1] = GreenByte();
  out[2] = BlueByte();
}

QColor xColor::ToQColor() const {
  QColor color;
  color.setRgbF(std::clamp(double(r), 0.0, 1.0), std::clamp(double(g), 0.0, 1.0), std::clamp(double(b), 0.0, 1.0),
                std::clamp(double(a), 0.0, 1.0));
  return color;
}

float xColor::GetComponent(int index) const {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    // Any index other than 0, 1 or 2 gives alpha.
    default: return a;
  }
}

std::uint8_t xColor::ToByte(float component) {
  // Truncation makes 0.5 (127.5) the byte 127, and the clamp makes 1.2 (306) the byte 255.
  const float scaled = std::clamp(component * 255.0f, 0.0f, 255.0f);
  return static_cast<std::uint8_t>(scaled);  // NaN clamps to 0 through the comparison
}

xColor HsvToRgb(float hue, float saturation, float value, float alpha) {
  // The hue circle is cut into six sectors, and f is the place within one. Hue 0.75 with full
  // saturation and value gives x = 4.5, sector 4 and f = 0.5, so t = 0.5 and the result is (0.5,
  // 0, 1).
  const float x = hue * 6.0f;
  const float floored = std::floor(x);
  // Written as a negated range test so that NaN fails it too; converting NaN to int would be
  // undefined.
  if (!(floored >= 0.0f && floored <= 6.0f)) return {0, 0, 0, alpha};
  const int sector = static_cast<int>(floored);
  const float f = x - floored;
  const float v = value, s = saturation;
  // p is the lowest component, q falls and t rises across a sector.
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (sector) {
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    case 5: return {v, p, q, alpha};
    default: return {v, t, p, alpha};  // 0 and 6
  }
}

xColor MakeRandomColor() {
  // A generator of its own: the colours do not disturb, nor depend on, other users of rand().
  static std::mutex lock;
  static std::mt19937 engine{std::random_device{}()};
  static std::uniform_real_distribution<float> hue(0.0f, 1.0f);
  float h = 0;
  {
    // The engine and the distribution are shared by all callers, and drawing from them changes
    // their state, so concurrent calls have to take turns.
    std::lock_guard<std::mutex> guard(lock);
    h = hue(engine);
  }
  if (h >= 1.0f) h = 0.0f;  // some library versions may round up to the upper bound
  return HsvToRgb(h, 1.0f, 1.0f, 1.0f);
}

namespace {

struct KindColor {
  std::uint8_t r, g, b;
  // Refers to an array that lives only as long as rows, so a KindColor must not be kept beyond the
  // lambda.
  std::initializer_list<int> kinds;
};

const std::array<std::array<std::uint8_t, 3>, 88>& DefaultColorTable() {
  static const std::array<std::array<std::uint8_t, 3>, 88> table = [] {
    std::array<std::array<std::uint8_t, 3>, 88> t{};
    // Kinds that no row lists, such as 30 and 85, keep this colour.
    t.fill({{173, 169, 255}});
    const KindColor rows[] = {
        {218, 218, 218, {0, 47}},
        {229, 94, 43, {1, 48}},
        {245, 183, 39, {2, 5, 6, 9, 23, 81}},
        {106, 100, 185, {3, 86}},
        {255, 0, 0, {4}},
        {182, 188, 152, {7}},
        {63, 144, 174, {8, 11, 83}},
        {81, 69, 255, {10}},
        {49, 117, 106, {12, 14, 49, 50, 61, 67, 75, 76, 84}},
        {170, 167, 0, {13, 53, 66, 78, 79}},
        {248, 163, 164, {15, 19, 20, 21, 80}},
        {124, 111, 77, {16, 24, 52, 65}},
        {125, 117, 34, {17, 62}},
        {192, 192, 192, {18}},
        {0, 255, 0, {22, 44, 51}},
        {255, 255, 255, {25, 26, 58}},
        {236, 180, 9, {27, 29, 31, 32, 87}},
        {179, 179, 179, {28}},
        {76, 76, 76, {54, 56, 77, 82}},
        {182, 183, 232, {55, 63}},
        {103, 168, 103, {57}},
        {255, 255, 0, {59}},
        {238, 225, 182, {60}},
        {126, 126, 94, {64}},
        {195, 189, 153, {68, 74}},
        {65, 65, 65, {69}},
        {175, 153, 51, {70}},
        {53, 126, 197, {71, 72}},
        {22, 42, 120, {73}},
    };
    // The index is not checked, so every kind in the rows has to stay within 0..87.
    for (const KindColor& row : rows)
      for (const int kind : row.kinds) t[size_t(kind)] = {{row.r, row.g, row.b}};
    return t;
  }();
  return table;
}

}  // namespace

xColor GetDefaultObjectColor(int kind) {
  const auto& table = DefaultColorTable();
  const auto& rgb = (kind >= 0 && kind < int(table.size())) ? table[size_t(kind)] : std::array<std::uint8_t, 3>{{173, 169, 255}};
  return xColor::FromRgb8(rgb[0], rgb[1], rgb[2], 1.0f);
}
