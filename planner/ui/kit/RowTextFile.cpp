/*
 * Turns rows of column texts into separator-joined lines in a file and back again. Writing passes
 * each column through RefuseColumn and builds the whole byte content in memory before it opens the
 * target, so a refused row touches no file. Reading goes line by line through DecodeRowLine, which
 * picks the encoding for each line on its own, so one file may mix both.
 */
#include "RowTextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

namespace vl::kit {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TTreeWidget", text); }

// Windows-1252 at 0x80..0x9F; 0 where the code page defines nothing (Latin-1 then).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString DecodeCp1252(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Byte 0x80 takes entry 0 and becomes U+20AC; 0x81 finds a 0 there and stays U+0081; 0xE9 lies
    // outside the table's range and becomes U+00E9.
    const char16_t high = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
    text.append(QChar(high != 0 ? high : char16_t(b)));
  }
  return text;
}

bool IsValidUtf8(const QByteArray& bytes) {
  QTextCodec::ConverterState state;
  QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
  // remainingChars counts the bytes of a sequence cut off at the end of the line, so a truncated
  // character makes the line invalid too.
  return state.invalidChars == 0 && state.remainingChars == 0;
}

}  // namespace

QString RefuseColumn(const QString& text) {
  if (text.contains(QLatin1String(kRowSeparator))) return Tr("The text \"%1\" holds \":::\".").arg(text);
  if (text.contains('\n') || text.contains('\r')) return Tr("The text \"%1\" holds a line break.").arg(text);
  return QString();
}

QString DecodeRowLine(const QByteArray& line) {
  QByteArray bytes = line;
  const int nul = bytes.indexOf('\0');
  // Cut before the UTF-8 check, so bytes behind the NUL have no say in the choice of encoding.
  if (nul >= 0) bytes.truncate(nul);
  return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
}

bool WriteRowTextFile(const QString& path, const Rows& rows, QString* error) {
  const auto fail = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  QByteArray content;
  for (int r = 0; r < rows.size(); ++r) {
    for (const QString& column : rows[r]) {
      const QString refusal = RefuseColumn(column);
      // The refusal is filled in last, so a "%2" inside the quoted column text is not taken for a
      // placeholder.
      if (!refusal.isEmpty()) return fail(Tr("Row %1 cannot be saved: %2").arg(r + 1).arg(refusal));
    }
    content += rows[r].join(QLatin1String(kRowSeparator)).toUtf8();
    content += '\n';
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(Tr("Cannot write %1: %2").arg(path, file.errorString()));
  // commit() is reached only after a complete write; without it QSaveFile discards its temporary
  // file when it is destroyed.
  if (file.write(content) != content.size() || !file.commit()) {
    return fail(Tr("Cannot write %1: %2").arg(path, file.errorString()));
  }
  return true;
}

bool ReadRowTextFile(const QString& path, Rows* rows, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = Tr("Cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    // The line feed has to go first, since a carriage return is at the end only once it is gone.
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    // Empty parts are kept so that columns hold their positions: "a::::::b" gives "a", an empty
    // text and "b".
    rows->append(DecodeRowLine(line).split(QLatin1String(kRowSeparator), Qt::KeepEmptyParts));
  }
  return true;
}

}  // namespace vl::kit
