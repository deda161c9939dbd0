#pragma once
// The program's build stamp and version text.
//
// The stamp is the build hour as "YYYYMMDD.HH" (11 characters).  "counter.txt" in the program
// folder holds it without a line end; "version.txt" there, when present, holds a version text of
// its own (its whole content, line ends included) and wins over the stamp.

#include <QString>

namespace vl::browser {

// The stamp of a compile date ("Aug 22 2019", as __DATE__ gives it) and time ("12:41:07"), or
// "unknown" when either has another length or does not read as a date and a time.
QString BuildStampOf(const char* compileDate, const char* compileTime);

// Writes the stamp into "<folder>/counter.txt" (truncating it) and returns it.  "unknown" writes
// nothing; a folder where the file cannot be written (a read-only installation) keeps its file.
QString WriteBuildStamp(const QString& folder, const char* compileDate, const char* compileTime);

struct VersionText {
  QString text;            // the file's text up to its first NUL byte, or "unknown"
  bool fromVersionFile = false;
  // What the version label shows: the text itself from version.txt, else "v.5.0." + text.
  QString Label() const { return fromVersionFile ? text : QStringLiteral("v.5.0.") + text; }
};
// Reads "<folder>/version.txt" when it exists, else "<folder>/counter.txt".
VersionText ReadVersionText(const QString& folder);

}  // namespace vl::browser
