#pragma once
// The program's command line: recording it in options.ini, choosing the start mode from it and
// running that mode on the browser window.
//
// The modes, tried in this order (argc counts the program path; A1.. are the arguments; L is the
// last word of the command line):
//   1 FolderStart     argc 2, L an existing folder: interactive, the folder kept for file dialogs
//   2 OpenProject     argc 3, A1 ending in ".pr": open the project A1 in the planner, target A2
//   3 CreateStl       argc 4, L "-createstl": a surface from the listed DICOM files into A2
//                     ("par1"/"par2" placeholders: the user picks the files)
//   4 SeriesFromList  argc 3 with L a folder, or argc 4 with L "-orderfiles": open the listed series
//   5 TwoListsBatch   argc 4, L a folder: two lists loaded in two passes
//   6 BurnCd          L "-burn": a patient CD from the list A1
//   7 BurnToFolder    argc >= 3, A2 "-burntofolder" [-folder <folder>]: a patient CD folder
//   8 Interactive     anything else
// Every mode but 1 and 8 is one-shot: the program ends with 0 without an event loop.

#include <QString>
#include <QStringList>

#include <functional>

class KelmoOpen;
class QSettings;

enum class TStartMode { FolderStart, OpenProject, CreateStl, SeriesFromList, TwoListsBatch, BurnCd, BurnToFolder, Interactive };

class TCommandLine {
 public:
  using FolderTest = std::function<bool(const QString& path)>;

  // Writes each argument (UTF-8) as MainSettings/argv<i>, i = 1..argc-1, and an empty
  // MainSettings/VL_FOLDER; answers the words (program path first) with every backslash and
  // double quote replaced by "/", which is what the mode tests see.
  static QStringList RecordArguments(QSettings& settings, int argc, const char* const* argv);

  // Chooses the mode for the words (program path first).  The folder test defaults to "names an
  // existing directory".
  explicit TCommandLine(QStringList words, FolderTest isFolder = {});

  TStartMode Mode() const { return mode_; }
  bool IsOneShot() const { return mode_ != TStartMode::FolderStart && mode_ != TStartMode::Interactive; }
  // The i-th argument after the program path (1-based); empty past the end.
  QString Argument(int i) const { return i < words_.size() ? words_[i] : QString(); }
  QString LastWord() const { return words_.last(); }
  int Count() const { return int(words_.size()); }  // argc

  // OpenProject: absolute folder of A1 + "/" + its name up to the first dot.
  QString ProjectPath() const;
  // CreateStl with the "par1"/"par2" placeholders: the files come from a dialog.
  bool AsksForFiles() const;
  // SeriesFromList: "-orderfiles" was given.
  bool OrdersFiles() const;
  // BurnToFolder: the folder after "-folder" when it exists, else empty (the browser's default).
  QString CdFolder() const;

  // Runs the mode on the browser: sets its flags and texts and calls its operations.  Batch modes
  // set the browser's one-shot flag; the interactive start itself is left to the caller.
  void RunOn(KelmoOpen& browser) const;

 private:
  TStartMode Select() const;
  bool IsFolder(const QString& path) const;

  QStringList words_;
  FolderTest isFolder_;
  TStartMode mode_ = TStartMode::Interactive;
};
