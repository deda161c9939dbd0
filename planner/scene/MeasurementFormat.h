#pragma once
// The texts and units of the 2D measurements: lengths in millimetres from model units, and the
// labels the info boxes show.

#include <QString>

// "%1 mm": the value in fixed-point notation with `precision` decimals, right-aligned in at least
// three characters (padded with blanks), in the C locale: 12.34 with one decimal reads
// "12.3 mm", 0 reads "0.0 mm".
QString FormatMillimetres(double value, int precision);

// The angle in degrees with one decimal, at least three characters, and the degree sign:
// "45.0°".
QString FormatDegrees(double degrees);

// A length in model units in millimetres, through the planner's volume (TRawData::ModelToMm: one
// model unit is the volume's smallest voxel spacing).  Without a volume a model unit counts as
// one millimetre.
double ModelLengthToMm(double length);
