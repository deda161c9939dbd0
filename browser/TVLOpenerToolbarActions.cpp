// The browser toolbar's actions: the import and tray choosers, the tray starts, the switch between
// the full and the normal window, and the help, manual, language and about entries.

#include "TVLOpenerToolbar.h"

#include "AboutDialog.h"
#include "DisconnectSignals.h"
#include "KelmoOpen.h"
#include "ResourcePaths.h"
#include "TLanguageOpener.h"
#include "TLanguageWidget.h"
#include "TLoader.h"
#include "TSimpleLogger.h"
#include "TVLButton.h"
#include "TVLImportExportWidget.h"
#include "VLImportExporForm.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

// The help pages, unless options.ini names others under MainHelpLink.
const char* const kDefaultHelpLink = "https://help.varnolith.org/";

// Half the window's width and height, rounded to the nearest pixel.
QPoint HalfSize(const QWidget* window) { return {(window->width() + 1) / 2, (window->height() + 1) / 2}; }

}  // namespace

// ---- import chooser ----

void TVLOpenerToolbar::OpenKeyChooser(const QString& objectName, const QString& title, const ChooserTile (&tiles)[4],
                                      const QString& icon, std::initializer_list<TVLButton*> disabled) {
  // Removes an earlier chooser first, so at most one exists. Deleting a null pointer does nothing,
  // and the QPointer turns null by itself if the chooser is destroyed elsewhere.
  delete chooser.data();
  chooser = new TVLImportExportWidget(parentWindow);
  chooser->setObjectName(objectName);
  VLImportExporForm* form = chooser->CreateForm();
  form->titleLabel->setText(title);
  form->closeBtn->setIcon(QIcon(ResourceVLFolder() + QStringLiteral("close-window.png")));
  form->closeBtn->setText(QString());
  connect(form->closeBtn, &QToolButton::clicked, chooser.data(), &QWidget::close);

  TVLButton* const buttons[4] = {form->upperLeftBtn, form->upperRightBtn, form->lowerLeftBtn, form->lowerRightBtn};
  // Tile i goes to button i, so the order of the caller's table decides the place of each key on
  // the panel.
  for (int i = 0; i < 4; ++i) {
    TVLButton* button = buttons[i];
    button->SetText(tr(tiles[i].text), Qt::ToolButtonTextBesideIcon);
    button->SetIcon(icon, false);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background-color: transparent;}"));
    button->dialogButton = true;
    // The four buttons share one slot, and this property is how importDialogClicked tells them
    // apart. The name used here and there must stay the same.
    button->setProperty("name", QString::fromLatin1(tiles[i].key));
    connect(button, &QAbstractButton::clicked, this, &TVLOpenerToolbar::importDialogClicked);
  }

  // importExportClosed enables fixed buttons and does not know this list, so a button newly added
  // to a caller's list needs a matching line there.
  for (TVLButton* button : disabled) button->setEnabled(false);
  chooser->SetOverlayOpacity(50);
  // Set before show(), because changing the window flags hides a widget that is already visible.
  chooser->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // Centres the 640 by 296 panel on the browser window by stepping back half its size, 320 and
  // 148. In a 1920 by 1080 window the half is (960, 540) and the panel's corner lands at (640,
  // 392), which is then converted to screen coordinates.
  const QPoint half = HalfSize(parentWindow);
  chooser->setGeometry(QRect(parentWindow->mapToGlobal(QPoint(half.x() - 320, half.y() - 148)), QSize(640, 296)));
  chooser->show();
  vl::kit::DisconnectOwnSignals(chooser.data());
  // Connected after the disconnect above, so this connection is still in place when the chooser
  // closes; without it the disabled buttons and hidden panels would not come back.
  connect(chooser.data(), &TVLImportExportWidget::closingImportExport, this, &TVLOpenerToolbar::importExportClosed);
}

void TVLOpenerToolbar::importClicked() {
  if (!parentWindow) return;
  // The keys are passed on unchanged to the receivers of importMenuClickedSignal, so they must
  // match what those expect. The texts are only marked for translation here; OpenKeyChooser
  // translates them when it opens.
  const ChooserTile tiles[4] = {{QT_TR_NOOP("DICOM files"), "import_file"},
                                {QT_TR_NOOP("Zipped DICOM/Project files"), "import_zip"},
                                {QT_TR_NOOP("DICOM files from folder"), "import_directory"},
                                {QT_TR_NOOP("Only Axial DICOM files from folder"), "import_directory_axial"}};
  OpenKeyChooser(QStringLiteral("importChooser"), tr("What do you want to import"), tiles,
                 ResourceVLFolder() + QStringLiteral("opener/export_24px.png"), {ui.btnGroups, ui.btnMore});
}

void TVLOpenerToolbar::exportClicked() {
  if (!parentWindow) return;
  // The CD entries act on the current study, the other two on the current series.
  const ChooserTile tiles[4] = {{QT_TR_NOOP("Write To CD"), "write_to_cd"},
                                {QT_TR_NOOP("Write To Folder"), "write_to_folder"},
                                {QT_TR_NOOP("Open DICOM series in explorer"), "open_series_in_explorer"},
                                {QT_TR_NOOP("Zip/Upload DICOM series"), "zip_series"}};
  // The panels come back in importExportClosed, so hiding them relies on the chooser reporting its
  // close. Outside the browser there are no panels and the chooser still opens.
  if (KelmoOpen* browser = Browser()) browser->SetPanelsVisible(false);
  OpenKeyChooser(QStringLiteral("exportChooser"), tr("What do you want to export"), tiles,
                 ResourceVLFolder() + QStringLiteral("opener/export-tile_24px.png"), {ui.btnGroups, ui.btnMore, ui.btnSave});
}

void TVLOpenerToolbar::importDialogClicked() {
  // sender() is set only while a signal is calling this slot; a direct call finds null and does
  // nothing.
  const QObject* source = sender();
  if (source == nullptr) return;
  // The key is copied before the chooser closes, so it stays valid whatever closing does to the
  // button it came from.
  const QString key = source->property("name").toString();
  // The chooser has done its work: it leaves before the import's dialogs and messages come, so
  // none of them opens behind it and nothing is left standing after them.
  if (chooser) chooser->close();
  emit importMenuClickedSignal(key);
}

void TVLOpenerToolbar::importExportClosed() {
  // Serves both choosers, so it restores more than the import chooser changed; showing panels or
  // enabling buttons that are already so does no harm.
  if (KelmoOpen* browser = Browser()) browser->SetPanelsVisible(true);
  ui.btnGroups->setEnabled(true);
  ui.btnMore->setEnabled(true);
  ui.btnExpert->setEnabled(true);
  // Save is the browser's Export button once SetUpBrowserButtons has run.
  if (Browser()) ui.btnSave->setEnabled(true);
}

// ---- trays ----

void TVLOpenerToolbar::trayClicked() {
  if (!parentWindow) return;
  const QPoint half = HalfSize(parentWindow);
  const int width = parentWindow->width();
  // Two covers lie over the window behind the dialog: the shade dims all of it and the band
  // darkens a strip across the middle. Both are held by unique_ptr, so they disappear when this
  // method returns, however the dialog ended.
  auto shade = std::make_unique<QWidget>(parentWindow);
  shade->setAttribute(Qt::WA_StyledBackground);
  shade->setGeometry(parentWindow->rect());
  shade->setStyleSheet(QStringLiteral("QWidget { background-color: rgba(0, 0, 0, 50%); }"));
  auto band = std::make_unique<QWidget>(parentWindow);
  band->setAttribute(Qt::WA_StyledBackground);
  // QRect's second corner is inclusive, hence width - 1 and + 147: the rows from half - 148 to
  // half + 147 are 296, exactly the dialog's height.
  band->setGeometry(QRect(QPoint(0, half.y() - 148), QPoint(width - 1, half.y() + 147)));
  band->setStyleSheet(QStringLiteral("QWidget { background-color: rgba(0, 0, 0, 92%); }"));
  shade->show();
  band->show();

  auto dialog = std::make_unique<QDialog>(parentWindow);
  dialog->setObjectName(QStringLiteral("trayChooser"));
  auto form = std::make_unique<VLImportExporForm>();
  form->setupUi(dialog.get());
  form->titleLabel->setText(tr("What do you want to do?"));
  form->closeBtn->setIcon(QIcon(ResourceVLFolder() + QStringLiteral("close-window.png")));
  form->closeBtn->setText(QString());
  connect(form->closeBtn, &QToolButton::clicked, dialog.get(), &QDialog::accept);
  // The form has four tiles and this question needs two, so the lower pair is hidden.
  form->lowerLeftBtn->hide();
  form->lowerRightBtn->hide();
  const QString icon = ResourceVLFolder() + QStringLiteral("18px/create-tray18px.png");
  form->upperLeftBtn->SetText(tr("Create New Tray"), Qt::ToolButtonTextBesideIcon);
  form->upperRightBtn->SetText(tr("Open Tray Project"), Qt::ToolButtonTextBesideIcon);
  for (TVLButton* button : {form->upperLeftBtn, form->upperRightBtn}) {
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background-color: #232323;}"));
    button->SetIcon(icon, false);
    button->setIconSize(QSize(24, 24));
    button->dialogButton = true;
  }
  // These are the same slots other parts of the bar can call, so the path, the settings and the
  // loader are handled there and not in this method.
  connect(form->upperLeftBtn, &QAbstractButton::clicked, this, &TVLOpenerToolbar::trayCreateClicked);
  connect(form->upperRightBtn, &QAbstractButton::clicked, this, &TVLOpenerToolbar::openTrayProjectClicked);

  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // The same centring as in OpenKeyChooser, which puts the dialog exactly over the band.
  dialog->setGeometry(QRect(parentWindow->mapToGlobal(QPoint(half.x() - 320, half.y() - 148)), QSize(640, 296)));
  // Blocks until the dialog ends, and the tray slots run inside this call. Afterwards the locals
  // are destroyed in reverse order: form, dialog, band, shade.
  dialog->exec();
}

QString TVLOpenerToolbar::ReadOption(const QString& key) const {
  const KelmoOpen* browser = Browser();
  // A missing key gives an empty string, as does a missing browser or settings object, so callers
  // treat "not set" and "not available" alike.
  return browser && browser->Settings() ? browser->Settings()->value(key).toString() : QString();
}

void TVLOpenerToolbar::WriteOption(const QString& key, const QString& value) const {
  const KelmoOpen* browser = Browser();
  // Without a browser or settings the value is dropped silently and the action goes on.
  if (browser && browser->Settings()) browser->Settings()->setValue(key, value);
}

QString TVLOpenerToolbar::TrayStartFolder(const QString& settingKey) const {
  // The folder given on the command line, which the start stored for this run only.
  const QString commandLinePath = ReadOption(QStringLiteral("MainSettings/VL_FOLDER"));
  // The command line folder wins even when the setting holds a newer path. With neither, the
  // result is empty and the file dialog picks its own start folder.
  return commandLinePath.isEmpty() ? ReadOption(settingKey) : commandLinePath;
}

void TVLOpenerToolbar::trayCreateClicked() {
  const QString path = openFileName(this, tr("Select 3D Object"), TrayStartFolder(QStringLiteral("Implant/ObjectsPath")),
                                    tr("3D Files (*.stl *.obj *.off)"));
  // Cancelling leaves the remembered path and the loader as they were.
  if (path.isEmpty()) return;
  // Stores the whole file path, not just its folder. Qt's file dialog accepts that as a start and
  // preselects the file next time. It is stored before the loader check, so the choice is
  // remembered even when nothing can be loaded.
  WriteOption(QStringLiteral("Implant/ObjectsPath"), path);
  KelmoOpen* browser = Browser();
  if (!browser || !browser->Loader()) return;
  TLoader& loader = *browser->Loader();
  // The loader belongs to the browser and keeps its fields between runs. The project path and the
  // file list are therefore cleared, or an earlier start could leak into this one.
  loader.objectFilePath = path;
  loader.projectPath.clear();
  // absolutePath() has no trailing slash, so one is added: "C:/scans/jaw.stl" gives "C:/scans/".
  loader.targetFolder = QFileInfo(path).absolutePath() + "/";
  loader.fileList.clear();
  loader.volumeKind = 2;
  GlobalLog("TVLOpenerToolbar: a new tray on " + path);
  runLoader(loader);
}

void TVLOpenerToolbar::openTrayProjectClicked() {
  const QString path = openFileName(this, tr("Select Tray Project"), TrayStartFolder(QStringLiteral("MainSettings/TrayProjects")),
                                    tr("Project Files (*.pr)"));
  if (path.isEmpty()) return;
  WriteOption(QStringLiteral("MainSettings/TrayProjects"), path);
  KelmoOpen* browser = Browser();
  if (!browser || !browser->Loader()) return;
  // The loader adds ".pr" itself; a name without it is handed on whole, so the loader's message
  // names the file the user chose.
  const QString project = path.endsWith(QLatin1String(".pr")) ? path.left(path.size() - 3) : path;
  TLoader& loader = *browser->Loader();
  // Both fields get the same shortened path; a filled projectPath is what sets this start apart
  // from a new tray, which clears it.
  loader.objectFilePath = project;
  loader.projectPath = project;
  loader.targetFolder = QFileInfo(path).absolutePath() + "/";
  loader.fileList.clear();
  GlobalLog("TVLOpenerToolbar: the tray project " + path);
  runLoader(loader);
}

// ---- window states ----

QRect TVLOpenerToolbar::DefaultNormalGeometry() const {
  // Takes the screen the window is on, then the primary one, then a fixed 1280 by 800 area if
  // there is no screen at all.
  const QScreen* screen = parentWindow && parentWindow->screen() ? parentWindow->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  // Three quarters of the area, centred; multiplying first keeps the integer division from losing
  // more than a fraction. A 1920 by 1040 area gives 1440 by 780. Its centre is (959, 519), as
  // QRect halves inclusive edges, so the corner is (239, 129).
  const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
  return QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

void TVLOpenerToolbar::switchWindowStates() {
  if (!parentWindow) return;
  // The flag is flipped first, so the branches below describe the state being entered. It has to
  // match the window's real state before the call, or the switch goes the wrong way.
  fullState = !fullState;
  // The full or normal state is kept in the browser's own settings, apart from the options that
  // ReadOption uses. It may be null, and the switch then works without being remembered.
  QSettings* browserSettings = Browser() ? Browser()->BrowserSettings() : nullptr;
  if (!fullState) {
    parentWindow->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    parentWindow->setWindowState(parentWindow->windowState() & ~Qt::WindowMaximized);
    // Changing the window flags hides the window, so it has to be shown again, here and in the
    // other branch.
    parentWindow->show();
    parentWindow->update();
    // The rectangle the window had when it went full (its client area, so the title bar it gets
    // back does not shrink it); a window that was never normal in this run takes a rectangle of
    // its own rather than an empty one.
    parentWindow->setGeometry(savedNormalGeometry.isValid() && !savedNormalGeometry.isEmpty() ? savedNormalGeometry
                                                                                              : DefaultNormalGeometry());
    parentWindow->show();
    parentWindow->update();
    ui.restoreBtn->SetIcon(ResourceVLFolder() + QStringLiteral("button-middle_maximize.png"), false);
    if (browserSettings) browserSettings->setValue(QStringLiteral("MainForm/GeometryFull"), false);
  } else {
    // Read before the flags and the state change, because afterwards geometry() would describe the
    // full window and the normal rectangle would be lost.
    savedNormalGeometry = parentWindow->geometry();
    parentWindow->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Adds the maximised bit and leaves the other state bits alone; the other branch removes just
    // that bit.
    parentWindow->setWindowState(parentWindow->windowState() | Qt::WindowMaximized);
    parentWindow->show();
    parentWindow->update();
    if (browserSettings) browserSettings->setValue(QStringLiteral("MainForm/GeometryFull"), true);
    parentWindow->show();
    parentWindow->update();
    // The picture shows what the next click does: "smaller" while full, "maximize" while normal.
    ui.restoreBtn->SetIcon(ResourceVLFolder() + QStringLiteral("button-middle_smaller.png"), false);
  }
}

// Called when the pointer enters the right logo; the panel is a child of that logo, so it appears
// on top of it.
void TVLOpenerToolbar::showWindowButtons() { ui.windowCommandsPnl->show(); }

void TVLOpenerToolbar::hideWindowButtons() { ui.windowCommandsPnl->hide(); }

// ---- links and panels ----

void TVLOpenerToolbar::vlHelpClicked() {
  const KelmoOpen* browser = Browser();
  // The folder is joined to the file name without a separator, so ApplicationFolder() must end in
  // one.
  const QString folder = browser ? browser->ApplicationFolder() : QString();
  QString link = QLatin1String(kDefaultHelpLink);
  if (!folder.isEmpty()) {
    const QSettings options(folder + QStringLiteral("options.ini"), QSettings::IniFormat);
    // The built-in link is passed as the fallback, so a missing file or a missing key still opens
    // the default help.
    link = options.value(QStringLiteral("MainHelpLink"), link).toString();
  }
  // Tolerant parsing lets a hand-edited link with small mistakes, such as a space, still open.
  QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void TVLOpenerToolbar::showUsersManual() {
  // The file is not looked for: the system's viewer reports a missing one.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                QStringLiteral("/../manual/User Manual Korvandelstrom.pdf")));
}

void TVLOpenerToolbar::changeLanguageSelected() {
  // A second choice of the entry replaces the open panel instead of stacking another. The pointer
  // is cleared before the window check, so an early return does not leave it on the closed panel.
  if (languageChooser) languageChooser->close();
  languageChooser = nullptr;
  if (!parentWindow) return;
  languageChooser = new TLanguageOpener(parentWindow);
  languageChooser->ShowToolBox(240, 250, -1, -1);
  // Moved after ShowToolBox, so this position is the one that counts.
  languageChooser->move(200, 200);
}

void TVLOpenerToolbar::aboutClicked() {
  // Passes the version text read at construction, so the dialog and the toolbar's label come from
  // the same reading even if the file changes while the program runs.
  if (parentWindow) vl::about::RunAboutDialog(parentWindow, versionText);
}
