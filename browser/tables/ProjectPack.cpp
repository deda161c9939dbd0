/*
 * Works out file lists and folder names for a project from its file name and folder. Files are
 * looked up but not opened here; judging whether a file is an image is left to the caller's
 * isImage function.
 */
#include "ProjectPack.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A name without a lower-case ".pr" at its end comes back unchanged.
QString BaseName(const QString& projectFile) {
  QString base = projectFile;
  if (base.endsWith(".pr")) base.chop(3);
  return base;
}

bool IsProjectFile(const QString& name) {
  return name.endsWith(".pr") || name.endsWith(".prinfo") || name.endsWith(".stlinfo");
}

}  // namespace

QString PackSeriesFolder(const QString& projectFolder, const QString& seriesKey) {
  QString folder = projectFolder;
  while (folder.endsWith('/')) folder.chop(1);
  // "/s/Projects/" has become "/s/Projects", so slash is 2, the last component is "Projects" and
  // "/s/" stays in front of the key. Without a slash the index is -1, and the same arithmetic
  // compares the whole string and leaves an empty prefix.
  const int slash = folder.lastIndexOf('/');
  if (folder.mid(slash + 1) == QLatin1String("Projects")) {
    return folder.left(slash + 1) + seriesKey + "/";
  }
  return folder + "/";
}

QStringList PackProjectFiles(const QString& folder, const QString& projectFile) {
  const QString base = QDir(folder).filePath(BaseName(projectFile));
  QStringList files;
  for (const char* extension : {".pr", ".prinfo", ".stlinfo"}) {
    const QFileInfo info(base + extension);
    if (info.isFile()) files << info.filePath();
  }
  return files;
}

QStringList PackSeriesImages(const QString& seriesFolder, bool oneImage,
                             const std::function<bool(const QString&)>& isImage) {
  const QDir dir(seriesFolder);
  QStringList images;
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                                                 QDir::Name | QDir::IgnoreCase)) {
    if (!IsProjectFile(info.fileName())) images << info.filePath();
  }
  if (!oneImage) return images;
  // The list is already sorted, so the first hit is the first by name. An empty isImage accepts
  // nothing and leads to the full list.
  for (const QString& image : images) {
    if (isImage && isImage(image)) return {image};
  }
  return images;
}

QStringList ProjectCompanionNames(const QString& projectFile) {
  const QString base = BaseName(projectFile);
  return {base + ".prinfo", base + ".stlinfo", base + ".vnpr", base + ".vnbd"};
}
