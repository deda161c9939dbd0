#pragma once
// TSTLWidget: the planner's implant STL library dialog.  The user picks, from the local library
// (<library root>/stldb, read by TSTLLibraryDatabase), an implant by manufacturer, model,
// diameter and length, and the parts that go with it: abutment company, type and size,
// secondary abutment, primary scan abutment, secondary scan abutment (healing cap), implant
// analogue company and analogue.  The planner's toolbar makes one instance and opens it per
// implant with ShowForImplant, which presets the trees from a TImplantParameters, runs the
// dialog modally and writes an accepted choice back.
//
// Three windows: the dialog (frameless; the form Ui_STLLibraryDialog with the four implant
// trees and the search), the abutment panel beside it (a frameless top-level window owned by the
// dialog; the form Ui_stlWidgetAbutmentsForm with the component trees, the preview holder, Apply
// and Cancel) and a small prosthesis dialog that nothing shows yet.  Sizes are designed for
// 1920 x 1080 and scaled per axis: the dialog at (10, M - 285) with 575 x 615 (M half the planner
// window's height), the panel at x 595 with width 1315 and the dialog's top and height.
//
// Selection: every tree lists one kind of entry; a click selects the entry, refills the trees
// below it and selects their first entries, so one click on a manufacturer yields a whole
// implant and its first scan abutment; a click on the selected entry deselects it and empties the
// trees below.  The remembered choice (implant side and components) is what Apply hands back.
// Recent choices (settings group "STL_library", four per category) move to the top of eight trees
// at every show and are updated at every Apply.
//
// Plain copies: accepted file fields name "<DecryptedFolder()><GUID>.stldec", restored from the
// stored library file when the choice is written back (RestorePlainCopy).
//
// Preview (TSTLWidgetPreview.cpp): the first opening puts a 3D presenter window without volume
// into the panel's preview holder (not on platforms without a window system: no OpenGL there).
// PreviewSelectedSTL rebuilds a preview TImplant from the choice at every change: each part's
// plain copy is restored anew into the restored-copy folder ("<file name>dec"; a name that is
// already such a copy, or every name while a preset runs, is loaded as it stands), a file that
// is not in the library is copied unchanged, a part without a usable copy is left out (the
// whole preview when it is the implant), and the implant stands upright at the origin with the
// choice's heights, colours and abutment angle; abutment and scan abutment overlap, so with both
// they are drawn as wireframes.  Before the window exists nothing is built (it would be
// seen nowhere); the run's end drops the preview.
//
// Library maintenance (copy in, the stored form, empty, ZIP export and import, reload) goes
// through TSTLLibraryMaintenance; its buttons stay hidden, and the hidden "Clear DB" button and
// the "Import Library" action of the hidden settings button are its only controls.
//
// Boxes go through the message sink; the file choosers through SetOpenFileChooser (those of the
// maintenance through TSTLLibraryMaintenance::SetFileChoosers).
// GUI thread only.

#include "TImplantParameters.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTreeWidgetItem;
class TImplant;
class TPresenterWindow3D;
class TSTLLibraryDatabase;
class TSTLLibraryMaintenance;
class TSTLWidgetItemDelegate;
class TTreeWidget;
class vtkRenderer;
struct Ui_STLLibraryDialog;
struct Ui_prosthesisSelectDialog;
struct Ui_stlWidgetAbutmentsForm;

using TTreeList = QList<TTreeWidget*>;

class TSTLWidget : public QDialog {
  Q_OBJECT
 public:
  // `startFlags` are the planner's run-mode flags: bit 2 connects the rename slots (and, with the
  // setting "STL_Library_Edit" = 1 and bit 0x40 clear, makes the items editable).
  explicit TSTLWidget(QWidget* parent = nullptr, int startFlags = 0);
  ~TSTLWidget() override;

  // Presets the dialog from the record, places it, runs it modally and writes the choice back.
  // True when the user applied (an empty choice included); false for Cancel, Escape or close,
  // which empty the record's implantName, implantFile and implantModel only.
  bool ShowForImplant(TImplantParameters& parameters);

  // The folder for plain copies, ending in "/": <per-user cache>/decs/ (under the data folder
  // while VARNOLITH_DATA_DIR points it elsewhere).  Made when missing.
  static QString DecryptedFolder();
  // The folder that holds the library "/stldb" (the user data folder, no trailing "/").
  static QString LibraryRootFolder();
  // Writes the plain copy of a library file in the compressed form: the inflated bytes of its
  // zlib stream, written whole or not at all.  An older copy of the same name goes first, so a
  // failed run never leaves a stale file to be loaded.  False, and no target, when the source is
  // missing ("Decrypt File failed! Input file does not exist: " through CatchException), is no
  // complete zlib stream (a truncated or damaged one is reported as "Decrypt File failed!
  // Filenames: "; one that is no zlib stream at all only logged, as callers copy such plain files)
  // or the copy cannot be written ("Decrypt File failed! Filenames: ").
  static bool DecryptFile(const QString& storedPath, const QString& plainPath);
  // The plain copy of any library file: DecryptFile for a zlib stream, a byte copy (through a
  // temporary file) for a file that does not begin like one, such as a plain STL.
  static bool RestorePlainCopy(const QString& storedPath, const QString& plainPath);
  // A maker name usable as one folder of the library: not empty, no "/" or "\", not "." or "..".
  static bool IsUsableFolderName(const QString& name);

  using OpenFileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filter)>;
  // Replaces the open-file dialog of the file-choosing slots (an empty function restores it).
  static void SetOpenFileChooser(OpenFileChooser chooser);

  // The trees by their tree names ("MANUFACTURER" ... "IMPLANT_ANALOGUE_COMPANY"); null for others.
  TTreeWidget* Tree(const QString& treeName) const;
  QWidget* AbutmentPanel() const { return abutmentPanel_; }
  Ui_STLLibraryDialog* LibraryForm() const { return libraryForm_.get(); }
  Ui_stlWidgetAbutmentsForm* AbutmentForm() const { return abutmentForm_.get(); }
  bool EditMode() const { return editMode_; }
  bool PreviewSuspended() const { return previewSuspended_; }
  // The preview's window (null before the first opening, and on platforms without a window
  // system) and the implant it shows (null when none).
  TPresenterWindow3D* PreviewWindow() const { return previewWindow_; }
  TImplant* PreviewImplant() const { return previewImplant_.get(); }
  const TSTLLibraryDatabase& Database() const { return *database_; }

  // The remembered choice, as a record (the files as the stored library paths).
  TImplantParameters CurrentChoice() const;

  // Moves the recently applied entries of eight trees to the top and re-sets their current items.
  void RestoreRecentChoices();
  // Empties `tree` and fills it from the library for the current choice, after clearing the
  // listed trees.
  void FillTree(TTreeWidget* tree, const TTreeList& treesToClear);

 public slots:
  void emptyDB();
  void searchChanged(const QString& text);
  void searchAbutmentChanged(const QString& text);
  void saveEncryptedFile(QString path, QString shortName);
  QString copyFile(QString filename, QString actualPath);
  QString copyFile(QString filename);
  void blockAllTrees(bool block);
  void clearTrees(TTreeList treesToClear);
  void manufacturerSelectionChanged(int key);
  void modelSelectionChanged(int key);
  void diameterSelectionChanged(int key);
  void lengthSelectionChanged(int key);
  void abutmentSelectionChanged(int key);
  void abutmentSizeSelectionChanged(int key);
  void showAllAbutmentsStateChanged(int state);
  void showAllScanAbutmentsStateChanged(int state);
  void manufacturerSelected(QTreeWidgetItem* item, int index);
  void modelSelected(QTreeWidgetItem* item, int index);
  void diameterSelected(QTreeWidgetItem* item, int index);
  void lengthTreeSelected(QTreeWidgetItem* item, int index);
  void abutmentSelected(QTreeWidgetItem* item, int index);
  void abutmentCompanySelected(QTreeWidgetItem* item, int index);
  void abutmentSizeSelected(QTreeWidgetItem* item, int index);
  void dlgAbutSelectSelected(QTreeWidgetItem* item, int index);
  void scanAbutmentSelected(QTreeWidgetItem* item, int index);
  void secondScanAbutmentSelected(QTreeWidgetItem* item, int index);
  void secondAbutmentSelected(QTreeWidgetItem* item, int index);
  void implantAnalogueSelected(QTreeWidgetItem* item, int index);
  void implantAnalogueCompanySelected(QTreeWidgetItem* item, int index);
  void manufacturerChanged(QTreeWidgetItem* item, int index);
  void modelChanged(QTreeWidgetItem* item, int index);
  void diameterChanged(QTreeWidgetItem* item, int index);
  void lengthTreeChanged(QTreeWidgetItem* item, int index);
  void abutmentChanged(QTreeWidgetItem* item, int index);
  void abutmentSizeChanged(QTreeWidgetItem* item, int index);
  void PreviewSelectedSTL();
  void selectProsthesisFilename();
  void selectAbutmentFilename();
  void selectImplantFilename();
  void selectScanAbutmentFilename();
  void selectByFileNames(QString implant_file_name, QString abutment_file_name);
  void selectByModelManufacturer(TImplantParameters parameters);
  void resetSelectionSlot();
  void removeScanAbutmentButtonSlot();
  void removeImplantAnalogueBtnSlot();
  void importDBSlot();
  void exportDBSlot();
  void editDB();
  bool isDBEmpty();
  void finishedImportSlot();
  void surgeryBtnSlot();
  void cadCamBtnSlot();
  void acceptClicked();
  void rejectClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Choice;  // the remembered selection

  void BuildTrees();
  void FinishForms();
  void ResetTreeChoices(const TTreeList& trees);
  void PlaceDialog();
  void PlaceAbutmentPanel();
  void WriteBack(TImplantParameters& parameters);
  void UpdateRecentChoices();
  QString FinishFile(const QString& storedPath, const QString& fileName, const QString& message) const;
  void ChooseFile(const char* settingsKey, bool prosthesis);
  // The toggle of a simple part (scan abutment, secondary abutment, healing cap): the clicked
  // key deselects the part when it is the chosen one, else becomes it and `lookUp` reads its file
  // and attributes.
  void SelectPart(QTreeWidgetItem* item, TTreeWidget* tree, QString& key, QString* name, QString& file,
                  const std::function<void()>& lookUp);
  void RefreshPreview();
  // TSTLWidgetPreview.cpp: the window (once), the old implant dropped without a frame of its own
  // (true when there was one), one frame of the preview, a part's plain copy, and a camera reset
  // with a render.
  void CreatePreviewWindow();
  bool DropPreview();
  void RenderPreview();
  QString RestorePreviewPart(const QString& storedName, const QString& company, const char* kindFolder);
  void ResetPreviewCamera();
  struct PreviewImplantDeleter {
    void operator()(TImplant* implant) const;
  };
  TSTLLibraryMaintenance& Maintenance();

  std::unique_ptr<Ui_STLLibraryDialog> libraryForm_;
  std::unique_ptr<Ui_stlWidgetAbutmentsForm> abutmentForm_;
  QWidget* abutmentPanel_ = nullptr;
  bool accepted_ = false;
  bool presetting_ = false;
  QString decryptedFolder_;
  bool firstShow_ = true;
  QString lastImplantFile_;
  QString lastAbutmentFile_;
  QString lastAnalogueFile_;
  std::unique_ptr<TSTLLibraryDatabase> database_;
  bool previewSuspended_ = true;
  bool editMode_ = false;
  int startFlags_ = 0;
  QWidget* previewHolder_ = nullptr;
  TPresenterWindow3D* previewWindow_ = nullptr;
  vtkRenderer* previewRenderer_ = nullptr;
  // Members go before the Qt children: the implant leaves its renderer while the preview window
  // still stands.
  std::unique_ptr<TImplant, PreviewImplantDeleter> previewImplant_;

  TTreeWidget* manufacturerTree_ = nullptr;
  TTreeWidget* modelTree_ = nullptr;
  TTreeWidget* diameterTree_ = nullptr;
  TTreeWidget* lengthTree_ = nullptr;
  TTreeWidget* abutmentTree_ = nullptr;
  TTreeWidget* abutmentCompanyTree_ = nullptr;
  TTreeWidget* abutmentSizeTree_ = nullptr;
  TTreeWidget* scanAbutmentTree_ = nullptr;
  TTreeWidget* secondAbutmentTree_ = nullptr;
  TTreeWidget* secondScanAbutmentTree_ = nullptr;
  TTreeWidget* analogueTree_ = nullptr;
  TTreeWidget* analogueCompanyTree_ = nullptr;
  TSTLWidgetItemDelegate* delegate_ = nullptr;

  std::unique_ptr<Choice> c_;
  std::unique_ptr<TSTLLibraryMaintenance> maintenance_;  // made on first use

  QDialog* prosthesisDialog_ = nullptr;
  std::unique_ptr<Ui_prosthesisSelectDialog> prosthesisForm_;
};
