#include "DatabaseFolderNames.h"

QString SanitizeFileName(const QString& text, int maxLength) {
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u == '.') {
      safe += QLatin1Char('_');
    } else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '_' || u == '-') {
      safe += c;
    }
  }
  if (maxLength >= 0 && safe.size() > maxLength) safe = safe.right(maxLength);
  return safe;
}

QString BuildStudyFolderName(const QString& patientName, const QString& studyUid) {
  return (SanitizeFileName(patientName, 40) + QLatin1Char('_') + SanitizeFileName(studyUid, 10))
      .left(50);
}

QString BuildSeriesFolderName(const QString& modality, const QString& description,
                              const QString& seriesUid) {
  return (SanitizeFileName(modality, 3) + QLatin1Char('_') + SanitizeFileName(description, 10) +
          QLatin1Char('_') + SanitizeFileName(seriesUid, 22))
      .left(32);
}

QString FolderPath(const QString& folder) {
  QString path = folder + '/';
  path.replace('\\', '/');
  while (path.contains("//")) path.replace("//", "/");
  return path;
}
