/*
 * Converts by parsing the text, mapping each quadrant to a run of eight numbers, and handing back
 * unchanged whatever does not parse. The two chart helpers read the setting on every call, so a
 * change takes effect at once, and they pass the name through while it is off.
 */
#include "ToothNumbering.h"

#include "GlobalSettings.h"

namespace {

// The FDI number as quadrant and tooth, or false when the text is none.
bool ParseFDI(const QString& text, int* quadrant, int* tooth) {
  const QString t = text.trimmed();
  if (t.size() != 2 || !t.at(0).isDigit() || !t.at(1).isDigit()) return false;
  *quadrant = t.at(0).digitValue();
  *tooth = t.at(1).digitValue();
  // Both outputs are already written when the range test fails, so a caller must check the result
  // before using them.
  return *quadrant >= 1 && *quadrant <= 4 && *tooth >= 1 && *tooth <= 8;
}

}  // namespace

QString FDIToUniversal(const QString& fdi) {
  int quadrant = 0;
  int tooth = 0;
  if (!ParseFDI(fdi, &quadrant, &tooth)) return fdi;
  int n = 0;
  // ParseFDI admits quadrants 1 to 4 only, so default means 4. Tooth 8 of each quadrant gives 9 -
  // 8 = 1, 8 + 8 = 16, 25 - 8 = 17 and 24 + 8 = 32.
  switch (quadrant) {
    case 1: n = 9 - tooth; break;
    case 2: n = 8 + tooth; break;
    case 3: n = 25 - tooth; break;
    default: n = 24 + tooth; break;
  }
  return QString::number(n);
}

QString UniversalToFDI(const QString& universal) {
  const QString t = universal.trimmed();
  bool ok = false;
  const int n = t.toInt(&ok);
  // Only plain decimal numbers: "+8" or "08" are not tooth names.
  if (!ok || n < 1 || n > 32 || t != QString::number(n)) return universal;
  if (n <= 8) return QStringLiteral("1%1").arg(9 - n);
  if (n <= 16) return QStringLiteral("2%1").arg(n - 8);
  if (n <= 24) return QStringLiteral("3%1").arg(25 - n);
  return QStringLiteral("4%1").arg(n - 24);
}

bool UseUSToothMap() { return ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("UseUSToothMap"), 0) != 0; }

QString ToothNameFromChartLabel(const QString& fdi) { return UseUSToothMap() ? FDIToUniversal(fdi) : fdi; }

QString ChartLabelFromToothName(const QString& name) { return UseUSToothMap() ? UniversalToFDI(name) : name; }
