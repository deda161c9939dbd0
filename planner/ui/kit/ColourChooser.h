#pragma once
// The colour question of the kit's colour buttons.  The default asks with a modal QColorDialog
// without parent; tests install their own chooser, so nothing blocks off screen.
//
// @warning GUI thread only.

#include <QColor>

#include <functional>

namespace vl::kit {

// Returns the chosen colour, or an invalid colour when the user cancels.
using ColourChooserFn = std::function<QColor(const QColor& initial)>;

// Installs a chooser and returns the one it replaces; an empty chooser restores the dialog.
ColourChooserFn SetColourChooser(ColourChooserFn chooser);

// Asks through the current chooser.
QColor ChooseColour(const QColor& initial);

}  // namespace vl::kit
