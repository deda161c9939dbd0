#include "StlExportNames.h"

#include "xCADKinds.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace vl::cad {

QString KindAbbreviation(int kind) {
  // Kinds without a display name (the segmented bones and teeth) go by their tree heading.
  static const QRegularExpression space(QStringLiteral("[\\r\\n\\t ]+"));
  QString letters;
  for (const QString& word : ObjectKindTreeName(kind).split(space, Qt::SkipEmptyParts)) letters += word.at(0);
  return letters.isEmpty() ? QStringLiteral("U") : letters;
}

QString SafeFileNamePart(const QString& text) {
  QString safe = text;
  safe.remove(QLatin1Char('/')).remove(QLatin1Char('\\')).remove(QChar(0));
  // Characters a Windows machine or an SMB share refuses in a name (and the shell's wildcards).
  for (QChar& c : safe)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral(":*?\"<>|").contains(c)) c = QLatin1Char('_');
  // Removing one ".." may join two dots into a new one ("..." keeps one dot, "....." would not).
  while (safe.contains(QLatin1String(".."))) safe.replace(QLatin1String(".."), QLatin1String("."));
  return safe;
}

QString WithStlSuffix(const QString& chosen) {
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".stl") : chosen;
}

QString SiblingStlPath(const QString& chosen, const QString& abbreviation, const QString& objectName) {
  const QFileInfo file(chosen);
  const QString name = file.completeBaseName() + QLatin1Char('_') +
                       SafeFileNamePart(abbreviation + QLatin1Char('_') + objectName) + QStringLiteral(".stl");
  return QDir(file.path()).filePath(name);
}

QString UnusedPath(const QString& path, QSet<QString>& used) {
  QString candidate = path;
  const QString stem = path.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive) ? path.left(path.size() - 4) : path;
  for (int n = 2; used.contains(candidate); ++n) candidate = stem + QStringLiteral("_%1.stl").arg(n);
  used.insert(candidate);
  return candidate;
}

}  // namespace vl::cad
