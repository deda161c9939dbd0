#pragma once
// Real DICOM for the browser dialogs' tests: pydicom's CT_small.dcm (Debian's python3-pydicom),
// clones of it made with dcmodify, and DCMTK's own rendering (dcmj2pnm) to compare previews with.
// DCMTK's tools run as child processes with argument lists.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace vltest::dialogs {

inline QString CtSmallPath() {
  const QString path = QStringLiteral("/usr/lib/python3/dist-packages/pydicom/data/test_files/CT_small.dcm");
  return QFileInfo::exists(path) ? path : QString();
}

inline bool HaveTool(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// Runs a tool; an empty text when it ran and exited with 0, else what went wrong.
inline QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(QStandardPaths::findExecutable(program), arguments);
  if (!process.waitForFinished(60000)) return program + " did not finish";
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError());
  }
  return QString();
}

// Copies CT_small.dcm to folder/name and applies the dcmodify settings ("(0020,0032)=0\0\3", ...).
inline QString MakeClone(const QString& folder, const QString& name, const QStringList& settings) {
  const QString path = QDir(folder).filePath(name);
  QFile::remove(path);
  if (!QFile::copy(CtSmallPath(), path)) return "cannot copy to " + path;
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  QStringList arguments{QStringLiteral("-nb")};
  for (const QString& s : settings) arguments << QStringLiteral("-i") << s;
  arguments << path;
  return RunTool(QStringLiteral("dcmodify"), arguments);
}

// DCMTK's picture of a file under a window (modality rescale applied, as our reader does), as
// an 8-bit grey image; a null image when dcmj2pnm fails.
inline QImage RenderWithDcmtk(const QString& file, double center, double width, const QString& outFolder) {
  const QString out = QDir(outFolder).filePath(QFileInfo(file).completeBaseName() + "-dcmtk.pgm");
  const QString failure = RunTool(QStringLiteral("dcmj2pnm"),
                                  {QStringLiteral("+Ww"), QString::number(center), QString::number(width), file, out});
  if (!failure.isEmpty()) return QImage();
  return QImage(out).convertToFormat(QImage::Format_Grayscale8);
}

// The largest difference of grey levels between two pictures of one size (-1 when the sizes
// differ); colour pictures count by their red channel, which equals the grey of a grey RGB32.
inline int MaxGreyDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return -1;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      worst = std::max(worst, std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y))));
    }
  }
  return worst;
}

}  // namespace vltest::dialogs
