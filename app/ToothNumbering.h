#pragma once
// Tooth numbers in the two numberings the planner shows: FDI (two digits, the quadrant 1 to 4 and
// the tooth 1 to 8 counted from the midline) and the Universal (US) numbering 1 to 32, which
// counts from the upper right third molar round the upper arch and back along the lower one.
// The setting MainSettings/UseUSToothMap chooses which one tooth names are written in; the charts
// work in FDI labels and convert at the edge, so an implant named in either numbering shows taken.
//
// FDI 1n -> 9 - n, 2n -> 8 + n, 3n -> 25 - n, 4n -> 24 + n.

#include <QString>
#include <QStringList>

// "11" -> "8", "48" -> "32".  Text that is no FDI tooth number comes back unchanged.
QString FDIToUniversal(const QString& fdi);
// "8" -> "11", "32" -> "48".  Text that is no US tooth number comes back unchanged.
QString UniversalToFDI(const QString& universal);

// MainSettings/UseUSToothMap is on (default off).
bool UseUSToothMap();
// A chart label (FDI) as the planner names teeth now: US numbers while the setting is on.
QString ToothNameFromChartLabel(const QString& fdi);
// A tooth name in the numbering in use back to the chart's FDI label.
QString ChartLabelFromToothName(const QString& name);
