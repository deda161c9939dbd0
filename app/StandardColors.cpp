/*
 * Holds the program's flat button style and a fixed palette that is looked up by a running number.
 */
#include "StandardColors.h"

const char* const kFlatToolButtonStyle =
    "QToolButton{ background-color : transparent; border:none; padding : 0px; } "
    "QToolButton:checked{background-color : transparent; border:none; padding : 0px; }";

// Built on the first call, so it is ready even for static objects elsewhere.
const std::array<QColor, 16>& StandardColorPalette() {
  // The toolkit's named colours, not values of our own.
  static const std::array<QColor, 16> palette = {
      QColor(Qt::blue),     QColor(Qt::green),       QColor(Qt::yellow),    QColor(Qt::cyan),
      QColor(Qt::magenta),  QColor(Qt::red),         QColor(Qt::white),     QColor(Qt::darkBlue),
      QColor(Qt::darkGreen), QColor(Qt::darkYellow), QColor(Qt::darkCyan),  QColor(Qt::darkMagenta),
      QColor(Qt::darkRed),  QColor(Qt::lightGray),   QColor(Qt::gray),      QColor(Qt::darkGray)};
  return palette;
}

QColor StandardColor(int itemNumber) {
  const auto& palette = StandardColorPalette();
  // Clamped before the cast, since -1 would become a huge size_t and pick entry 15; 17 wraps to
  // entry 1, green.
  return palette[size_t(itemNumber < 0 ? 0 : itemNumber) % palette.size()];
}
