#pragma once
// The step lists of the workflows on registered scan markers: the scan abutments (kind 4, steps
// 0-24 but 18, the crowns-on-abutments child's pages, and 21, the finished milled result), the
// bar on scan abutments (kind 17, steps 0-15) and the scan abutment waxup (kind 7, steps 0-17 but
// 11, the waxup-on-abutments child's pages), with the contract of the crown-and-bridge step
// lists (CrownBridgeStepLists.h): the step's title (translated under "QObject") and a new panel in
// `panel`, the one the slot held deleted after; a step the list does not know changes neither.
// Both start with "Margin Lines" (the markers), "Teeth Placement", "Bottom Margin" and "Detect
// Emergency Profile"; kind 4 then shows the custom abutments' pages one step number lower.  Kind 7
// has no "Teeth Placement" and shows the waxup bridge's pages from "Modelation" on.
//
// @warning GUI thread only.

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad {

void BuildScanAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildBarScanAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildScanAbutmentWaxupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad
