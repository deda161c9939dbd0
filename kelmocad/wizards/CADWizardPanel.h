#pragma once
// The look both kinds of CAD wizard panel share (TCADWizard, and the tool widgets that act as
// wizards): the object name, the translated title on top, hidden until a layout shows it.

#include <QWidget>

class QLabel;

namespace vl::cad {

// Names `panel` after its class, lays the title out on top and hides the panel; returns the
// title label (object name "wizardTitle").
QLabel* BuildWizardPanel(QWidget* panel, const char* className, const char* title);

}  // namespace vl::cad
