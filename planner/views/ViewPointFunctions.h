#pragma once
// Point helpers of the planning objects that depend on the 2D views.

class TWidget2D;

// True when the point's widget position (TWidget2D::WorldToScreen; without a widget the point's
// x and y) lies less than 8 pixels from the position in x and in y.
bool IsPointNearScreenPos(const double point[3], const double screenPos[2],
                          const TWidget2D* widget);

// Copies the three coordinates.  A source coordinate beyond 100000 in magnitude (a point that
// was never set) shows the information message "Error::SetPoint(X == NULL)." and is copied all
// the same.  A null source or target shows the message and copies nothing.
void SetPointChecked(double* target, const double* source);
