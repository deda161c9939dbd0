#include "MeasurementFormat.h"

#include <QChar>

#include "PlannerGlobals.h"
#include "TRawData.h"

QString FormatMillimetres(double value, int precision) {
  // QString::arg formats numbers in the C locale unless asked for the user's (%L1).
  return QString("%1 mm").arg(value, 3, 'f', precision);
}

QString FormatDegrees(double degrees) {
  return QString("%1").arg(degrees, 3, 'f', 1) + QChar(0x00B0);
}

double ModelLengthToMm(double length) {
  return xRawDataGlobal ? xRawDataGlobal->ModelToMm(length) : length;
}
