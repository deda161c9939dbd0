#pragma once
// The step list of the crowns on custom abutments (kind 8), steps 0-13, with the contract of the
// crown-and-bridge step lists (CrownBridgeStepLists.h): the step's title (translated under
// "QObject") and a new panel in `panel`, the one the slot held deleted after; a step the list does
// not know changes neither.  Step 14 belongs to the overpress follow-up's own list.
//
// @warning GUI thread only.

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad {

void BuildCrownBridgeAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad
