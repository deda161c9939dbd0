/*
 * Exports one image by writing its raw voxels under the final file name, having the converter turn
 * that file into DICOM in place, and then having the tag editor add patient, window and geometry
 * tags. The order is fixed, since each tool works on what the step before left in the file. If a
 * tool is missing or fails, the file is removed, the user is told and the result is 0.
 */
#include "SaveImagesAsDicom.h"

#include "ExternalToolRun.h"
#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "TSimpleLogger.h"
#include "VoxelFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr int kToolTimeoutMs = 30000;

// "%4.3f" in the C locale.
QString Fixed3(double v) { return QStringLiteral("%1").arg(QLocale::c().toString(v, 'f', 3), 4); }

// "%g" (six significant digits) in the C locale.
QString General6(double v) { return QLocale::c().toString(v, 'g', 6); }

// A backslash separates values in DICOM: inside one text it would split it.
QString SingleValue(const QString& text) { return QString(text).replace(QLatin1Char('\\'), QLatin1Char(' ')); }

// Logs and shows the same text. A time-out gets a fixed word; other results use the details that
// RunExternalTool filled in.
void ReportToolFailure(const QString& tool, ToolRunResult result, const QString& details) {
  const QString text =
      QCoreApplication::translate("SaveImagesAsDicom", "DICOM export: %1 failed (%2).")
          .arg(QFileInfo(tool).fileName(),
               result == ToolRunResult::TimedOut ? QStringLiteral("time-out") : details);
  GlobalLog(text);
  ShowErrorMessage(text);
}

}  // namespace

// A configured path is returned as it stands; SaveImagesAsDicom tests whether it can be executed.
QString DicomConversionTool() {
  const QString configured =
      ReadSettingString(QStringLiteral("DicomExport"), QStringLiteral("ConversionTool"), QString());
  if (!configured.isEmpty()) return configured;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/dicom2");
}

// Without a setting the PATH is searched on each call. An empty answer means nothing was found,
// and the caller must not try to run it.
QString DicomTagEditorTool() {
  const QString configured =
      ReadSettingString(QStringLiteral("DicomExport"), QStringLiteral("TagEditorTool"), QString());
  if (!configured.isEmpty()) return configured;
  return QStandardPaths::findExecutable(QStringLiteral("dcmodify"));
}

QString DicomExportFileName(const QString& baseFileName, const QString& imageNumber) {
  return baseFileName + QLatin1Char('_') + imageNumber + QStringLiteral(".dcm");
}

int SaveImagesAsDicom(const short* pixels, const int size[2], const double pixelSpacing[3],
                      const double position[3], const double directions[9],
                      const QString& imageNumber, const TDicomExportTexts& texts,
                      const QString& baseFileName) {
  // Unusable arguments end here with 0, before any file is touched and without a message box.
  if (!pixels || !size || size[0] <= 0 || size[1] <= 0 || !pixelSpacing || !position || !directions) {
    return 0;
  }
  // An absolute path never reads as an option of the tools.
  const QString file = QFileInfo(DicomExportFileName(baseFileName, imageNumber)).absoluteFilePath();
  // Clears what an earlier export of the same image number may have left, under the output name
  // and under that name with a second extension: scan_7.dcm and scan_7.dcm.dcm.
  QFile::remove(file);
  QFile::remove(file + QStringLiteral(".dcm"));

  // The cast on the first factor makes the whole pixel count a 64-bit product.
  if (!WriteVoxelFile(file, pixels, static_cast<qint64>(size[0]) * size[1])) {
    ShowErrorMessage(QCoreApplication::translate("SaveImagesAsDicom", "Can not write %1").arg(file));
    return 0;
  }

  const QString converter = DicomConversionTool();
  const QString converterMissing =
      QCoreApplication::translate("SaveImagesAsDicom", "dicmod2.exe is missing - contact support!");
  // Testing before the run gives the user the missing-tool message at once; the raw file written
  // above has to go as well.
  if (!QFileInfo(converter).isExecutable()) {
    QFile::remove(file);
    ShowErrorMessage(converterMissing);
    return 0;
  }
  // Each entry reaches the converter as one argument, so a path with spaces needs no quotes.
  // Spacing is rounded to three decimals: 0.48828 is passed as 0.488.
  const QStringList convertArgs = {
      QStringLiteral("-d"),
      QStringLiteral("--modality=CT"),
      QStringLiteral("--size=%1:%2").arg(size[0]).arg(size[1]),
      QStringLiteral("--sample=16:16:15"),
      QStringLiteral("--spacing=%1:%2").arg(Fixed3(pixelSpacing[0]), Fixed3(pixelSpacing[1])),
      file};
  QString details;
  ToolRunResult result = RunExternalTool(converter, convertArgs, kToolTimeoutMs, &details);
  if (result != ToolRunResult::Finished) {
    QFile::remove(file);  // raw pixels under a DICOM name
    // A start can still fail after the test above; it is then reported like a missing tool.
    if (result == ToolRunResult::NotStarted) {
      ShowErrorMessage(converterMissing);
    } else {
      ReportToolFailure(converter, result, details);
    }
    return 0;
  }

  const QString tagEditor = DicomTagEditorTool();
  const QString tagEditorMissing =
      QCoreApplication::translate("SaveImagesAsDicom", "dcmodify.exe is missing - contact support!");
  // x carries six significant digits, y and z three decimals: 1234.5678 becomes 1234.57 as x but
  // 1234.568 as y. The backslashes here are real value separators, so this text must not pass
  // through SingleValue.
  const QString positionText = General6(position[0]) + QLatin1Char('\\') + Fixed3(position[1]) +
                               QLatin1Char('\\') + Fixed3(position[2]);
  QStringList orientation;
  // DICOM's orientation holds just the row and column directions; the last three of the nine
  // values are not written.
  for (int i = 0; i < 6; ++i) orientation << General6(directions[i]);
  // Stops dcmodify from leaving a .bak copy of the file beside the export.
  QStringList modifyArgs = {QStringLiteral("-nb")};
  // Adds one option and its tag=value text as two separate arguments. dcmodify's -i inserts the
  // tag or overwrites the one already present, so tags the converter wrote are replaced.
  auto insert = [&](const char* tag, const QString& value) {
    modifyArgs << QStringLiteral("-i") << QLatin1String(tag) + QLatin1Char('=') + value;
  };
  insert("(0010,0010)", SingleValue(texts.patientName));
  insert("(0010,0020)", SingleValue(texts.patientId));
  insert("(0008,103E)", SingleValue(texts.seriesDescription));
  if (!texts.comment.isEmpty()) insert("(0020,4000)", SingleValue(texts.comment));
  insert("(0028,1051)", SingleValue(texts.windowWidth));
  insert("(0028,1050)", SingleValue(texts.windowCenter));
  insert("(0020,0013)", SingleValue(imageNumber));
  insert("(0020,0032)", positionText);
  insert("(0020,0037)", orientation.join(QLatin1Char('\\')));
  // The file comes after the options, as dcmodify's command line expects.
  modifyArgs << file;

  // An empty path is treated as a tool that did not start, without a run, and so leads to the same
  // missing-tool message below.
  result = tagEditor.isEmpty() ? ToolRunResult::NotStarted
                               : RunExternalTool(tagEditor, modifyArgs, kToolTimeoutMs, &details);
  if (result != ToolRunResult::Finished) {
    // An image without its patient's tags must not stay behind under the export's name.
    QFile::remove(file);
    if (result == ToolRunResult::NotStarted) {
      ShowErrorMessage(tagEditorMissing);
    } else {
      ReportToolFailure(tagEditor, result, details);
    }
    return 0;
  }
  return 1;
}
