// TMainToolbar: the ten group widgets, the 24 buttons in creation and display order and their
// connections, the status read-out, and the edition variants.

#include "TMainToolbar.h"

#include "ResourcePaths.h"
#include "TButton.h"
#include "TStatusInfo.h"
#include "TfrmMainForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

namespace {

// Fills the toolbar in stages that depend on each other. CreateGroups makes the containers and
// their layouts, CreateButtons puts buttons into those layouts by index and connects the ones
// handled by the toolbar itself, and ConnectMainWindowButtons connects the ones whose work belongs
// to the main window. AddGroupsToToolbar then turns the containers into toolbar actions, and
// ApplyEditionVariants adjusts finished buttons. The stages share groups_, groupLayouts_ and the
// button members, so a stage that runs before the one creating its widgets would use pointers that
// are not set yet.
QString Picture(const char* name) { return ResourceFolder() + QString::fromLatin1(name); }

}  // namespace

// Each container is a child of the toolbar and owns its layout, so neither needs deleting by hand.
// Both arrays use the same index: groupLayouts_[3] lays out groups_[3], which is named
// "toolbarGroup3".
void TMainToolbar::CreateGroups() {
  for (int i = 0; i < kGroupCount; ++i) {
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("toolbarGroup%1").arg(i));
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft);
    groups_[size_t(i)] = group;
    groupLayouts_[size_t(i)] = layout;
  }
}

// An index outside 0 to kGroupCount - 1 gives null instead of reading past the array, so callers
// have to check the result.
QWidget* TMainToolbar::Group(int index) const {
  return index >= 0 && index < kGroupCount ? groups_[size_t(index)] : nullptr;
}

// Shared construction for all buttons except btnPresetWL. A group of 0 or more must be a valid
// index into groupLayouts_, as it is not checked against kGroupCount; a negative group leaves the
// button outside every layout, for the caller to place.
TButton* TMainToolbar::MakeButton(int group, const QString& icon, const QString& pressed, const QString& toolTip,
                                  const QString& text, bool checkable, bool iconSize40) {
  auto* button = new TButton(icon, pressed, this);
  button->setToolTip(toolTip);
  button->SetText(text, Qt::ToolButtonTextUnderIcon);
  button->setCheckable(checkable);
  if (iconSize40) button->setIconSize(QSize(40, 40));
  // The hover connection is made only if the main window can be found at this moment; a button
  // created without it stays without hover information, since no later step here adds it.
  if (TfrmMainForm* window = MainWindow())
    connect(button, &TButton::buttonEnterSignal, window, &TfrmMainForm::InfoChangeOnButtonEnter);
  // Adding to the layout moves the button from the toolbar to the group widget as its parent. From
  // then on it is a grandchild of the toolbar, not a direct child.
  if (group >= 0) groupLayouts_[size_t(group)]->addWidget(button);
  return button;
}

// Within a group, buttons appear from left to right in the order of these calls, so moving a block
// moves its button on screen.
void TMainToolbar::CreateButtons() {
  // Returns the button it names, so creating, naming and storing fit in one expression.
  const auto name = [](TButton* button, const char* objectName) {
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
  };

  // Group 0.
  btnViewMode = name(MakeButton(0, Picture("42x42/layouts-up.png"), Picture("42x42/layouts-down.png"), tr("View Mode"),
                                tr("View\nMode"), false),
                     "btnViewMode");
  // A one-line label ends with a line break so that it takes two lines, like "View\nMode".
  btnSave = name(MakeButton(0, Picture("saveup.png"), Picture("savedown.png"), tr("Save Project, Export STL"),
                            tr("Save\n"), false),
                 "btnSave");
  btnShowInfo = name(MakeButton(0, Picture("42x42/info-up.png"), Picture("42x42/info-down.png"),
                                tr("Show/Hide Image info"), tr("Show\nInfo"), true),
                     "btnShowInfo");

  // Group 1.  The preset button takes its four state pictures instead of a pair.
  btnPresetWL = name(new TButton(this), "btnPresetWL");
  // This button does not go through MakeButton, so tool tip, text, icon size, hover connection and
  // layout are repeated below. A change to MakeButton has to be made here as well.
  btnPresetWL->SetIcons(Picture("wlsettingsup.png"), Picture("wlsettingsup.png"), Picture("wlsettingsdown.png"),
                        Picture("wlsettingsup.png"), QString());
  btnPresetWL->setToolTip(tr("Preset W/L Values, Histogram Window"));
  btnPresetWL->SetText(tr("Preset &\nHist."), Qt::ToolButtonTextUnderIcon);
  btnPresetWL->setIconSize(QSize(40, 40));
  if (TfrmMainForm* window = MainWindow())
    connect(btnPresetWL, &TButton::buttonEnterSignal, window, &TfrmMainForm::InfoChangeOnButtonEnter);
  groupLayouts_[1]->addWidget(btnPresetWL);
  // The lambda drops the checked flag that clicked carries. Connected directly, the flag would
  // arrive as the show parameter, and the false of a non-checkable button would build the menu
  // without popping it up.
  connect(btnPresetWL, &QAbstractButton::clicked, this, [this] { contrastButtonPressed(); });
  btnTools = name(MakeButton(1, Picture("tools-up.png"), Picture("tools-down.png"), tr("Tools"), tr("Tools\n"), false),
                  "btnTools");
  connect(btnTools, &QAbstractButton::clicked, this, [this] { ShowToolMenu(); });
  btnObjects = name(MakeButton(1, Picture("implantup.png"), Picture("implantdown.png"),
                               tr("Objects (Implants, Nerves,...)"), tr("Objects\n"), true),
                    "btnObjects");

  // Group 2.
  btnReports = name(MakeButton(2, Picture("reportup.png"), Picture("reportdown.png"), tr("Report Editor"),
                               tr("Reports\n"), false),
                    "btnReports");
  btnUndo = name(MakeButton(2, Picture("undoup.png"), Picture("undodown.png"), tr("Undo"), tr("Undo\n"), false),
                 "btnUndo");

  // Group 3.
  btnMeasureDistance = name(MakeButton(3, Picture("rulerup.png"), Picture("rulerdown.png"),
                                       tr("Measure Distance/Intensity profile"), tr("Meas.\n"), true),
                            "btnMeasureDistance");
  connect(btnMeasureDistance, &QAbstractButton::clicked, this, &TMainToolbar::openRuler);
  btnAnnotate = name(MakeButton(3, Picture("annotationup.png"), Picture("annotationdown.png"), tr("Annotate"),
                                tr("Annot.\n"), true),
                     "btnAnnotate");
  connect(btnAnnotate, &QAbstractButton::clicked, this, &TMainToolbar::openAnnotation);
  btnMeasureAngle = name(
      MakeButton(3, Picture("angleup.png"), Picture("angledown.png"), tr("Measure Angle"), tr("Angle\n"), true),
      "btnMeasureAngle");
  connect(btnMeasureAngle, &QAbstractButton::clicked, this, &TMainToolbar::openAngle);

  // Group 4.
  btnMeasureSurface = name(
      MakeButton(4, Picture("polyup.png"), Picture("polydown.png"), tr("Measure Surface"), tr("Surface\n"), true),
      "btnMeasureSurface");
  connect(btnMeasureSurface, &QAbstractButton::clicked, this, &TMainToolbar::openPoly);
  btnDeleteAnnotations = name(MakeButton(4, Picture("42x42/GR99.png"), Picture("42x42/GR99b.png"),
                                         tr("Delete annotations..."), tr("Delete\nannot."), false),
                              "btnDeleteAnnotations");
  connect(btnDeleteAnnotations, &QAbstractButton::clicked, this, &TMainToolbar::openDeleteanntotation);

  // Group 5.
  btnCursorRotate = name(MakeButton(5, Picture("42x42/snap-up.png"), Picture("42x42/snap-down.png"),
                                    tr("Cursor/Rotate"), tr("Cursor &\nRotate"), true),
                         "btnCursorRotate");
  // setChecked does not emit clicked, so setting the state in code, here or later, does not run
  // toggleContrast.
  btnCursorRotate->setChecked(true);
  connect(btnCursorRotate, &QAbstractButton::clicked, this, &TMainToolbar::toggleContrast);
  btnChangeWL = name(
      MakeButton(5, Picture("wlup.png"), Picture("wldown.png"), tr("Change W/L"), tr("Change \nW/L"), true),
      "btnChangeWL");
  connect(btnChangeWL, &QAbstractButton::clicked, this, &TMainToolbar::toggleContrast);
  btn3D = name(
      MakeButton(5, Picture("3dgreyup.png"), Picture("3dgreydown.png"), tr("Show/Hide 3D"), tr("3D\n"), true),
      "btn3D");
  // Checked before the connection below is made, because setChecked emits toggled on a change and
  // would otherwise run toggle3DToolbar while the toolbar is still being built.
  btn3D->setChecked(true);
  // Uses toggled, so the 3D tools also follow a state change made in code. ShowHide3D is connected
  // to clicked and reacts to clicks only; on a click, toggled comes first.
  connect(btn3D, &QAbstractButton::toggled, this, &TMainToolbar::toggle3DToolbar);

  // Group 6.
  btnSelect3DType = name(MakeButton(6, Picture("volsettingsup.png"), Picture("volsettingsdown.png"),
                                    tr("Select 3D Type"), tr("3D\nType"), false),
                         "btnSelect3DType");
  // Comes after MakeButton in order to replace the icon size set there.
  btnSelect3DType->setIconSize(QSize(38, 36));
  btnSelect3DType->ApplyFrameStyle(QStringLiteral("rgba(0, 0, 0, 50%)"));
  connect(btnSelect3DType, &QAbstractButton::clicked, this, &TMainToolbar::volumeTemplateClick);
  btnCustom3DType = name(MakeButton(6, Picture("volsettingsup.png"), Picture("volsettingsdown.png"),
                                    tr("Custom 3D Type"), tr("Custom\n3D Type"), false),
                         "btnCustom3DType");
  btnCropping = name(
      MakeButton(6, Picture("cropup.png"), Picture("cropdown.png"), tr("Cropping/Trimming"), tr("Crop\n"), true),
      "btnCropping");
  connect(btnCropping, &QAbstractButton::clicked, this, &TMainToolbar::toggleClippPlanes);

  // Group 7.
  btn3DSlice = name(MakeButton(7, Picture("thinslabup.png"), Picture("thinslabdown.png"),
                               tr("3D Slice (Oblique Trim)"), tr("3D\nSlice"), true),
                    "btn3DSlice");
  btnSculpting = name(MakeButton(7, Picture("sculptingup.png"), Picture("sculptingdown.png"), tr("Sculpting"),
                                 tr("Sculpt\n"), true),
                      "btnSculpting");
  connect(btnSculpting, &QAbstractButton::clicked, this, &TMainToolbar::initSculpting);
  btnCameraFly = name(
      MakeButton(7, Picture("flyup.png"), Picture("flydown.png"), tr("Camera/Fly Mode"), tr("Camera\nMode"), true),
      "btnCameraFly");
  connect(btnCameraFly, &QAbstractButton::clicked, this, &TMainToolbar::toggleFlyCamera);

  // Group 8 stays empty; group 9 holds the status read-out.
  statusInfo_ = new TStatusInfo(this);
  statusInfo_->setObjectName(QStringLiteral("statusInfo"));
  // The fixed index needs kGroupCount to be at least 10.
  groupLayouts_[9]->addWidget(statusInfo_);

  // Tutorial and Exit go on the toolbar itself.
  btnTutorial = name(MakeButton(-1, Picture("42x42/BL02.png"), Picture("42x42/BL02b.png"), tr("Tutorial"),
                                tr("Tutorial\n"), false, false),
                     "btnTutorial");
  connect(btnTutorial, &QAbstractButton::clicked, this, &TMainToolbar::btnTutorialSlot);
  btnExit = name(
      MakeButton(-1, Picture("42x42/RE02.png"), Picture("42x42/RE02b.png"), tr("Exit 3D View"), tr("Exit\n"), false),
      "btnExit");
  connect(btnExit, &QAbstractButton::clicked, this, &TMainToolbar::btnExitSlot);
}

// Needs the buttons from CreateButtons and should run once: a second call would add a second set
// of connections, and one click would then call each slot twice.
void TMainToolbar::ConnectMainWindowButtons() {
  TfrmMainForm* window = MainWindow();
  if (!window) return;
  connect(btnShowInfo, &QAbstractButton::clicked, window, &TfrmMainForm::ShowImageInfo);
  connect(btnObjects, &QAbstractButton::clicked, window, &TfrmMainForm::ShowImplantOptions);
  // Passing window as the context object ends the connection when the window is destroyed, so the
  // captured pointer is not used after that.
  connect(btnUndo, &QAbstractButton::clicked, window, [window] { window->Undo(); });
  connect(btn3D, &QAbstractButton::clicked, window, &TfrmMainForm::ShowHide3D);
  connect(btnCustom3DType, &QAbstractButton::clicked, window, &TfrmMainForm::ShowVolumeOptions);
  connect(btn3DSlice, &QAbstractButton::clicked, window, &TfrmMainForm::toggleThinslab);
}

void TMainToolbar::AddGroupsToToolbar() {
  QList<QAction*> added;
  // Groups are added in index order, so added[i] is the action of group i. With ten groups,
  // Tutorial follows at 10 and Exit at 11.
  for (QWidget* group : groups_) added.append(addWidget(group));
  added.append(addWidget(btnTutorial));
  added.append(addWidget(btnExit));
  // The 3D tool groups first, for showing and hiding them with the 3D view.
  toolbarActions_ = {added[6], added[7]};
  // The resulting order is 6, 7, 0 to 5, 8 to 11. Code that uses toolbarActions_ by position must
  // not take it for the display order.
  for (int i = 0; i < added.size(); ++i)
    if (i != 6 && i != 7) toolbarActions_.append(added[i]);
}

// The edition flags are tested independently, so several variants can apply in one call. The order
// matters: the menu removed in the first block is already gone when the second looks for menus.
void TMainToolbar::ApplyEditionVariants() {
  if (EditionFlag(EditionLab) && mnuReports_) {
    // The Reports button opens the implant report itself.
    btnReports->setMenu(nullptr);
    // Dropped only after the button has let go of it. The null left behind also makes a second
    // call skip this block, so the report connection is not made twice.
    mnuReports_.reset();
    btnReports->setToolTip(tr("Implant Report"));
    connect(btnReports, &QAbstractButton::clicked, this, &TMainToolbar::showImplantReport);
  }
  if (EditionFlag(EditionClinic)) {
    // findChildren searches recursively by default, which is what reaches the buttons inside the
    // group widgets.
    const QList<TButton*> buttons = findChildren<TButton*>();
    for (TButton* button : buttons) {
      QString sheet = QStringLiteral("TButton {border-style: outset; border-width: 0px;}");
      // Decided by the menu the button has now; one given a menu later keeps its indicator arrow.
      if (button->menu()) sheet += QStringLiteral("TButton::menu-indicator  {image: none;}");
      // Replaces the button's whole style sheet instead of adding to it.
      button->setStyleSheet(sheet);
    }
  }
  // Only the tool tip changes; the "Exit" label and the connected slot stay the same.
  if (EditionFlag(EditionPartner)) btnExit->setToolTip(tr("Back to the partner program"));
}
