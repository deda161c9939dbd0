#pragma once
// The abutment shrink tools of the abutments' freeform step: "Shrinking Abutments" (tool 71) and
// "Movement Constraints" (tool 73), each lent the custom abutment reconstruction as
// "Reconstruction".  Only a custom abutment reconstruction gets them, and they show only while it
// holds abutment shrinks (so far only a read project brings them: no step makes them yet).
//
// @warning GUI thread only; the reconstruction must outlive the buttons.

#include <functional>
#include <memory>

class QWidget;
class xReconstruction;
class xToolButtons;

namespace vl::cad {

// The two buttons as children of panel, handed to add in order; null for another reconstruction.
std::unique_ptr<xToolButtons> MakeAbutmentShrinkButtons(QWidget* panel, xReconstruction* reconstruction,
                                                        const std::function<void(QWidget*)>& add);
// Shows the buttons while the reconstruction holds abutment shrinks (nothing for null buttons).
void ShowAbutmentShrinkButtons(const xToolButtons* buttons, xReconstruction* reconstruction);

}  // namespace vl::cad
