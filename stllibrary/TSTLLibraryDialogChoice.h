#pragma once
// The remembered selection of the library dialogs: the current choice of every tree and the values looked
// up for it.  Texts start empty, numbers at 0.  Files are the stored library paths.  Internal to
// the dialog's sources.

#include "TSTLLibraryDialog.h"

#include <QString>

struct TSTLLibraryDialog::Choice {
  QString manufacturer;
  QString model;
  QString implant;  // the name of the chosen length entry
  QString diameter;
  QString length;  // the chosen length entry's name as well, which Apply keeps as a recent length
  int implantColor = 0;
  QString implantFile;
  QString implantSleeve;
  QString implantGuide;
  QString abutment;
  QString abutmentCompany;
  QString abutmentSize;
  QString abutmentFile;
  int abutmentColor = 0;
  QString analogueCompany;
  QString analogue;
  QString analogueFile;
  double analogueHeight = 0.0;
  int analogueColor = 0;
  QString scanAbutmentKey;
  QString scanAbutmentName;
  double scanAbutmentHeight = 0.0;
  QString scanAbutmentFile;
  int scanAbutmentColor = 0;
  QString secondScanAbutment;
  double secondScanAbutmentHeight = 0.0;
  QString secondScanAbutmentFile;
  int secondScanAbutmentColor = 0;
  QString secondAbutment;
  double secondAbutmentHeight = 0.0;
  QString secondAbutmentFile;
  int secondAbutmentColor = 0;
  double implantHeight = 0.0;
  double abutmentAngle = 0.0;
  double abutmentHeight = 0.0;
  double abutmentRotation = 0.0;

  // The cascades of a new choice: a part forgets what was chosen below it (names and files; the
  // looked-up values follow at the next lookup).
  void ForgetSecondParts() {
    secondScanAbutment.clear();
    secondScanAbutmentFile.clear();
    secondAbutment.clear();
    secondAbutmentFile.clear();
  }
  void ForgetAbutmentSize() {
    abutmentSize.clear();
    abutmentFile.clear();
    ForgetSecondParts();
  }
  void ForgetScanAbutment() {
    scanAbutmentKey.clear();
    scanAbutmentName.clear();
    scanAbutmentFile.clear();
  }
};

namespace vl::stlwidget {

// UTF-8 bytes of a text, as the library queries take them, and back.
std::string Utf8(const QString& text);
QString FromUtf8(const std::string& text);
// The first text of a query's answer; empty when there is none.
QString First(const std::vector<std::string>& texts);
// Whether a query answered, and its first text as a number (0 for no number).
double FirstDouble(const std::vector<std::string>& texts);
int FirstInt(const std::vector<std::string>& texts);
// The file-name part of a path written with "/" or a backslash (stored names may have either).
QString FileNamePart(const QString& path);
// The entry name a library item of the tree carries, which the recent choices store.
QString LibraryItemKey(const TTreeWidget* tree, const QTreeWidgetItem* item);

}  // namespace vl::stlwidget
