#pragma once
// The step list of the custom abutments on manually planned implants (kind 2), steps 0-25 but 19
// (the crowns-on-abutments child's pages) and 22 (the finished milled result, no panel), with the
// contract of the crown-and-bridge step lists (CrownBridgeStepLists.h): the step's title
// (translated under "QObject") and a new panel in `panel`, the one the slot held deleted after; a
// step the list does not know changes neither.
//
// @warning GUI thread only.

class QString;
class QWidget;
class xCustomAbutmentReconstruction;
class xReconstruction;

namespace vl::cad {

void BuildCustomAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
// The same list at `step` (in kind 2's numbers), for a kind that walks kind 2's steps under
// numbers of its own.
void BuildCustomAbutmentStepAt(xReconstruction& reconstruction, int step, QString& title, QWidget*& panel);
// While the reconstruction has its crowns-on-abutments child: the child's step (the overpress
// list once the child holds its overpress follow-up), and true; false without a child.
bool BuildAbutmentCrownsChildStep(xCustomAbutmentReconstruction& reconstruction, QString& title, QWidget*& panel);
// The page heading while that child runs the steps: the child's kind name ("C & B - Abutment"),
// so the page tells that the crowns on the abutments are now being designed; empty without a
// child.
QString AbutmentCrownsChildHeading(const xCustomAbutmentReconstruction& reconstruction);

// The preparation the lists on custom abutments share (steps 0-5, margins to the emergence
// profile) at `step`, with the contract above; false, nothing changed, at another step.
bool BuildAbutmentPreparationStep(xReconstruction& reconstruction, int step, QString& title, QWidget*& panel);

}  // namespace vl::cad
