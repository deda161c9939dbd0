// The main toolbar built in full: its buttons in their groups, its menus, the edition variants,
// its geometry in both orientations, the settings dialog's library pages and the files it keeps
// and removes in the data folder.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "MyStyle.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TMainToolbar.h"
#include "TStatusInfo.h"
#include "TStyleDialog.h"
#include "TestSupport.h"
#include "Ui_settingsDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QMenu>
#include <QResizeEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// The texts of a menu's entries, separators left out, submenus by their titles.
QStringList EntryTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

// A toolbar alone (no main window) on a data folder of its own.
class MainToolbar : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dir.path());
    GlobalSettingsOpen();
  }
  void TearDown() override {
    toolbar.reset();
    for (int i = 0; i < TMainToolbar::kEditionCount; ++i)
      WriteSettingInt("MainSettings", TMainToolbar::EditionKey(i), 0);
    CloseGlobalSettings();
  }
  TMainToolbar* Make() {
    toolbar = std::make_unique<TMainToolbar>("Main Toolbar", 0, nullptr);
    return toolbar.get();
  }
  QString File(const QString& name) const { return dir.path() + "/" + name; }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  std::unique_ptr<TMainToolbar> toolbar;
};

TEST_F(MainToolbar, ButtonsSitInTheirGroupsWithTheirTextsAndStates) {
  TMainToolbar* bar = Make();
  struct Row {
    const char* name;
    int group;  // -1: on the toolbar itself
    const char* toolTip;
    const char* text;
    bool checkable;
    bool checked;
  } const rows[] = {
      {"btnViewMode", 0, "View Mode", "View\nMode", false, false},
      {"btnSave", 0, "Save Project, Export STL", "Save\n", false, false},
      {"btnShowInfo", 0, "Show/Hide Image info", "Show\nInfo", true, false},
      {"btnPresetWL", 1, "Preset W/L Values, Histogram Window", "Preset &\nHist.", false, false},
      {"btnTools", 1, "Tools", "Tools\n", false, false},
      {"btnObjects", 1, "Objects (Implants, Nerves,...)", "Objects\n", true, false},
      {"btnReports", 2, "Report Editor", "Reports\n", false, false},
      {"btnUndo", 2, "Undo", "Undo\n", false, false},
      {"btnMeasureDistance", 3, "Measure Distance/Intensity profile", "Meas.\n", true, false},
      {"btnAnnotate", 3, "Annotate", "Annot.\n", true, false},
      {"btnMeasureAngle", 3, "Measure Angle", "Angle\n", true, false},
      {"btnMeasureSurface", 4, "Measure Surface", "Surface\n", true, false},
      {"btnDeleteAnnotations", 4, "Delete annotations...", "Delete\nannot.", false, false},
      {"btnCursorRotate", 5, "Cursor/Rotate", "Cursor &\nRotate", true, true},
      {"btnChangeWL", 5, "Change W/L", "Change \nW/L", true, false},
      {"btn3D", 5, "Show/Hide 3D", "3D\n", true, true},
      {"btnSelect3DType", 6, "Select 3D Type", "3D\nType", false, false},
      {"btnCustom3DType", 6, "Custom 3D Type", "Custom\n3D Type", false, false},
      {"btnCropping", 6, "Cropping/Trimming", "Crop\n", true, false},
      {"btn3DSlice", 7, "3D Slice (Oblique Trim)", "3D\nSlice", true, false},
      {"btnSculpting", 7, "Sculpting", "Sculpt\n", true, false},
      {"btnCameraFly", 7, "Camera/Fly Mode", "Camera\nMode", true, false},
      {"btnTutorial", -1, "Tutorial", "Tutorial\n", false, false},
      {"btnExit", -1, "Exit 3D View", "Exit\n", false, false},
  };
  ASSERT_EQ(std::size(rows), 24u);
  std::vector<int> perGroup(TMainToolbar::kGroupCount, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* button = bar->findChild<TButton*>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), row.group < 0 ? static_cast<QWidget*>(bar) : bar->Group(row.group));
    EXPECT_EQ(button->toolTip(), row.toolTip);
    EXPECT_EQ(button->text(), row.text);
    // Texts under the icons are off until the setting turns them on.
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(button->isCheckable(), row.checkable);
    EXPECT_EQ(button->isChecked(), row.checked);
    if (row.group >= 0) {
      // Display order inside the group is creation order.
      EXPECT_EQ(bar->Group(row.group)->layout()->indexOf(button), perGroup[size_t(row.group)]++);
    }
  }
  EXPECT_EQ(bar->btnSelect3DType->iconSize(), QSize(38, 36));
  EXPECT_EQ(bar->btnUndo->iconSize(), QSize(40, 40));
  EXPECT_EQ(bar->Group(8)->layout()->count(), 0) << "group 8 is empty";
  ASSERT_EQ(bar->Group(9)->layout()->count(), 1);
  EXPECT_EQ(bar->Group(9)->layout()->itemAt(0)->widget(), bar->StatusInfo());
  EXPECT_TRUE(bar->StatusInfo()->wordWrap());

  // The toolbar shows the ten groups, then Tutorial and Exit; the 3D tool groups lead the list
  // of its actions.
  const QList<QAction*> shown = bar->actions();
  ASSERT_EQ(shown.size(), TMainToolbar::kGroupCount + 2);
  for (int i = 0; i < TMainToolbar::kGroupCount; ++i) EXPECT_EQ(bar->widgetForAction(shown[i]), bar->Group(i));
  EXPECT_EQ(bar->widgetForAction(shown[10]), bar->btnTutorial);
  EXPECT_EQ(bar->widgetForAction(shown[11]), bar->btnExit);
  ASSERT_GE(bar->ToolbarActions().size(), TMainToolbar::k3DToolGroupCount);
  EXPECT_EQ(bar->ToolbarActions()[0], shown[6]);
  EXPECT_EQ(bar->ToolbarActions()[1], shown[7]);

  EXPECT_EQ(bar->minimumHeight(), 53);
  EXPECT_EQ(bar->iconSize(), QSize(42, 42));
  EXPECT_EQ(bar->contextMenuPolicy(), Qt::PreventContextMenu);
}

// Pixels at least half opaque: a picture that shows something.
int VisiblePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0;
  return count;
}

// The files a style sheet's url(...) entries name (empty urls, which hide a picture, left out).
QStringList SheetPictures(const QString& sheet) {
  QStringList files;
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("url\\(([^)]+)\\)")).globalMatch(sheet);
  while (it.hasNext()) files << it.next().captured(1).trimmed();
  return files;
}

TEST_F(MainToolbar, NoButtonOrMenuPictureIsBlank) {
  TMainToolbar* bar = Make();
  const QList<TButton*> buttons = bar->findChildren<TButton*>();
  ASSERT_GE(buttons.size(), 24);
  for (TButton* button : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    const QIcon icon = button->icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(VisiblePixels(icon.pixmap(button->iconSize()).toImage()), 10);
    if (button->isCheckable()) {
      EXPECT_GT(VisiblePixels(icon.pixmap(button->iconSize(), QIcon::Normal, QIcon::On).toImage()), 10);
    }
  }
  // The layout entries show their pictures; the Pano entries show none by design.
  for (QAction* entry : bar->ViewModeMenu()->actions()) {
    SCOPED_TRACE(entry->text().toStdString());
    EXPECT_GT(VisiblePixels(entry->icon().pixmap(25, 25).toImage()), 10);
  }
  // Pictures named in style sheets: a missing file would leave the arrow or check box empty.
  QStringList sheetFiles = SheetPictures(bar->ViewModeMenu()->styleSheet());
  sheetFiles << SheetPictures(bar->SettingsForm()->settingsWidget->styleSheet())
             << SheetPictures(TStyleDialog::DialogStyleSheet());
  EXPECT_GE(sheetFiles.size(), 7);
  for (const QString& file : sheetFiles) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

TEST_F(MainToolbar, MenusOfferTheirEntriesOnTheirButtons) {
  TMainToolbar* bar = Make();
  EXPECT_EQ(bar->btnSave->menu(), bar->SaveMenu());
  EXPECT_EQ(bar->btnTools->menu(), bar->ToolsMenu());
  EXPECT_EQ(bar->btnViewMode->menu(), bar->ViewModeMenu());
  EXPECT_EQ(bar->btnReports->menu(), bar->ReportsMenu());
  EXPECT_EQ(bar->btnSave->popupMode(), QToolButton::InstantPopup);

  struct Case {
    const QMenu* menu;
    QStringList entries;
  } const cases[] = {
      {bar->SaveMenu(),
       {"Save Project", "Export to STL File", "Export each object to its STL File",
        "Export Manufacturing Tools as Groups", "Export Manufacturing Tools as separate objects", "Implant Report"}},
      {bar->ToolsMenu(),
       {"Bookmarks", "Find Measurements", "Change Orientation", "Trim Image", "Capture Screenshot", "Filter Image",
        "Probe Tool", "Volume Measurement", "Bone/Tissue Removal", "Generate Surface", "Start Wizard",
        "Teeth/Prosthesis/Objects Wizard", "STL Registration Wizard", "STL Library...", "Export Guide Tools...",
        "Import Guide Tools...", "Settings...", "About..."}},
      {bar->ToolsMenu()->findChild<QMenu*>("mnuChangeOrientation"),
       {"Flip X", "Flip Y", "Flip Z", "Rotate Axial 90 +", "Rotate Axial 90 -", "Rotate Coronal 90 +",
        "Rotate Coronal 90 -", "Rotate Sagittal 90 +", "Rotate Sagittal 90 -"}},
      {bar->ToolsMenu()->findChild<QMenu*>("mnuSTLRegistration"), {"From STL", "From Volume"}},
      {bar->ViewModeMenu(), {"&MPR", "Pano", "&Implant", "&Airways", "&TMJ", "&Cephalometry"}},
      {bar->PanoMenu(), {"Dental Pano Wizard", "Custom Pano", "Open Pano Layout"}},
      {bar->ReportsMenu(), {"Implant Report", "Clear Items From the Report", "Report Editor"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.menu, nullptr);
    SCOPED_TRACE(c.menu->objectName().toStdString());
    EXPECT_EQ(EntryTexts(c.menu), c.entries);
  }
  // The layout pictures of the View Mode menu are drawn 60 pixels large.
  EXPECT_EQ(bar->ViewModeMenu()->style()->pixelMetric(QStyle::PM_SmallIconSize), 60);
  QAction* probe = nullptr;
  for (QAction* a : bar->ToolsMenu()->actions())
    if (a->text() == "Probe Tool") probe = a;
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->isCheckable());
  for (QAction* a : bar->PanoMenu()->actions()) EXPECT_EQ(a->data(), QVariant(0));
}

TEST_F(MainToolbar, EditionsVaryTheMenusAndButtons) {
  struct Case {
    int edition;
    QStringList save;
    QStringList viewMode;
    bool reportsMenu;
    bool borderless;
  } const cases[] = {
      {-1,
       {"Save Project", "Export to STL File", "Export each object to its STL File",
        "Export Manufacturing Tools as Groups", "Export Manufacturing Tools as separate objects", "Implant Report"},
       {"&MPR", "Pano", "&Implant", "&Airways", "&TMJ", "&Cephalometry"},
       true,
       false},
      {TMainToolbar::EditionLab,
       {"Save Project", "Export to STL File", "Export each object to its STL File"},
       {"&MPR", "Pano", "&Implant", "&Airways", "&TMJ", "&Cephalometry"},
       false,
       false},
      {TMainToolbar::EditionClinic,
       {"Save Project", "Export to STL File", "Export each object to its STL File",
        "Export Manufacturing Tools as Groups", "Export Manufacturing Tools as separate objects", "Implant Report"},
       {"&MPR", "Pano", "&Implant", "&Cephalometry"},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    for (int i = 0; i < TMainToolbar::kEditionCount; ++i)
      WriteSettingInt("MainSettings", TMainToolbar::EditionKey(i), i == c.edition ? 1 : 0);
    TMainToolbar* bar = Make();
    for (int i = 0; i < TMainToolbar::kEditionCount; ++i) EXPECT_EQ(bar->EditionFlag(i), i == c.edition);
    EXPECT_EQ(EntryTexts(bar->SaveMenu()), c.save);
    EXPECT_EQ(EntryTexts(bar->ViewModeMenu()), c.viewMode);
    EXPECT_EQ(bar->ReportsMenu() != nullptr, c.reportsMenu);
    EXPECT_EQ(bar->btnReports->menu() != nullptr, c.reportsMenu);
    EXPECT_EQ(bar->btnReports->toolTip(), c.reportsMenu ? "Report Editor" : "Implant Report");
    EXPECT_EQ(bar->btnUndo->styleSheet().contains("border-width: 0px;"), c.borderless);
    EXPECT_EQ(bar->btnTools->styleSheet().contains("menu-indicator  {image: none;}"), c.borderless);
    // The kit's dialogs take their button look from the living toolbar's edition.
    EXPECT_EQ(EditionStyleProvider(), bar);
    TButton ok;
    TStyleDialog::ApplyOkButtonStyle(&ok);
    const char* const background = c.edition == TMainToolbar::EditionLab      ? "qlineargradient"
                                   : c.edition == TMainToolbar::EditionClinic ? "background-color: white;"
                                                                              : "background-color: black;";
    EXPECT_TRUE(ok.styleSheet().contains(background)) << ok.styleSheet().toStdString();
    toolbar.reset();
    EXPECT_EQ(EditionStyleProvider(), nullptr) << "a destroyed toolbar leaves no provider behind";
  }
}

// Qt's warnings while the test's code runs.
class QtWarnings {
 public:
  QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Record); }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& Messages() {
    static QStringList messages;
    return messages;
  }

 private:
  static void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) Messages() << text;
  }
  QtMessageHandler previous_ = nullptr;
};

TEST_F(MainToolbar, StyleSheetsParseCleanly) {
  QtWarnings::Messages().clear();
  const QtWarnings warnings;
  TMainToolbar* bar = Make();
  bar->show();
  for (QMenu* menu : {bar->SaveMenu(), bar->ToolsMenu(), bar->ViewModeMenu(), bar->PanoMenu(), bar->ReportsMenu()}) {
    menu->popup(QPoint(10, 10));
    vltest::Settle(2);
    menu->hide();
  }
  for (QDialog* dialog : {bar->SettingsDialog(), bar->ContrastDialog(), bar->ReportDialog()}) {
    dialog->show();
    vltest::Settle(2);
    dialog->hide();
  }
  vltest::Settle(4);
  for (const QString& message : QtWarnings::Messages())
    EXPECT_FALSE(message.contains("style", Qt::CaseInsensitive) || message.contains("parse", Qt::CaseInsensitive))
        << message.toStdString();
}

TEST(MyStyle, FixesOnlyTheMenuIconSize) {
  vltest::App();
  const MyStyle standard;
  const MyStyle large(96);
  QProxyStyle base;
  EXPECT_EQ(standard.pixelMetric(QStyle::PM_SmallIconSize), 60);
  EXPECT_EQ(large.pixelMetric(QStyle::PM_SmallIconSize), 96);
  EXPECT_EQ(large.pixelMetric(QStyle::PM_LargeIconSize), base.pixelMetric(QStyle::PM_LargeIconSize));
  EXPECT_EQ(large.pixelMetric(QStyle::PM_ButtonMargin), base.pixelMetric(QStyle::PM_ButtonMargin));
}

TEST_F(MainToolbar, OrientationSetsItsSizesAndMovesAreSignalled) {
  TMainToolbar* bar = Make();
  QSignalSpy moved(bar, &TMainToolbar::toolbarMovedSignal);
  bar->show();
  vltest::Settle();
  const int movesBefore = moved.count();
  bar->move(bar->pos() + QPoint(13, 7));
  vltest::Settle();
  EXPECT_GT(moved.count(), movesBefore);

  const auto resize = [bar] {
    QResizeEvent event(bar->size(), bar->size());
    QApplication::sendEvent(bar, &event);
  };
  bar->setOrientation(Qt::Vertical);
  resize();
  EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(bar->maximumWidth(), 140) << "fixed at 140 after the resize";
  EXPECT_EQ(bar->StatusInfo()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(bar->StatusInfo()->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(bar->StatusInfo()->maximumHeight(), 52);

  bar->setOrientation(Qt::Horizontal);
  EXPECT_EQ(bar->maximumWidth(), QWIDGETSIZE_MAX);
  resize();
  EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(bar->StatusInfo()->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
  EXPECT_EQ(bar->StatusInfo()->maximumHeight(), bar->btn3D->height() - 3);

  bar->setOrientation(Qt::Vertical);
  EXPECT_EQ(bar->maximumWidth(), 100) << "the orientation switch itself";
}

TEST_F(MainToolbar, LibraryFilesLiveInTheDataFolder) {
  TMainToolbar* bar = Make();
  struct Case {
    QSettings* library;
    const char* file;
  } const cases[] = {{bar->PinSleeveLibrary(), "sleeves.pin"},
                     {bar->PinModelLibrary(), "models.pin"},
                     {bar->ImplantSleeveLibrary(), "sleeves.imp"},
                     {bar->ImplantModelLibrary(), "models.imp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(QFileInfo(c.library->fileName()).fileName(), c.file);
    EXPECT_EQ(QFileInfo(c.library->fileName()).dir().canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(c.library->format(), QSettings::IniFormat);
    c.library->setValue("Tool A/Length", 4.5);
  }
  toolbar.reset();
  for (const Case& c : cases) {
    QSettings written(File(c.file), QSettings::IniFormat);
    EXPECT_DOUBLE_EQ(written.value("Tool A/Length").toDouble(), 4.5) << c.file;
  }
}

TEST_F(MainToolbar, DestructionRemovesTheReportWorkFilesOnly) {
  const QStringList work = {"implantSettings.xml", "implantReport.xml"};
  Make();
  for (const QString& name : work + QStringList{"keep.xml", "patientinfo.xml"}) {
    QFile f(File(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  toolbar.reset();
  for (const QString& name : work) EXPECT_FALSE(QFile::exists(File(name))) << name.toStdString();
  EXPECT_TRUE(QFile::exists(File("keep.xml")));
  // The browser's hand-over file stays for the next run.
  EXPECT_TRUE(QFile::exists(File("patientinfo.xml")));
  // Missing work files are no trouble for the next one.
  Make();
  toolbar.reset();
  EXPECT_TRUE(QFile::exists(File("keep.xml")));
}

TEST_F(MainToolbar, LibraryPagesFollowTheFilesAndTheirLastShownTool) {
  {
    QSettings sleeves(File("sleeves.imp"), QSettings::IniFormat);
    for (const char* tool : {"Alpha__S1", "Beta__S2", "Gamma__S3"}) sleeves.setValue(QString(tool) + "/dExt", 5.0);
    QSettings pins(File("sleeves.pin"), QSettings::IniFormat);
    pins.setValue("Pin One/dExt", 2.0);
  }
  WriteSettingString("MainSettings", "LastSleeveSetting", "Beta__S2");
  TMainToolbar* bar = Make();
  Ui_settingsDialog* form = bar->SettingsForm();
  QComboBox* sleeves = form->implantSleeve.selector;
  ASSERT_EQ(sleeves->count(), 3);
  EXPECT_EQ(sleeves->currentText(), "Beta__S2") << "the last-shown tool";
  EXPECT_EQ(form->pinSleeve.selector->currentText(), "Pin One") << "no last-shown tool: the first";
  EXPECT_EQ(form->implantModel.selector->count(), 0);

  sleeves->setCurrentIndex(2);
  EXPECT_EQ(ReadSettingString("MainSettings", "LastSleeveSetting", QString()), "Gamma__S3");

  form->implantSleeve.defaultButton->click();
  EXPECT_EQ(ReadSettingString(QString(), "LastSleeveUsed", QString()), "Gamma__S3");

  QSignalSpy changed(bar, &TMainToolbar::implantSleevesChangedSignal);
  form->implantSleeve.deleteButton->click();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), -1);
  EXPECT_EQ(bar->ImplantSleeveLibrary()->childGroups(), QStringList({"Alpha__S1", "Beta__S2"}));
  EXPECT_EQ(QSettings(File("sleeves.imp"), QSettings::IniFormat).childGroups(), QStringList({"Alpha__S1", "Beta__S2"}));
  EXPECT_EQ(sleeves->count(), 2);
  EXPECT_EQ(sleeves->currentText(), "Alpha__S1") << "the deleted tool was the last shown";

  QSignalSpy pinChanged(bar, &TMainToolbar::pinSleevesChangedSignal);
  form->pinSleeve.deleteButton->click();
  form->pinSleeve.deleteButton->click();  // nothing left: nothing happens
  EXPECT_EQ(pinChanged.count(), 1);
  EXPECT_EQ(form->pinSleeve.selector->count(), 0);
  WriteSettingString("MainSettings", "LastSleeveSetting", QString());
}

TEST_F(MainToolbar, SpeedSlidersShowFramesPerSecond) {
  Ui_settingsDialog* form = Make()->SettingsForm();
  struct Case {
    int position;
    const char* label;
  } const cases[] = {{1, "0.2"}, {5, "1"}, {25, "5"}, {100, "20"}, {33, "6.6"}};
  for (int i = 0; i < Ui_settingsDialog::kSliderCount; ++i) {
    for (const Case& c : cases) {
      // From another position, so the slider reports the change.
      form->Slider(i)->setValue(c.position == 2 ? 3 : 2);
      form->Slider(i)->setValue(c.position);
      EXPECT_EQ(form->SliderLabel(i)->text(), c.label) << i << " at " << c.position;
    }
  }
}

TEST_F(MainToolbar, SettingsOpenOnTheAskedPageAndKeepTheNavigationBarChoice) {
  TMainToolbar* bar = Make();
  QDialog* dialog = bar->SettingsDialog();
  struct Case {
    int tab;
    int shown;
    bool navigationBars;
  } const cases[] = {{3, 3, true}, {0, 0, false}, {9, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    int pageWhileOpen = -1;
    // The switch opens as stored, so an OK without changes keeps the zapper toolbars as they are.
    const bool stored = ReadSettingInt("MainSettings", "ShowZappers", 0) == 1;
    bool startedAsStored = false;
    QTimer::singleShot(0, dialog, [&] {
      pageWhileOpen = bar->SettingsForm()->settingsWidget->currentIndex();
      startedAsStored = bar->SettingsForm()->hideZappersCheckBox->isChecked() == stored;
      bar->SettingsForm()->hideZappersCheckBox->setChecked(c.navigationBars);
      dialog->accept();
    });
    bar->settingsSelected(c.tab);
    EXPECT_EQ(pageWhileOpen, c.shown);
    EXPECT_TRUE(startedAsStored);
    EXPECT_EQ(ReadSettingInt("MainSettings", "ShowZappers", -1), c.navigationBars ? 1 : 0);
  }
  // "Settings..." of the Tools menu opens the same dialog; Cancel writes nothing.
  WriteSettingInt("MainSettings", "ShowZappers", 7);
  bool opened = false;
  QTimer::singleShot(0, dialog, [&] {
    opened = dialog->isVisible();
    bar->SettingsForm()->hideZappersCheckBox->setChecked(true);
    dialog->reject();
  });
  for (QAction* a : bar->ToolsMenu()->actions())
    if (a->text() == "Settings...") a->trigger();
  EXPECT_TRUE(opened);
  EXPECT_EQ(ReadSettingInt("MainSettings", "ShowZappers", -1), 7);
}

}  // namespace
