#pragma once
// Packed 24-bit RGB rows as OpenGL reads them back (bottom row first) into a 32-bit image with
// the top row first: image pixel (j, i) comes from the bytes at 3 * (j + width * (height - 1 - i)),
// red first, and is opaque.

#include <QImage>

// Fills `image` (made width x height, Format_RGB32, when it has another size or format).
// Nothing is read for a size that is not positive; the image is then null.
void CopyRgbToImage(const unsigned char* bytes, int width, int height, QImage& image);
// The same into a new image.
QImage CopyRgbToImage(const unsigned char* bytes, int width, int height);
