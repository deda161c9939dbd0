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
// The forms, the trees, the selection cascade and the library maintenance are shared with the
// browser's dialog (TSTLLibraryDialog); its controls stay hidden here as there.
//
// Boxes go through the message sink; the file choosers through SetOpenFileChooser (those of the
// maintenance through TSTLLibraryMaintenance::SetFileChoosers).
// GUI thread only.

#include "TImplantParameters.h"
#include "TSTLLibraryDialog.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TImplant;
class TPresenterWindow3D;
class vtkRenderer;
struct Ui_prosthesisSelectDialog;

class TSTLWidget : public TSTLLibraryDialog {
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

  bool EditMode() const { return editMode_; }
  bool PreviewSuspended() const { return previewSuspended_; }
  // The preview's window (null before the first opening, and on platforms without a window
  // system) and the implant it shows (null when none).
  TPresenterWindow3D* PreviewWindow() const { return previewWindow_; }
  TImplant* PreviewImplant() const { return previewImplant_.get(); }

  // The remembered choice, as a record (the files as the stored library paths).
  TImplantParameters CurrentChoice() const;

  // Moves the recently applied entries of eight trees to the top and re-sets their current items,
  // reading the entries from the settings anew.
  void RestoreRecentChoices();

 public slots:
  void searchAbutmentChanged(const QString& text);
  void PreviewSelectedSTL() override;
  void selectProsthesisFilename();
  void selectByModelManufacturer(TImplantParameters parameters);
  void editDB();
  void surgeryBtnSlot();
  void cadCamBtnSlot();
  void acceptClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void RefreshPreview() override;
  void FinishFill(const QString& treeName) override;
  QWidget* ImportConfirmParent() override;

 private:
  void PlaceDialog();
  void PlaceAbutmentPanel();
  void WriteBack(TImplantParameters& parameters);
  void UpdateRecentChoices();
  // RestoreRecentChoices on the entries last read.  The end of every tree fill runs it, several
  // times in one click's cascade, while the entries only change at Apply; a tree whose items have
  // not changed since it was last reordered already stands in that order and is not reordered.
  void ApplyRecentChoices();
  // The eight reordered trees, in the order of their settings keys.
  std::array<TTreeWidget*, 8> RecentTrees() const;
  // Notes every change of the eight trees' items (their models' signals) in reorderPending_.
  void WatchRecentTrees();
  QString FinishFile(const QString& storedPath, const QString& fileName, const QString& message) const;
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

  bool accepted_ = false;
  bool firstShow_ = true;
  QString lastImplantFile_;
  QString lastAbutmentFile_;
  QString lastAnalogueFile_;
  // The recent entries of the eight trees (four per tree, in the trees' order); empty until read.
  std::vector<QString> recentEntries_;
  // Bit k: the items of RecentTrees()[k] changed since the tree was last reordered.
  unsigned reorderPending_ = ~0u;
  int startFlags_ = 0;
  QWidget* previewHolder_ = nullptr;
  TPresenterWindow3D* previewWindow_ = nullptr;
  vtkRenderer* previewRenderer_ = nullptr;
  // Members go before the Qt children: the implant leaves its renderer while the preview window
  // still stands.
  std::unique_ptr<TImplant, PreviewImplantDeleter> previewImplant_;

  QDialog* prosthesisDialog_ = nullptr;
  std::unique_ptr<Ui_prosthesisSelectDialog> prosthesisForm_;
};
