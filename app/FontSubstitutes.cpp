#include "FontSubstitutes.h"

#include <QFont>

void InstallFontSubstitutes() {
  QFont::insertSubstitution("Segoe UI", "Open Sans");
  QFont::insertSubstitution("Segoe UI Semibold", "Open Sans Semibold");
  QFont::insertSubstitution("Arial", "Liberation Sans");
}
