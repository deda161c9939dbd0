#pragma once
// The step lists of the egg shells (kinds 12 and 18) and of their shell delegates (kinds 13 and
// 19), with the contract of the crown-and-bridge step lists (CrownBridgeStepLists.h): the step's
// title and a new panel in `panel`, the one the slot held deleted after; a step the list does not
// know changes neither.  While an egg shell has its delegate, title and panel follow the
// delegate's step.
//
// @warning GUI thread only.

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad {

void BuildEggShellStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
// Kind 13: "Modelation", "Freeform", "Connectors", "Freeform"; kind 19: "Modelation", "Freeform".
void BuildShellStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad
