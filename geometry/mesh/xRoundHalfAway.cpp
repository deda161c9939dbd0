/*
 * Delegates to std::round, which also returns NaN and infinities as such.
 */
#include "xRoundHalfAway.h"

#include <cmath>

double RoundHalfAway(double value) { return std::round(value); }
