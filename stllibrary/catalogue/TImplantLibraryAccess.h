#pragma once
// TImplantLibraryAccess: where the implant library's catalogue files are on this machine.
//
// A catalogue names the files of an implant line relative to the line's folder.  So far the
// library is the local STL database ("stldb" in the data folder, one folder per library) and
// whatever folder an implant's present file came from: a sibling size of that implant is looked
// for beside it first, then under the database.  Names that climb out of their folder ("..") are
// refused; an absolute name is taken as it stands.  No downloads.
//
// TImplantLibraryAccess: where a sibling size's catalogue file is: beside the implant's present
// file, then under the local STL database (stldb in the data folder); absolute names as they
// stand, names with ".." refused; no catalogues or downloads yet.

#include <QString>

class TImplantLibraryAccess {
 public:
  // The readable local file of a catalogue file name of the implant's line (implantFile: the
  // implant's present file, may be empty).  False, outPath empty, when there is none.
  static bool ResolveSiblingFile(const QString& catalogueFile, QString& outPath, const QString& implantFile);
  // The local STL database's folder (ends in "/").
  static QString LibraryFolder();
};
