#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace {

// Where the user interface fonts have no glyph (Chinese, Japanese and Korean names), text falls
// back to Debian's CJK faces (fonts-noto-cjk).
const QStringList kCjkFallbacks = {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK KR"};

}  // namespace

void InstallFontSubstitutes() {
  QFont::insertSubstitutions("Segoe UI", QStringList{"Open Sans"} + kCjkFallbacks);
  QFont::insertSubstitutions("Segoe UI Semibold", QStringList{"Open Sans Semibold"} + kCjkFallbacks);
  QFont::insertSubstitutions("Arial", QStringList{"Liberation Sans"} + kCjkFallbacks);
  QFont::insertSubstitutions("Open Sans", kCjkFallbacks);
}
