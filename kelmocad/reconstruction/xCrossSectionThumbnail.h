#pragma once
// RenderCrossSectionThumbnail: the library's picture of a cross-section, drawn off screen by the
// snapshot renderer from above: a Custom section as its drawn polylines and arcs (as the user
// drew them, before the jaw's turn), any other as its closed outline, white on the background,
// fitted to the drawing's box.

class QColor;
class QImage;
class xParametricCrossSection;

// False, the image left null, when there is nothing to draw (a Custom section without pieces).
bool RenderCrossSectionThumbnail(const xParametricCrossSection& section, QImage& image, int width, int height,
                                 const QColor& background, double zoom);
