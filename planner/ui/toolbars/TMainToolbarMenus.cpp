// TMainToolbar: the Save, Tools, View Mode, Pano and Reports menus.

#include "TMainToolbar.h"

#include "GlobalSettings.h"
#include "MenuActions.h"
#include "MyStyle.h"
#include "ResourcePaths.h"
#include "TButton.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TfrmMainForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QVariant>

namespace {

// A Pano entry: an icon made from the resources folder path (no picture), int data 0.
QAction* PanoEntry(QMenu* menu, const QString& text, const char* itemType) {
  QAction* action = AddMenuAction(menu, QIcon(ResourceFolder()), text, 0);
  // aboutToShowCprMenu finds the entries it shows or hides by this property; an entry made with a
  // null itemType carries none and is left alone.
  if (itemType) action->setProperty("itemtype", QString::fromLatin1(itemType));
  return action;
}

}  // namespace

// The menu is the action's parent and deletes it, so callers only connect the returned pointer and
// never delete it.
QAction* TMainToolbar::MenuEntry(QMenu* menu, const QString& text) {
  auto* action = new QAction(text, menu);
  menu->addAction(action);
  return action;
}

// Builds the menus in display order, so the order of the calls is the order of the entries. The
// unique_ptr members own the top menus, because setMenu on a button does not take ownership.
// Without a main window, entries that need one still appear but are not connected.
void TMainToolbar::CreateMenus() {
  TfrmMainForm* window = MainWindow();
  // The path carries no extension; the style sheets below add ".png", so "icons/arrow" would
  // become url(icons/arrow.png).
  const QString arrow = menuArrowImage_;

  // Save.
  mnuSave_ = std::make_unique<QMenu>();
  mnuSave_->setObjectName(QStringLiteral("mnuSave"));
  mnuSave_->setStyleSheet(DarkMenuStyleSheet());
  QAction* saveProject = MenuEntry(mnuSave_.get(), tr("Save Project"));
  // The lambda drops the checked flag that triggered sends. Naming the window as context ends the
  // connection when the window is destroyed.
  if (window) connect(saveProject, &QAction::triggered, window, [window] { window->SaveProjectFile(); });
  mnuSave_->addSeparator();
  connect(MenuEntry(mnuSave_.get(), tr("Export to STL File")), &QAction::triggered, this, &TMainToolbar::ExportToSTL);
  connect(MenuEntry(mnuSave_.get(), tr("Export each object to its STL File")), &QAction::triggered, this,
          &TMainToolbar::ExportToSTLFiles);
  // The lab edition gets neither the manufacturing exports nor this report entry. The Reports menu
  // further down offers the same report in every edition.
  if (!EditionFlag(EditionLab)) {
    mnuSave_->addSeparator();
    connect(MenuEntry(mnuSave_.get(), tr("Export Manufacturing Tools as Groups")), &QAction::triggered, this,
            &TMainToolbar::ExportGroupsToSTLFiles);
    connect(MenuEntry(mnuSave_.get(), tr("Export Manufacturing Tools as separate objects")), &QAction::triggered, this,
            &TMainToolbar::ExportEachObjectToSTLFiles);
    mnuSave_->addSeparator();
    connect(MenuEntry(mnuSave_.get(), tr("Implant Report")), &QAction::triggered, this,
            &TMainToolbar::showImplantReport);
  }
  btnSave->setMenu(mnuSave_.get());

  // Tools.
  mnuTools_ = std::make_unique<QMenu>();
  mnuTools_->setObjectName(QStringLiteral("mnuTools"));
  mnuTools_->setStyleSheet(
      "QMenu {background-color: black; color: white; border: 1px solid gray;}QMenu::separator { height: 2px; "
      "background-color: gray; margin-left: 5px; margin-right: 3px; margin-down: 3px; margin-up: 3px;}"
      "QMenu::item:selected {height: 25px; background: gray; color: white}QMenu::right-arrow  {image: url(" +
      arrow +
      ".png); height: 20px; width: 20px;} QMenu::item {height: 25px; background-color: black; padding-left: 15px; "
      "padding-right: 15px; color: white}");
  // addMenu with a text creates the submenu as a child of the Tools menu, so these plain pointers
  // are valid only as long as mnuTools_ is.
  mnuBookmarks_ = mnuTools_->addMenu(tr("Bookmarks"));
  mnuBookmarks_->setObjectName(QStringLiteral("mnuBookmarks"));
  // The connection is on the menu, not on single actions, so entries added later are covered
  // without further connects. Find Measurements uses the same slot, which receives the chosen
  // action.
  connect(mnuBookmarks_, &QMenu::triggered, this, &TMainToolbar::mnuBookmarkTriggered);
  mnuFindMeasurements_ = mnuTools_->addMenu(tr("Find Measurements"));
  mnuFindMeasurements_->setObjectName(QStringLiteral("mnuFindMeasurements"));
  connect(mnuFindMeasurements_, &QMenu::triggered, this, &TMainToolbar::mnuBookmarkTriggered);
  mnuTools_->addSeparator();
  QMenu* orientation = mnuTools_->addMenu(tr("Change Orientation"));
  orientation->setObjectName(QStringLiteral("mnuChangeOrientation"));
  // The window's own orientation entries run the 3D view's mirrors and turns (only while there
  // is a volume and a 3D view); these entries trigger them.
  const char* const orientationEntries[] = {"Flip X", "Flip Y", "Flip Z", nullptr,
                                            "Rotate Axial 90 +", "Rotate Axial 90 -", "Rotate Coronal 90 +",
                                            "Rotate Coronal 90 -", "Rotate Sagittal 90 +", "Rotate Sagittal 90 -"};
  for (const char* text : orientationEntries) {
    // A null text stands for a separator: three flips come first, then the line, then six
    // rotations.
    if (!text) {
      orientation->addSeparator();
      continue;
    }
    // Capturing the bare pointer is enough, because it points to a string literal that outlives
    // the local array. The label is translated in this class's context, but the lookup uses the
    // TfrmMainForm context, so each text has to match the window's own entry exactly. The window
    // is looked up at the click, and an entry that is not found makes the click do nothing.
    connect(MenuEntry(orientation, tr(text)), &QAction::triggered, this, [text] {
      QAction* entry =
          frmmainform ? frmmainform->GetToolEntryAction(QCoreApplication::translate("TfrmMainForm", text)) : nullptr;
      if (entry) entry->trigger();
    });
  }
  QAction* trim = MenuEntry(mnuTools_.get(), tr("Trim Image"));
  if (window) connect(trim, &QAction::triggered, window, &TfrmMainForm::startTrim);
  connect(MenuEntry(mnuTools_.get(), tr("Capture Screenshot")), &QAction::triggered, this,
          &TMainToolbar::takeScreenshot);
  connect(MenuEntry(mnuTools_.get(), tr("Filter Image")), &QAction::triggered, this,
          &TMainToolbar::ShowFilterImageDialog);
  mnuTools_->addSeparator();
  QAction* probe = MenuEntry(mnuTools_.get(), tr("Probe Tool"));
  // Being checkable, the entry flips its tick on each click, and triggered carries the new state.
  probe->setCheckable(true);
  if (window) connect(probe, &QAction::triggered, window, &TfrmMainForm::ShowProbeTool);
  connect(MenuEntry(mnuTools_.get(), tr("Volume Measurement")), &QAction::triggered, this,
          &TMainToolbar::ShowVolumeMeasurement);
  QAction* bone = MenuEntry(mnuTools_.get(), tr("Bone/Tissue Removal"));
  if (window) connect(bone, &QAction::triggered, window, &TfrmMainForm::ShowBoneRemoval);
  QAction* surface = MenuEntry(mnuTools_.get(), tr("Generate Surface"));
  if (window) connect(surface, &QAction::triggered, window, &TfrmMainForm::startSurfaceWizard);
  // Either condition is enough. Both are read while the menu is built, so a later change of the
  // setting does not add or remove the entry until the menus are created again.
  if (vesselAnalysisMode == 1 || ReadSettingInt("General", "Show_Path_Tracker", 0) != 0) {
    QAction* tracker = MenuEntry(mnuTools_.get(), tr("Path Tracker"));
    if (window) connect(tracker, &QAction::triggered, window, &TfrmMainForm::ShowPathTracker);
  }
  mnuTools_->addSeparator();
  QAction* wizard = MenuEntry(mnuTools_.get(), tr("Start Wizard"));
  if (window) connect(wizard, &QAction::triggered, window, &TfrmMainForm::ShowWizard);
  QAction* teeth = MenuEntry(mnuTools_.get(), tr("Teeth/Prosthesis/Objects Wizard"));
  if (window) connect(teeth, &QAction::triggered, window, &TfrmMainForm::startTeethWizard);
  QMenu* registration = mnuTools_->addMenu(tr("STL Registration Wizard"));
  registration->setObjectName(QStringLiteral("mnuSTLRegistration"));
  QAction* fromStl = MenuEntry(registration, tr("From STL"));
  QAction* fromVolume = MenuEntry(registration, tr("From Volume"));
  // Both registration entries depend on the window and are connected together; the submenu itself
  // is shown either way.
  if (window) {
    connect(fromStl, &QAction::triggered, window, &TfrmMainForm::startSTLRegistrationWizard);
    connect(fromVolume, &QAction::triggered, window, &TfrmMainForm::WizardLoadModelSTL);
  }
  // Like the path tracker, this entry is decided once, when the menu is built.
  if (sorbelixMode != 0) {
    QAction* sorbelix = MenuEntry(mnuTools_.get(), tr("Sorbelix Registration Wizard"));
    if (window) connect(sorbelix, &QAction::triggered, window, &TfrmMainForm::startSorbelixRegistrationWizard);
  }
  connect(MenuEntry(mnuTools_.get(), tr("STL Library...")), &QAction::triggered, this,
          &TMainToolbar::stlLibrarySelected);
  connect(MenuEntry(mnuTools_.get(), tr("Export Guide Tools...")), &QAction::triggered, this,
          &TMainToolbar::exportModelTools);
  connect(MenuEntry(mnuTools_.get(), tr("Import Guide Tools...")), &QAction::triggered, this,
          &TMainToolbar::importModelTools);
  mnuTools_->addSeparator();
  // settingsSelected is called without arguments, so the checked flag of triggered does not reach
  // it.
  connect(MenuEntry(mnuTools_.get(), tr("Settings...")), &QAction::triggered, this, [this] { settingsSelected(); });
  connect(MenuEntry(mnuTools_.get(), tr("About...")), &QAction::triggered, this, &TMainToolbar::aboutSelected);
  btnTools->setMenu(mnuTools_.get());

  // View Mode, with the Pano submenu.
  const QString h60 = QStringLiteral("60");
  mnuViewMode_ = std::make_unique<QMenu>();
  mnuViewMode_->setObjectName(QStringLiteral("mnuViewMode"));
  auto* viewModeStyle = new MyStyle(60);
  // setStyle does not take ownership, so the style is made a child of the menu and is deleted with
  // it.
  viewModeStyle->setParent(mnuViewMode_.get());
  mnuViewMode_->setStyle(viewModeStyle);
  // The icon size and the row height are both 60 pixels but are written separately, so a change to
  // one needs the same change to the other to keep the rows as tall as their icons.
  mnuViewMode_->setStyleSheet("QMenu {icon-size: 60px; background: black; color: white; border: 1px solid "
                              "gray;}QMenu::item:selected {height: " +
                              h60 + "px; background: gray; color: white}QMenu::right-arrow  {image: url(" + arrow +
                              ".png);} QMenu::item{height: " + h60 + "px; background: black; color: white;}");
  // Adds an entry to the View Mode menu with a picture from the resources. Folder and icon name
  // are joined without a separator, so the folder text has to end in one.
  const auto viewEntry = [this](const QString& text, const char* icon) {
    auto* action = new QAction(QIcon(ResourceFolder() + QString::fromLatin1(icon)), text, mnuViewMode_.get());
    mnuViewMode_->addAction(action);
    return action;
  };
  QAction* mpr = viewEntry(tr("&MPR"), "42x42/mpr-up.png");
  // This submenu has its own unique_ptr, because addMenu with an existing menu does not take
  // ownership. It is inserted between MPR and Implant simply by being added at this point.
  mnuPano_ = std::make_unique<QMenu>(tr("Pano"));
  mnuPano_->setObjectName(QStringLiteral("mnuPano"));
  mnuPano_->setIcon(QIcon(ResourceFolder() + "42x42/cpr-up.png"));
  mnuViewMode_->addMenu(mnuPano_.get());
  // The entries depend on the curves in the plan, which can change after the menu is built, so
  // they are updated each time the submenu is about to open.
  connect(mnuPano_.get(), &QMenu::aboutToShow, this, &TMainToolbar::aboutToShowCprMenu);
  QAction* implant = viewEntry(tr("&Implant"), "implantup.png");
  // Both stay null in the clinic edition, which has no such entries; the connects below test for
  // that.
  QAction* airways = nullptr;
  QAction* tmj = nullptr;
  if (!EditionFlag(EditionClinic)) {
    airways = viewEntry(tr("&Airways"), "42x42/airways-up.png");
    tmj = viewEntry(tr("&TMJ"), "42x42/tmj-up.png");
  }
  QAction* ceph = viewEntry(tr("&Cephalometry"), "42x42/ceph-up.png");
  if (window) {
    connect(mpr, &QAction::triggered, window, &TfrmMainForm::setMPRLayout);
    connect(implant, &QAction::triggered, window, &TfrmMainForm::setImplantLayout);
    if (airways) connect(airways, &QAction::triggered, window, &TfrmMainForm::setAirwaysLayout);
    if (tmj) connect(tmj, &QAction::triggered, window, &TfrmMainForm::setTMJLayout);
    connect(ceph, &QAction::triggered, window, &TfrmMainForm::setCephalometryLayout);
  }
  const QString h25 = QStringLiteral("25");
  // The Pano submenu has its own sheet with rows and icons of 25 pixels, against 60 in the menu
  // that holds it.
  mnuPano_->setStyleSheet("QMenu {icon-size: 25px; background: black; color: white; border: 1px solid "
                          "gray;}QMenu::item:selected{height: " +
                          h25 + "px; background: gray; color: white;}QMenu::item{height: " + h25 +
                          "px; background: black; color: white;}");
  QAction* dentalWizard = PanoEntry(mnuPano_.get(), tr("Dental Pano Wizard"), nullptr);
  QAction* freeForm = nullptr;
  QAction* openFreeForm = nullptr;
  // The free form entries exist only in vessel analysis mode 1. In other modes the pointers stay
  // null, the connects are skipped, and the "openfreecprlayout" test in aboutToShowCprMenu finds
  // no entry.
  if (vesselAnalysisMode == 1) {
    freeForm = PanoEntry(mnuPano_.get(), tr("Free Form CPR"), nullptr);
    openFreeForm = PanoEntry(mnuPano_.get(), tr("Open Free Form CPR"), "openfreecprlayout");
  }
  QAction* customPano = PanoEntry(mnuPano_.get(), tr("Custom Pano"), nullptr);
  // The tag lets this entry be hidden while the plan has no dental curve; the entries that start a
  // new pano have no tag and stay visible.
  QAction* openPano = PanoEntry(mnuPano_.get(), tr("Open Pano Layout"), "opencprlayout");
  if (window) {
    connect(dentalWizard, &QAction::triggered, window, &TfrmMainForm::startDentalWizardCPR);
    if (freeForm) connect(freeForm, &QAction::triggered, window, &TfrmMainForm::startCustomCPR);
    if (openFreeForm) connect(openFreeForm, &QAction::triggered, window, &TfrmMainForm::openCustomCPRLayout);
    connect(customPano, &QAction::triggered, window, &TfrmMainForm::startDentalCPR);
    connect(openPano, &QAction::triggered, window, &TfrmMainForm::openCPRLayout);
  }
  btnViewMode->setMenu(mnuViewMode_.get());

  // Reports.
  mnuReports_ = std::make_unique<QMenu>();
  mnuReports_->setObjectName(QStringLiteral("mnuReports"));
  mnuReports_->setStyleSheet(DarkMenuStyleSheet());
  // Leads to the same slot as the entry in the Save menu, so the check for tooth numbers runs from
  // here too.
  connect(MenuEntry(mnuReports_.get(), tr("Implant Report")), &QAction::triggered, this,
          &TMainToolbar::showImplantReport);
  mnuReports_->addSeparator();
  connect(MenuEntry(mnuReports_.get(), tr("Clear Items From the Report")), &QAction::triggered, this,
          &TMainToolbar::clearReportEditor);
  connect(MenuEntry(mnuReports_.get(), tr("Report Editor")), &QAction::triggered, this,
          &TMainToolbar::showReportEditor);
  btnReports->setMenu(mnuReports_.get());
}

// Shows the two "open layout" entries only when the plan holds a curve of the matching kind.
// Visibility is set both ways on every opening, so a hidden entry returns once its curve exists.
void TMainToolbar::aboutToShowCprMenu() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  // Without a window or a collection both flags are false, and the tagged entries are hidden. With
  // a dental curve but no free one, "Open Pano Layout" shows and "Open Free Form CPR" does not.
  const bool dental = items && items->FindItemOfKind(_CPR_CURVE, _DENTAL_CPR_CURVE);
  const bool freeForm = items && items->FindItemOfKind(_CPR_CURVE, _FREE_CPR_CURVE);
  for (QAction* action : mnuPano_->actions()) {
    // An action without the property yields an empty text, which matches neither tag, so its
    // visibility is not touched.
    const QString type = action->property("itemtype").toString();
    if (type == QLatin1String("opencprlayout")) action->setVisible(dental);
    if (type == QLatin1String("openfreecprlayout")) action->setVisible(freeForm);
  }
}
