#include "xToothInfo.h"

#include <utility>

xToothInfo::xToothInfo(int quadrant_, int number_, QString libraryGuid_, int type_)
    : libraryGuid(std::move(libraryGuid_)), number(number_), quadrant(quadrant_), type(type_) {}

QString xToothInfo::GetFDIName() const { return QString::number(quadrant) + QString::number(number); }

int xToothInfo::GetArchIndex() const {
  switch (quadrant) {
    case 1: return number + 7;
    case 2: return 8 - number;
    case 3: return 24 - number;
    case 4: return number + 23;
    default: return -1;
  }
}
