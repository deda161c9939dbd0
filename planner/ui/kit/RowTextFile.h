#pragma once
// Row text files: the window/level presets ("contrasts.dat") and the annotation templates
// ("annotations.dat").  One line per row, the row's column texts joined by ":::" with nothing
// around the separator and none after the last column, each line ended by a line break.  Lines
// may differ in their number of columns; there is no header, no quoting and no escaping.
//
// Encoding: written as UTF-8.  Files written by older versions hold the bytes of a Windows code
// page, so a line that is not valid UTF-8 is read as Windows-1252 (Latin-1 for the five bytes
// that code page leaves undefined).  The reader accepts line feeds and carriage return plus line
// feed, a last line without a line break, and stops each line at a NUL byte.  An empty line is a
// row with one empty column, which is what the writer makes of such a row.
//
// Because nothing is escaped, a column text that holds ":::" or a line break cannot be stored:
// the writer refuses the whole file rather than write a row that would read back differently.
// Writing goes through a temporary file that replaces the old one only when complete, so a
// failed save leaves the previous file as it was.
//
// @sa TTreeWidget

#include <QList>
#include <QString>
#include <QStringList>

namespace vl::kit {

inline constexpr char kRowSeparator[] = ":::";

using Rows = QList<QStringList>;

// Why a column cannot be stored, or an empty text when it can.
QString RefuseColumn(const QString& text);

// Writes the rows; false with the reason in *error (when given) if nothing was written.
bool WriteRowTextFile(const QString& path, const Rows& rows, QString* error = nullptr);
// Appends the file's rows to *rows; false with the reason when the file cannot be read.
bool ReadRowTextFile(const QString& path, Rows* rows, QString* error = nullptr);

// One line's bytes (without its line break) as text: UTF-8, or the old code page when the bytes
// are not valid UTF-8; bytes from a NUL on are dropped.
QString DecodeRowLine(const QByteArray& line);

}  // namespace vl::kit
