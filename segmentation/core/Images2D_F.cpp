/*
 * Allocates the filled buffer from the clamped sizes, so a negative size gives an empty image.
 */
#include "Images2D_F.h"

#include <algorithm>

Images2D_F::Images2D_F(int width_, int height_, float fill)
    : width(std::max(width_, 0)), height(std::max(height_, 0)), data(std::size_t(width) * std::size_t(height), fill) {}
