#pragma once
// TVLOpenerToolbar: the study browser's 88-pixel top bar, on the form the planner's mode toolbar
// shares (TVLMainToolbar).  It is where the user imports DICOM data (Import opens the import
// chooser, whose four keys go out through importMenuClickedSignal), starts tray work in the
// planner (Extras: a new tray from a 3D object file, or a saved tray project), exports the current
// study or series (Export opens the export chooser, whose keys leave through the same signal),
// opens the current series (the 3D menu) or prepares a fusion (the plus menu), and reaches the
// More menu (language, settings, library download, help, about, user manual).  It also carries
// the window buttons of the frameless full-screen browser (shown while the pointer is on the right
// logo), switches between the full and the normal window, and shows the program's version.
//
// The version: "version.txt" beside the program when it exists (its whole text), else the build
// stamp "counter.txt" (YYYYMMDD.HH, which the build writes and every start rewrites from this
// file's compile time; a read-only installation keeps the build's file).
//
// Files: TVLOpenerToolbar.cpp (construction, menus, browser buttons, menu placement),
// TVLOpenerToolbarActions.cpp (the choosers, tray starts, window states, links), BuildStamp.cpp
// (the stamp and the version text).
//
// Lives on the GUI thread; a child of the browser window, which is the parent of every chooser,
// dialog and cover the bar opens.

#include "TVLMainToolbar.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>

class KelmoOpen;
class QAction;
class QIcon;
class QMenu;
class QWidgetAction;
class TLanguageWidget;
class TLoader;
class TVLButton;
class TVLImportExportWidget;

class TVLOpenerToolbar : public TVLMainToolbar {
  Q_OBJECT
 public:
  // `parent` is the browser window (any widget in tests: the browser's services are then left
  // out).
  explicit TVLOpenerToolbar(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TVLOpenerToolbar() override;

  // Re-purposes Groups as Import, Save as Export and Extras as the tray starter; called once by
  // the browser window after it has enabled and disabled the bar's buttons.
  void SetUpBrowserButtons();
  // Re-purposes Matching as the 3D button and Ruler as the fusion button, each with an empty
  // menu (threeDMenu, plusMenu) that the browser window fills with its entries.
  void SetUpOpenButtons();

  // Entries of the More menu, in menu order.
  enum MoreEntry {
    MoreLanguage = 0,
    MoreScreenshot,
    MoreBackgroundColour,
    MoreSettings,
    MoreDownloadLibrary,
    MoreHelp,
    MoreInfo,
    MoreUsersManual,
    kMoreEntryCount
  };
  QAction* MoreAction(MoreEntry entry) const { return moreActions[size_t(entry)]; }

  // The icon of the image file with a half-transparent grey cover as its disabled picture.
  static QIcon MakeGreyedIcon(const QString& imageFile);
  // The rules of the bar's menus.
  static QString MenuStyleSheet();

  // ---- state ----
  QMenu* scanActionsMenu = nullptr;
  QMenu* extrasMenu = nullptr;
  QMenu* sectionalViewMenu = nullptr;
  QMenu* moreMenu = nullptr;  // no parent: deleted by the destructor
  std::array<QAction*, kMoreEntryCount> moreActions{};
  QMenu* trayMenu = nullptr;
  // The browser's 3D menu (open a series) and plus menu (fusion), made by SetUpOpenButtons.
  QMenu* threeDMenu = nullptr;
  QMenu* plusMenu = nullptr;
  std::array<QAction*, 2> trayActions{};
  std::array<QWidget*, 4> menuTopStrips{};
  std::array<QWidgetAction*, 4> menuTopStripActions{};
  QWidget* parentWindow = nullptr;
  // True while the window is frameless and maximised (true at construction).
  bool fullState = true;
  // The window rectangle to return to from the full state; empty until known.
  QRect savedNormalGeometry{0, 0, -1, -1};
  QString versionText;
  // True when versionText came from version.txt.
  bool versionFromFile = false;
  QPointer<TVLImportExportWidget> chooser;
  QPointer<TLanguageWidget> languageChooser;

  // ---- hooks (tests replace them) ----
  // Asks for one file to open (parent, caption, start folder, filter); empty when cancelled.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> openFileName;
  // Runs the loader once its fields are set.
  std::function<void(TLoader&)> runLoader;

 Q_SIGNALS:
  void importMenuClickedSignal(const QString& key);

 public Q_SLOTS:
  void showWindowButtons();
  void hideWindowButtons();
  void switchWindowStates();
  void importClicked();
  // The export chooser: its four keys ("write_to_cd", "write_to_folder",
  // "open_series_in_explorer", "zip_series") go out through importMenuClickedSignal; the browser's
  // panels hide while it is open.
  void exportClicked();
  void trayClicked();
  void trayCreateClicked();
  void openTrayProjectClicked();
  void importDialogClicked();
  void aboutClicked();
  void vlHelpClicked();
  void changeLanguageSelected();
  void importExportClosed();
  void showUsersManual();

 protected:
  // Places the menus under their buttons when they show.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpButtons();
  void BuildMenus();
  void SetUpWindowControls();
  QMenu* NewMenu(QWidget* parent);
  KelmoOpen* Browser() const;
  // The browser's options.ini (null outside the browser).
  QString ReadOption(const QString& key) const;
  void WriteOption(const QString& key, const QString& value) const;
  // The start folder of the tray file dialogs: the folder given on the command line, else the
  // setting.
  QString TrayStartFolder(const QString& settingKey) const;
  // The rectangle the first switch out of the full state uses when no normal one is known.
  QRect DefaultNormalGeometry() const;
  // One tile of a chooser that emits a key: its text (translated here) and the key.
  struct ChooserTile {
    const char* text;
    const char* key;
  };
  // Replaces the chooser panel by a new one over the browser window with the title and four key
  // tiles (upper left, upper right, lower left, lower right) showing `icon`; the `disabled`
  // buttons stay disabled until it closes (importExportClosed).
  void OpenKeyChooser(const QString& objectName, const QString& title, const ChooserTile (&tiles)[4],
                      const QString& icon, std::initializer_list<TVLButton*> disabled);
};
