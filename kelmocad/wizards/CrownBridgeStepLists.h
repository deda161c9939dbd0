#pragma once
// The step lists of the crown-and-bridge kinds: each turns the step a reconstruction has reached
// into the step's title (translated under "QObject") and a new step panel.  The new panel is
// stored in `panel` first and the one the slot held is deleted after, so the slot always holds
// exactly one panel.  A step a list does not know (a gap, a number past the list, a negative one)
// changes neither the title nor the slot.
//
//   BuildCrownBridgeStep      crown and bridge (kind 0), steps 0-20
//   BuildInlayOnlayStep       inlay/onlay (kind 20), steps 0-11 and 18
//   BuildCrownBridgeWaxupStep crown and bridge waxup (kind 6), steps 0-14
//   BuildCrownBridgeWaxupAbutmentStep
//                             waxup crowns on abutments (kind 9, the waxup bridge's child),
//                             steps 0-8; while its overpress follow-up exists, the follow-up's
//   BuildWaxupBridgeStep      waxup bridge on pillars (kind 3), steps 0-18 but 12 (the child's)
//   BuildOverpressStep        the overpress follow-up of the waxup kinds, steps 0-2
//   BuildCrownBridgeMockupStep mock-up (kind 11), steps 0-8, 10 and 18: "Blockout" (the blockout
//                             panel on the record's blockout part), "Teeth Landmark" (the
//                             landmark panel on the record's landmark part), "Teeth Placement",
//                             the modelation panel without (3) and with freeform (4, 6, 10, 18),
//                             connectors (5), shrinking (7) and shrinking connectors (8)
//   BuildDentureStep          denture (kind 14), steps 0-8: steps 0, 3, 4, 5 and 7 on the denture
//                             tool's panels, the landmark and placement panels, the sculpting
//                             panel at 6 ("Gingigva Freeform") and 8
//   BuildDigitalWaxupStep     digital waxup (kind 15), steps 0-7: the blockout panel on the
//                             record's blockout part, the landmark and placement panels, steps 3
//                             and 5 on the digital waxup tool's panels, insert directions, the
//                             modelation panel without (6) and with (7) freeform
//
// The lists keep nothing: the same step always gives the same title and kind of panel.
//
// @warning GUI thread only; the reconstruction is never null.

class QString;
class QWidget;
class xReconstruction;

namespace vl::cad {

void BuildCrownBridgeStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildInlayOnlayStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildCrownBridgeWaxupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildCrownBridgeWaxupAbutmentStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildWaxupBridgeStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildOverpressStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildCrownBridgeMockupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildDentureStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);
void BuildDigitalWaxupStep(xReconstruction& reconstruction, QString& title, QWidget*& panel);

}  // namespace vl::cad
