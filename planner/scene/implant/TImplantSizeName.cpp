// TImplant: reading diameter and length out of a catalogue size name ("4.1x10mm", "3,5 x 8 mm").
// One reader serves the implant's own length, the report and the implant panel's tables, so
// they all agree on what a size name says.

#include "TImplant.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// A size part as a number in millimetres; a part that is no number gives 0.
double SizePart(QString part) {
  part.replace(QChar(','), QChar('.'));
  part.remove("mm");
  bool ok = false;
  const double value = QLocale::c().toDouble(part.trimmed(), &ok);
  return ok ? value : 0;
}

}  // namespace

int TImplant::ParseSizeName(const QString& text, double& diameter, double& length) {
  diameter = 0;
  length = 0;
  QString sizes = text;
  const int unit = sizes.indexOf("mm");
  if (unit >= 0) sizes.truncate(unit);
  sizes.replace(QChar('x'), QChar('-'), Qt::CaseInsensitive);
  // A line code before the sizes ("RP 4.3x10") goes letter by letter with what follows each.
  static const QRegularExpression letterAndNext("[A-Za-z].");
  sizes.remove(letterAndNext);
  const QStringList parts = sizes.split('-', Qt::SkipEmptyParts);
  if (parts.size() != 2) return 0;
  diameter = SizePart(parts.at(0));
  length = SizePart(parts.at(1));
  return 1;
}
