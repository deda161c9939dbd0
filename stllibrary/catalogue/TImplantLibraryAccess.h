#pragma once
// TImplantLibraryAccess: where the implant library's files are on this machine, and their plain
// copies.
//
// A catalogue names the files of an implant line relative to the line's folder, or, as the
// library dialog hands them over ("size|file" entries), by their stored library path.  The
// library is the local STL database ("stldb" in the data folder, one folder per library) and
// whatever folder an implant's present file came from: a sibling size of that implant is looked
// for beside it first, then under the database.  Names that climb out of their folder ("..") are
// refused; an absolute name is taken as it stands.
//
// Files of the database are stored as zlib streams (downloaded ones) or plain STL (copied in by
// hand); nothing loads them as they are.  A sibling found there is answered by its plain copy in
// the restored-copy folder ("<file name>dec", written anew on every call), the copy the library
// dialog's Apply writes too.  No downloads.

#include <QString>

class TImplantLibraryAccess {
 public:
  // The readable local file of a catalogue file name of the implant's line (implantFile: the
  // implant's present file, may be empty): a file under the local STL database gives its
  // restored plain copy.  False, outPath empty, when there is none or the copy cannot be written.
  static bool ResolveSiblingFile(const QString& catalogueFile, QString& outPath, const QString& implantFile);
  // The local STL database's folder (ends in "/").
  static QString LibraryFolder();
  // The folder for plain copies of library files, ending in "/": <per-user cache>/KelmoView40/decs/
  // (<data folder>cache/decs/ while VARNOLITH_DATA_DIR points the data folder elsewhere).  Made
  // when missing.
  static QString RestoredCopyFolder();
  // Writes the plain copy of a stored library file: the inflated bytes of a whole zlib stream,
  // an STL file (copied into the library by hand) byte for byte.  The copy is written whole or
  // not at all (an older copy stays until the new one is complete).  False, nothing written, when
  // the stored file cannot be read or is neither (a damaged stream), or the copy not written.
  static bool RestorePlainCopy(const QString& storedPath, const QString& plainPath);
};
