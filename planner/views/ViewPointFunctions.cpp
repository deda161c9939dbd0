#include "ViewPointFunctions.h"

#include "MessageBoxes.h"
#include "TWidget2D.h"

#include <cmath>

namespace {

// A point is near a pixel when it lies less than this many pixels away in x and in y.
constexpr double kPickDistance = 8.0;
// Coordinates beyond this are taken for a point that was never set.
constexpr double kUnsetCoordinate = 100000.0;

const char* const kUnsetPointText = "Error::SetPoint(X == NULL).";

}  // namespace

bool IsPointNearScreenPos(const double point[3], const double screenPos[2], const TWidget2D* widget) {
  if (!point || !screenPos) return false;
  double screen[2] = {point[0], point[1]};
  if (widget) widget->WorldToScreen(point, screen);
  return std::fabs(screen[0] - screenPos[0]) < kPickDistance &&
         std::fabs(screen[1] - screenPos[1]) < kPickDistance;
}

void SetPointChecked(double* target, const double* source) {
  if (!target || !source) {
    ShowInformationMessage(kUnsetPointText);
    return;
  }
  bool unset = false;
  for (int i = 0; i < 3; ++i) unset = unset || !(std::fabs(source[i]) <= kUnsetCoordinate);
  if (unset) ShowInformationMessage(kUnsetPointText);
  for (int i = 0; i < 3; ++i) target[i] = source[i];
}
