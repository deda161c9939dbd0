#pragma once
// The look both kinds of CAD wizard panel share (TCADWizard, and the tool widgets that act as
// wizards): the object name, the translated title on top, hidden until a layout shows it.

#include <QWidget>

class QLabel;

namespace vl::cad {

// Names `panel` after its class, lays the title out on top and hides the panel; returns the
// title label (object name "wizardTitle").  With `activeToolPanel` the page shows, under its
// title, the controls of the CAD tool that is active (a TActiveToolWidget named
// "activeToolWidget"); a page that shows its tools' controls itself goes without.
QLabel* BuildWizardPanel(QWidget* panel, const char* className, const char* title, bool activeToolPanel = true);

}  // namespace vl::cad
