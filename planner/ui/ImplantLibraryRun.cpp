/*
 * Fills an implant record from the library dialog or from an installed runner, and offers
 * parametric implants whose size is carried only by their name. The catalogue writes that name and
 * ParametricImplantSize reads it back through TImplant::ParseSizeName, so the text format and the
 * parser have to change together.
 */
#include "ImplantLibraryRun.h"

#include "TImplant.h"
#include "TSTLWidget.h"

#include <QStringList>

namespace {

ImplantLibraryRunner& Runner() {
  static ImplantLibraryRunner runner;
  return runner;
}

// "4.1 x 10mm", "3.3 x 11.5mm": the length as short as it reads exactly, since the size name is
// where the implant's length is read back from.
QString SizeText(double diameter, double length) {
  // The diameter always has one decimal and the length drops trailing zeros: 4 and 10 give "4.0 x
  // 10mm".
  return QString("%1 x %2mm").arg(diameter, 0, 'f', 1).arg(QString::number(length, 'g', 6));
}

}  // namespace

void SetImplantLibraryRunner(ImplantLibraryRunner runner) { Runner() = std::move(runner); }

bool RunImplantLibrary(TSTLWidget* dialog, TImplantParameters& record) {
  if (!Runner()) return dialog && dialog->ShowForImplant(record);
  const TImplantParameters answer = Runner()(record);
  if (answer.implantName.isEmpty() && answer.implantFile.isEmpty()) {
    record.implantName.clear();
    record.implantFile.clear();
    record.implantModel.clear();
    return false;
  }
  record = answer;
  return true;
}

QList<TImplantParameters> ParametricImplantCatalogue() {
  const double diameters[] = {3.3, 3.5, 4.0, 4.1, 4.8, 5.0};
  const double lengths[] = {8, 10, 11.5, 12, 14};
  // Six diameters by five lengths make 30 entries, diameter by diameter, so the first is "3.3 x
  // 8mm".
  QStringList sizes;
  for (double d : diameters)
    for (double l : lengths) sizes << SizeText(d, l);
  QList<TImplantParameters> entries;
  for (const QString& size : sizes) {
    TImplantParameters entry;
    entry.implantManufacturer = QStringLiteral("Parametric");
    entry.implantModel = QStringLiteral("Standard");
    entry.implantName = size;
    entry.implantColor = 0xc0c0c0;
    entry.sameModelImplants = sizes;
    entries << entry;
  }
  return entries;
}

TImplantParameters ParametricImplant(const QString& name) {
  const QList<TImplantParameters> catalogue = ParametricImplantCatalogue();
  // The name must match as text: "4.1 x 10.0mm" finds no entry and gets the default.
  for (const TImplantParameters& entry : catalogue)
    if (entry.implantName == name) return entry;
  for (const TImplantParameters& entry : catalogue)
    if (entry.implantName == QLatin1String("4.1 x 10mm")) return entry;
  return catalogue.first();
}

bool ParametricImplantSize(const TImplantParameters& record, double* diameter, double* length) {
  if (!record.implantFile.isEmpty()) return false;
  double d = 0, l = 0;
  // The outputs are written only after both numbers parsed and are positive; on false the caller's
  // values stay as they were.
  if (TImplant::ParseSizeName(record.implantName, d, l) != 1 || !(d > 0 && l > 0)) return false;
  *diameter = d;
  *length = l;
  return true;
}
