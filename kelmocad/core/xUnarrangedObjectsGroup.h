#pragma once
// xUnarrangedObjectsGroup: the document's objects that no reconstruction names, under the display
// names of their kinds (filled by xDocument::GetObjectGroups).

#include "xObjectsGroup.h"

class xUnarrangedObjectsGroup : public xObjectsGroup {};
