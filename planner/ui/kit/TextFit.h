#pragma once
// Controls sized to their texts at the font they draw with.  The panels were designed for a face
// narrower and lower than the one the system has, so some fixed label heights and button widths
// leave too little room; these helpers give the room back without changing a text.
//
//  - FitLabelHeights: every label below `root` with text is at least as high as one line of its
//    font (fixed heights grow, one-pixel rules are left alone).
//  - FitButtonCaptions: a text-beside-icon tool button whose caption does not fit its width breaks
//    it at the space that balances the two lines best and grows to two lines; one that fits again
//    (a wider button, a shorter translation) gets its caption back on one line.  The kit button's
//    caption (and its tool tip, where it has one) stays the whole text.
//  - FitButtonWidth: a button with its caption under its icon and a fixed width (the flat bar
//    buttons) grows until its caption fits on one line; it never shrinks.
//
// @warning GUI thread only.  Call after the texts are set (and again after the widths change).

class QToolButton;
class QWidget;

namespace vl::kit {

void FitLabelHeights(QWidget* root);
void FitButtonCaptions(QWidget* root);
void FitButtonWidth(QToolButton* button);

}  // namespace vl::kit
