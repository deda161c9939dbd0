#pragma once
// TViewOrientation: the preset view directions of the CAD views (xViewWidget::
// SetOrientationPreset), named by the direction of projection, from the camera towards the
// focal point; kViewOrientationFit fits the camera to the scene instead.  Values above 6 look
// along +Z as 5 does.  The orientation cube and the frames pass them as integers.

#include <QMetaType>

enum TViewOrientation {
  kViewOrientationPlusY = 0,
  kViewOrientationMinusY = 1,
  kViewOrientationMinusX = 2,
  kViewOrientationPlusX = 3,
  kViewOrientationMinusZ = 4,
  kViewOrientationPlusZ = 5,
  kViewOrientationFit = 6,
};

Q_DECLARE_METATYPE(TViewOrientation)
