/*
 * Saves a captured view picture either to a file the user picks or to a temporary BMP passed to
 * the host program. Both routes run the grab only once they have a target path, then write through
 * SaveCapturePicture, which reports its own failures. An empty grab becomes a null image and ends
 * in that same error message.
 */
#include "CaptureSaving.h"

#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "TViewServices.h"
#include "TViewToolbarDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CaptureSaving", text); }

QString DesktopFolder() { return QDir::homePath() + QStringLiteral("/Desktop"); }

}  // namespace

bool SaveCapturePicture(const QImage& image, const QString& fileName, const char* format) {
  if (image.isNull()) {
    ShowErrorMessage(Tr("The view has no picture to save to %1.").arg(QDir::toNativeSeparators(fileName)));
    return false;
  }
  // With a null format, Qt picks the encoder from the file name's suffix.
  if (!image.save(fileName, format)) {
    ShowErrorMessage(Tr("The picture could not be written to %1.").arg(QDir::toNativeSeparators(fileName)));
    return false;
  }
  return true;
}

bool SaveCaptureToChosenFile(QWidget* parent, bool bmpFirst, const CaptureGrab& grab) {
  const QString folder = ReadSettingString(QString(), QStringLiteral("Capture_Image_Folder"), DesktopFolder());
  QString format;
  QString filters;
  // bmpFirst sets the filter order and the fallback format; a stored ImageFormat still wins, so a
  // stored "png" proposes untitled.png even with BMP listed first.
  if (bmpFirst) {
    format = ReadSettingString(QString(), QStringLiteral("ImageFormat"), QStringLiteral("bmp"));
    filters = Tr("BMP image (*.bmp);;PNG image (*.png)");
  } else {
    format = ReadSettingString(QString(), QStringLiteral("ImageFormat"), QStringLiteral("png"));
    filters = Tr("PNG image (*.png);;BMP image (*.bmp)");
  }
  const QString proposed = folder + Tr("/untitled.") + format;
  QString selected = format;
  const QString file = AskToolbarSaveFile(parent, Tr("Save File"), proposed, filters, &selected);
  // Runs before the cancel check, so the format is stored even when no file is chosen. "BMP image
  // (*.bmp)" gives "bmp"; text without "bmp" gives "png".
  WriteSettingString(QString(), QStringLiteral("ImageFormat"),
                     selected.contains(QLatin1String("bmp"), Qt::CaseInsensitive) ? QStringLiteral("bmp")
                                                                                  : QStringLiteral("png"));
  if (file.isEmpty()) return false;
  // A file that could not be written leaves the remembered folder where it was.
  if (!SaveCapturePicture(grab ? grab() : QImage(), file)) return false;
  WriteSettingString(QString(), QStringLiteral("Capture_Image_Folder"), QFileInfo(file).absolutePath());
  return true;
}

HostCapture HandCaptureToHostProgram(const CaptureGrab& grab) {
  // Removed with its contents on return, so the picture exists only while HandCaptureToHost runs.
  QTemporaryDir folder;
  if (!folder.isValid()) {
    ShowErrorMessage(Tr("No temporary folder for the captured picture: %1").arg(folder.errorString()));
    return HostCapture::Failed;
  }
  const QString file = folder.filePath(QStringLiteral("capture.bmp"));
  if (!SaveCapturePicture(grab ? grab() : QImage(), file, "BMP")) return HostCapture::Failed;
  // NoHost shows no message here, unlike Failed, which the user has already seen.
  return ViewServices().HandCaptureToHost(file) ? HostCapture::Handed : HostCapture::NoHost;
}
