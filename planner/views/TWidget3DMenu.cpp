// The context menu of the 3D view.

#include "TWidget3D.h"

void TWidget3D::InitContextMenu() {}
