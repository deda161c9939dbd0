#pragma once
// The step list of the bar on custom abutments (kind 16), steps 0-15 and 24 (16-23 have no page),
// with the contract of the crown-and-bridge step lists (CrownBridgeStepLists.h): the step's title
// (translated under "QObject") and a new panel in `panel`, the one the slot held deleted after; a
// step the list does not know changes neither.  "Bar Construction" is the bar construction panel
// (tool 66 on the reconstruction's bar), "Bar Attachments" the attachment tool's panel (67).
//
// @warning GUI thread only.

class QString;
class QWidget;
class xBarCustomAbutmentReconstruction;

namespace vl::cad {

void BuildBarCustomAbutmentStep(xBarCustomAbutmentReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad
