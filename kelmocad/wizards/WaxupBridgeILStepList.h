#pragma once
// The step list of the provisional's waxup bridge (kind 10), steps 0-8, with the contract of the
// crown-and-bridge step lists (CrownBridgeStepLists.h): the step's title (translated under
// "QObject") and a new panel in `panel`, the one the slot held deleted after; a step the list does
// not know changes neither.  The provisional's page shows these steps at its own waxup-bridge step.
//
// @warning GUI thread only.

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad {

void BuildWaxupBridgeILWithoutBarStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad
