#pragma once
// RoundHalfAway: the nearest integer, halfway cases going away from zero (2.5 -> 3, -2.5 -> -3),
// whatever the floating-point rounding mode.

double RoundHalfAway(double value);
