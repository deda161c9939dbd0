/*
 * Gives the tooth-library panel its look in one pass over an already built form. A table pairs
 * each button with its picture and its initial checked state, and a loop applies style and icon
 * from the kit folder. The panel then gets a style sheet whose arrow and check-box pictures come
 * from the same folder, so the form's pointers must be set before the call.
 */
#include "TTeethLibraryStyle.h"

#include "ResourcePaths.h"
#include "TVLButton.h"
#include "Ui_teethLibraryFrm.h"

#include <QString>
#include <QWidget>

namespace vl::panels {

// The file names are made by plain joining: the folder "kit/" gives "kit/brancharrow-closed.png"
// and "kit/check-square-on.png". Without the closing slash the pictures would not be found.
QString TeethLibraryPanelStyleSheet(const QString& folder) {
  const QString branch = folder + "brancharrow";
  const QString check = folder + "check-square";
  return "QCheckBox { background-color: black; color: white; selection-color: white; "
         "selection-background-color: #222223; border-top: none;}"
         "QCheckBox::branch:closed:has-children:!has-siblings, "
         "TVLTreeWidget::branch:closed:has-children:has-siblings  { border-image: none; image: url(" +
         branch +
         "-closed.png); }"
         "QCheckBox::branch:open:has-children:!has-siblings, "
         "TVLTreeWidget::branch:open:has-children:has-siblings { border-image: none; image: url(" +
         branch +
         "-open.png);}"
         "QCheckBox::indicator:unchecked  {width: 13px; height: 13px; background-color: #222223; image: url(" +
         check +
         "-off.png);}"
         "QCheckBox::indicator:indeterminate  {width: 13px; height: 13px; background-color: #222223; image: url(" +
         check +
         "-half.png);}"
         "QCheckBox::indicator:checked  {width: 13px; height: 13px; background-color: #222223; image: url(" +
         check + "-on.png);}";
}

void StyleTeethLibraryPanel(QWidget* panel, Ui_teethLibraryFrm& form) {
  const QString kit = ResourceVLFolder();
  const struct {
    TVLButton* button;
    const char* icon;
    bool checked;
  } buttons[] = {
      {form.loadCustomToothBtn, "load.png", false},       {form.moveTeethBtn, "modify-implant.png", true},
      {form.rotateTeethBtn, "rotate.png", false},         {form.scaleTeethBtn, "scale_18px.png", false},
      {form.btnVertical, "height.png", false},            {form.btnMoveAll, "modify-implant.png", false},
      {form.btnFreely, "modify-implant.png", true},       {form.btnHorizontal, "horizontal_18px.png", false},
  };
  for (const auto& b : buttons) {
    // A button the form lacks is passed over and the rest are still dressed.
    if (!b.button) continue;
    b.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b.button->ApplyStyle();
    b.button->SetIcon(kit + QString::fromLatin1(b.icon), false);
    // Only a true entry is applied; false leaves the button's state as the form set it rather than
    // unchecking it.
    if (b.checked) b.button->setChecked(true);
  }
  if (panel) panel->setStyleSheet(TeethLibraryPanelStyleSheet(ResourceVLFolder()));
}

}  // namespace vl::panels
