// The ZIP pack of a planning project for sending: the liability form printed and accepted first,
// then the project's files, the images of its series (all, or one readable image) and the form in
// one fresh archive, then the offer to open the upload page.
#include "KelmoOpen.h"

#include "BusyCursor.h"
#include "ExportProgress.h"
#include "FileSystem.h"
#include "MessageSink.h"
#include "ProjectPack.h"
#include "SevenZip.h"
#include "SubseriesSplit.h"
#include "TLiabilityForm.h"
#include "TProjectsTable.h"
#include "TSimpleLogger.h"
#include "TableCells.h"
#include "TStudiesTable.h"

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <vector>

namespace {

bool ReadsAsDicomImage(const QString& path) {
  std::vector<ImagePosition> positions;
  QString failedPath;
  QString error;
  return ReadImagePositions({path}, positions, failedPath, error) && error.isEmpty();
}

enum class LiabilityAnswer { Accept, Refuse };

// The box stays open beside the window (the window keeps working) until the user accepts or
// refuses; "View" opens the PDF once and the box asks again.  Escape or closing the box refuses.
LiabilityAnswer AskLiabilityConfirmation(const std::function<void()>& view) {
  QMessageBox box(QMessageBox::Warning, KelmoOpen::tr("Confirmation needed"),
                  KelmoOpen::tr("A liability form has been created. Please confim it by clicking on the Accept "
                                "button. You can view it by clicking on the View button."),
                  QMessageBox::NoButton);
  box.setObjectName("liabilityConfirmation");
  box.setWindowModality(Qt::NonModal);
  QPushButton* viewButton = box.addButton(KelmoOpen::tr("View"), QMessageBox::ApplyRole);
  QPushButton* acceptButton = box.addButton(KelmoOpen::tr("Accept"), QMessageBox::ActionRole);
  QPushButton* refuseButton = box.addButton(KelmoOpen::tr("Refuse"), QMessageBox::ActionRole);
  // Escape and the window's close button refuse.
  box.setEscapeButton(refuseButton);
  for (;;) {
    QAbstractButton* clicked = nullptr;
    QEventLoop loop;
    const auto onClick = QObject::connect(&box, &QMessageBox::buttonClicked, &loop, [&](QAbstractButton* button) {
      clicked = button;
      loop.quit();
    });
    const auto onFinish = QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    box.raise();
    loop.exec();
    QObject::disconnect(onClick);
    QObject::disconnect(onFinish);
    if (clicked == viewButton) {
      view();
      viewButton->hide();
      continue;
    }
    box.hide();
    return clicked == acceptButton ? LiabilityAnswer::Accept : LiabilityAnswer::Refuse;
  }
}

}  // namespace

bool KelmoOpen::PackProject(const QString& projectFile, const QString& folder, bool oneImage, const QString& pdfPath,
                            const QString& archive, QString* why) {
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
  const QString archiver = ArchiverProgram();
  if (archiver.isEmpty()) {
    if (why) *why = tr("The archiver 7za was not found (it comes with the package p7zip-full).");
    return false;
  }
  const QStringList projectFiles = PackProjectFiles(dir, projectFile);
  if (!QFileInfo(dir + projectFile).isFile() || projectFiles.isEmpty()) {
    if (why) *why = tr("The project file %1 is missing.").arg(QDir::toNativeSeparators(dir + projectFile));
    return false;
  }
  const QStringList images = PackSeriesImages(PackSeriesFolder(dir, currentSeriesUid), oneImage, &ReadsAsDicomImage);
  QStringList inputs = projectFiles + images;
  if (!pdfPath.isEmpty()) inputs << pdfPath;
  ExportProgress progress(this, tr("Exporting project"));
  return vl::sevenzip::CreateZip(archiver, vl::sevenzip::ZipPath(archive), inputs, why, progress.Callback());
}

void KelmoOpen::ProjectPack(const QString& projectFile, const QString& folder, bool oneImage) {
  // A project that is not there is said before the user fills in and accepts a form for it.
  if (!QFileInfo(folder + projectFile).isFile()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, tr("Export to zip"),
                      tr("The project file %1 is missing.").arg(QDir::toNativeSeparators(folder + projectFile)));
    return;
  }
  // The form is printed into a folder of this run alone, removed on every way out.
  const QTemporaryDir work;
  if (!work.isValid()) {
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Export to zip"),
                      tr("No temporary folder for the liability form: %1").arg(work.errorString()));
    return;
  }
  const QString pdf = QDir(work.path()).filePath("liability.pdf");
  const QString patient = vl::tables::CurrentCellText(studiesTable, TStudiesTable::ColPatientName);
  const QString projectDate = vl::tables::CurrentCellText(projectsTable, TProjectsTable::ColModified);
  const bool printed = seams.liabilityPdf ? seams.liabilityPdf(pdf, patient, projectFile, projectDate)
                                    : CreateLiabilityFormPdf(pdf, patient, projectFile, projectDate);
  if (!printed) return;

  bool viewed = false;
  const auto view = [&] {
    if (!viewed) OpenDesktopUrl(QUrl::fromLocalFile(pdf));
    viewed = true;
  };
  if (AskLiabilityConfirmation(view) != LiabilityAnswer::Accept) return;

  const QString chosen = AskSaveFileName(tr("Enter target filename"),
                                         QDir::homePath() + "/Desktop/" + patient + ".zip", tr("Zip Files (*.zip)"));
  if (chosen.isEmpty()) return;
  const QString archive = vl::sevenzip::ZipPath(SingleSlashes(chosen));
  QString why;
  bool written = false;
  {
    const BusyCursor cursor;
    written = PackProject(projectFile, folder, oneImage, pdf, archive, &why);
  }
  if (!written) {
    GlobalLog("KelmoOpen::ProjectPack: " + archive + ": " + why);
    vl::ShowOkMessage(vl::MessageKind::Critical, tr("Export to zip"), tr("Export to ZIP failed: %1").arg(why));
    return;
  }
  OfferUpload(nullptr, true);
}
