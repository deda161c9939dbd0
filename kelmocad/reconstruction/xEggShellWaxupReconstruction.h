#pragma once
// xEggShellWaxupReconstruction: a kind of xEggShellReconstruction; so far writes and reads
// its element "EggShellWaxupReconstruction" and keeps the abutment map it inherits.

#include "xEggShellReconstruction.h"

#include <utility>

class xEggShellWaxupReconstruction : public xEggShellReconstruction {
 public:
  xEggShellWaxupReconstruction() : xEggShellReconstruction(QStringLiteral("EggShellWaxupReconstruction")) {}
};
