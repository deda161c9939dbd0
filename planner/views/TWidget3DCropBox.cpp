// The crop box of the 3D view: a box widget whose faces limit the rendered part of the volume.

#include "TWidget3D.h"

void TWidget3D::InitCropBox() {}

void TWidget3D::ReleaseCropBox() {}
