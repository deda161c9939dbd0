#pragma once
// xCrossSection: a bar's closed outline in the plane across the bar, as the library and the bar
// see it: a record that writes and reads itself, answers the outline point at a parameter and
// draws a picture of itself for the library's listing.  The parametric cross-section of the bar
// records is the one kind there is; the library stays below the scene objects that draw custom
// outlines by knowing only this interface.

#include "xSerialize.h"

class QColor;
class QImage;

class xCrossSection : public xSerialize {
 public:
  // The outline point at u in [0, 1] (u = 0 and u = 1 the same point), z = 0.
  virtual void EvaluateOutline(double u, float point[3]) const = 0;
  // Draws the outline white on the background, fitted into about width x height pixels; false
  // when nothing could be drawn (the image is then left null).
  virtual bool RenderThumbnail(QImage& image, int width, int height, const QColor& background,
                               double zoom) const = 0;
};
