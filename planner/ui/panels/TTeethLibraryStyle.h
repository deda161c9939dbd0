#pragma once
// The tooth-library panel's dressing after its form is built: the kit style, icons and text beside
// the icon of its buttons and the check-box and tree-branch style sheet of the panel (the layout
// manager connects the custom tooth loader to the main window).

class QString;
class QWidget;
class Ui_teethLibraryFrm;

namespace vl::panels {

// The style sheet of the tooth-library panel, its arrows and check boxes from the kit pictures
// folder `folder` (ResourceVLFolder(), ending in "/").
QString TeethLibraryPanelStyleSheet(const QString& folder);
// Dresses the form's buttons and the panel.
void StyleTeethLibraryPanel(QWidget* panel, Ui_teethLibraryFrm& form);

}  // namespace vl::panels
