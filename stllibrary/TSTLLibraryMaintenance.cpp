#include "TSTLLibraryMaintenance.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "MessageSink.h"
#include "ReplacingFile.h"
#include "SevenZip.h"
#include "TShowProgressDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUrl>

#include <exception>

const char* const TSTLLibraryMaintenance::kLibraryFileKey = "VarnoLibKey";

namespace {

constexpr qint64 kCopyChunk = 1 << 20;
constexpr int kProgressDelayMs = 700;

TSTLLibraryMaintenance::FileChooser& SaveChooser() {
  static TSTLLibraryMaintenance::FileChooser chooser;
  return chooser;
}

TSTLLibraryMaintenance::FileChooser& OpenChooser() {
  static TSTLLibraryMaintenance::FileChooser chooser;
  return chooser;
}

std::function<void(const QString&)>& FolderOpener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

QString DesktopFolder() { return QDir::homePath() + QStringLiteral("/Desktop"); }

// An information box with OK and Cancel; answers the button pressed.
int OkCancel(QWidget* parent, const QString& title, const QString& text, int defaultButton) {
  return vl::ShowMessage(
      {vl::MessageKind::Information, parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, defaultButton});
}

QString ArchiverProgram() { return FindArchiver(QCoreApplication::applicationDirPath()); }

// Copies `source` to `target` by way of a temporary file: an existing target stays until the copy
// is whole.
bool CopyWhole(const QString& source, const QString& target) {
  QFile in(source);
  if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) return false;
  ReplacingFile out(target);
  if (!out.Open()) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kCopyChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return false;
    if (out.Device().write(chunk) != chunk.size()) return false;
  }
  return in.error() == QFileDevice::NoError && out.Commit();
}

}  // namespace

TSTLLibraryMaintenance::TSTLLibraryMaintenance(QWidget* dialog, const char* context,
                                               std::function<QString()> libraryFolder)
    : dialog_(dialog), context_(context), libraryFolder_(std::move(libraryFolder)) {}

TSTLLibraryMaintenance::~TSTLLibraryMaintenance() {
  RestoreCursor();
  if (progress_) progress_->deleteLater();
}

void TSTLLibraryMaintenance::SetFileChoosers(FileChooser save, FileChooser open) {
  SaveChooser() = std::move(save);
  OpenChooser() = std::move(open);
}

void TSTLLibraryMaintenance::SetFolderOpener(std::function<void(const QString&)> opener) {
  FolderOpener() = std::move(opener);
}

QString TSTLLibraryMaintenance::Tr(const char* text) const { return QCoreApplication::translate(context_, text); }

void TSTLLibraryMaintenance::Warn(const QString& title, const QString& text) const {
  vl::ShowMessage({vl::MessageKind::Warning, dialog_, title, text, QMessageBox::Ok, QMessageBox::NoButton});
}

void TSTLLibraryMaintenance::SetWaitCursor() {
  RestoreCursor();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  waitCursor_ = true;
}

void TSTLLibraryMaintenance::RestoreCursor() {
  if (!waitCursor_) return;
  QApplication::restoreOverrideCursor();
  waitCursor_ = false;
}

QString TSTLLibraryMaintenance::CopyFile(const QString& filename, const QString& actualPath) {
  const QString folder = libraryFolder_() + QLatin1Char('/') + actualPath + QLatin1Char('/');
  // The name as it stands: UTF-8 names are file names like any other here.
  const QString name = QFileInfo(filename).fileName();
  const QString title = Tr("Kelmo View STL Library");
  QDir().mkpath(folder);
  if (!name.isEmpty() && QFileInfo::exists(folder + name)) Warn(title, Tr("File already exists: ") + name);
  if (name.isEmpty() || !CopyWhole(filename, folder + name)) {
    // The old file (if any) is still the library's: it must not be rewritten a second time.
    Warn(title, Tr("Unable to copy file: ") + name);
    return name;
  }
  SaveEncryptedFile(folder, name);
  return name;
}

bool TSTLLibraryMaintenance::SaveEncryptedFile(const QString& path, const QString& shortName) {
  QFile file(path + shortName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  file.close();
  try {
    CXml store;
    store.SetIntData("Len", bytes.size());
    store.SetBinaryData("Data", bytes.constData(), bytes.size(), kLibraryFileKey);
    // Written beside the file and renamed over it: the plain file stays until the stored form is
    // whole.
    return store.SaveToFile(path + shortName) == 1;
  } catch (const std::exception& e) {
    CatchException(QStringLiteral("Unable to store the library file ") + path + shortName, &e);
    return false;
  }
}

void TSTLLibraryMaintenance::Export() {
  const QString caption = Tr("Enter target filename");
  const QString filter = Tr("Zip Files (*.zip)");
  const QString chosen = SaveChooser() ? SaveChooser()(dialog_, caption, DesktopFolder(), filter)
                                       : QFileDialog::getSaveFileName(dialog_, caption, DesktopFolder(), filter);
  if (chosen.isEmpty()) return;
  const QString archive = QFileInfo(vl::sevenzip::ZipPath(chosen)).absoluteFilePath();
  const QString folder = QFileInfo(archive).absolutePath();
  QString why;
  SetWaitCursor();
  bool ok = false;
  {
    // A large library packs for a while: the share done shows after a moment, and Cancel stops
    // the archiver (no archive is left then).
    QProgressDialog progress(Tr("Exporting STL library. Please wait, this might take a minute!"), Tr("Cancel"), 0,
                             100, dialog_);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kProgressDelayMs);
    ok = vl::stllibrary::ExportLibrary(ArchiverProgram(), libraryFolder_(), archive, &why, [&](double fraction) {
      progress.setValue(int(fraction * 100));
      QCoreApplication::processEvents();
      return progress.wasCanceled();
    });
  }
  RestoreCursor();
  if (!ok) {
    Warn(Tr("Export failed"), Tr("The library was not exported.\n%1").arg(why));
    return;
  }
  if (OkCancel(dialog_, Tr("Export finished"), Tr("Export finished. Open created folder?"), QMessageBox::Ok) !=
      QMessageBox::Ok)
    return;
  if (FolderOpener()) {
    FolderOpener()(folder);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  }
}

TShowProgressDlg* TSTLLibraryMaintenance::StartImport(bool confirm, QWidget* confirmParent, const QIcon& icon) {
  if (unpack_) {
    Warn(Tr("Warning!"), Tr("An import of the library is running already."));
    return nullptr;
  }
  if (confirm && OkCancel(confirmParent, Tr("Warning!"), Tr("This will overwrite the current library!"),
                          QMessageBox::Cancel) != QMessageBox::Ok)
    return nullptr;
  const QString caption = Tr("Open ZIP file");
  const QString filter = Tr("ZIP Files (*.zip)");
  const QString chosen = OpenChooser() ? OpenChooser()(dialog_, caption, DesktopFolder(), filter)
                                       : QFileDialog::getOpenFileName(dialog_, caption, DesktopFolder(), filter);
  if (chosen.isEmpty()) return nullptr;
  const QString archive = QFileInfo(chosen).absoluteFilePath();
  SetWaitCursor();

  const QString archiver = ArchiverProgram();
  QString why;
  if (!vl::sevenzip::ListSafeEntries(archiver, archive, nullptr, &why)) {
    ImportFailed(why);
    return nullptr;
  }
  // Unpacked beside the library, on the same file system, so that the swap is two renames.
  const QString library = QFileInfo(libraryFolder_()).absoluteFilePath();
  const QString parent = QFileInfo(library).absolutePath();
  QDir().mkpath(parent);
  unpack_ = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/stldb-import-XXXXXX"));
  const QString target = unpack_->path() + QStringLiteral("/stldb");
  if (!unpack_->isValid() || !QDir().mkpath(target)) {
    ImportFailed(Tr("No folder for unpacking could be made beside \"%1\".").arg(library));
    return nullptr;
  }
  unpacked_ = false;
  auto* progress = new TShowProgressDlg(archiver, vl::sevenzip::ExtractArguments(archive, target, false), nullptr);
  progress_ = progress;
  progress->show();
  progress->setWindowTitle(Tr("Importing STL library. Please wait, this might take a minute!"));
  progress->setWindowIcon(icon);
  // Connected before the caller's continuation, so it knows the run ended well when that runs.
  connect(progress, &TShowProgressDlg::finishedImport, this, [this] { unpacked_ = true; });
  connect(progress, &TShowProgressDlg::processFailed, this, [this, progress](const QString& reason) {
    // The dialog stays with the archiver's words until the user closes it.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress_ = nullptr;
    ImportFailed(reason);
  });
  return progress;
}

bool TSTLLibraryMaintenance::FinishImport() {
  if (unpack_ && !unpacked_) return false;  // the archiver is still at work
  bool ok = true;
  if (unpack_) {
    QString why;
    ok = vl::stllibrary::SwapInLibrary(unpack_->path() + QStringLiteral("/stldb"), libraryFolder_(), &why);
    unpack_.reset();
    if (progress_) {
      progress_->hide();
      progress_->deleteLater();
      progress_ = nullptr;
    }
    if (!ok) {
      RestoreCursor();
      Warn(Tr("Import failed"), Tr("The library was not imported; it stays as it was.\n%1").arg(why));
    }
  }
  RestoreCursor();
  return ok;
}

void TSTLLibraryMaintenance::ImportFailed(const QString& reason) {
  unpack_.reset();
  RestoreCursor();
  Warn(Tr("Import failed"), Tr("The library was not imported; it stays as it was.\n%1").arg(reason));
}

namespace vl::stllibrary {

bool ExportLibrary(const QString& archiver, const QString& libraryFolder, const QString& archive, QString* why,
                   const vl::sevenzip::Progress& progress) {
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    return false;
  };
  const QString library = QFileInfo(libraryFolder).absoluteFilePath();
  const QDir dir(library);
  if (!dir.exists()) return fail(QCoreApplication::translate("SevenZip", "The library folder \"%1\" does not exist.").arg(library));
  // An archive inside the folder it packs would be packed into itself.
  if (QFileInfo(archive).absoluteFilePath().startsWith(library + QLatin1Char('/')))
    return fail(QCoreApplication::translate("SevenZip", "The archive cannot be written inside the library folder."));
  QStringList inputs;
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
    inputs << entry.absoluteFilePath();
  if (inputs.isEmpty()) return fail(QCoreApplication::translate("SevenZip", "The library is empty; there is nothing to export."));
  return vl::sevenzip::CreateZip(archiver, archive, inputs, why, progress);
}

bool SwapInLibrary(const QString& unpackedFolder, const QString& libraryFolder, QString* why) {
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    return false;
  };
  const QString link = vl::sevenzip::FirstLinkBelow(unpackedFolder);
  if (!link.isEmpty()) return fail(QCoreApplication::translate("SevenZip", "Unpacking produced a link: %1").arg(link));
  const QFileInfo library(libraryFolder);
  const QString target = library.absoluteFilePath();
  // The old library goes into a fresh folder of its own, deleted when this returns.
  QTemporaryDir aside(library.absolutePath() + QStringLiteral("/stldb-old-XXXXXX"));
  if (!aside.isValid()) return fail(QCoreApplication::translate("SevenZip", "No folder could be made beside \"%1\".").arg(target));
  const QString moved = aside.path() + QStringLiteral("/stldb");
  const bool hadLibrary = library.exists() || library.isSymLink();
  if (hadLibrary && !QDir().rename(target, moved))
    return fail(QCoreApplication::translate("SevenZip", "The library folder \"%1\" cannot be moved aside.").arg(target));
  if (!QDir().rename(unpackedFolder, target)) {
    if (hadLibrary) QDir().rename(moved, target);
    return fail(QCoreApplication::translate("SevenZip", "The unpacked library cannot take the place of \"%1\".").arg(target));
  }
  if (why) why->clear();
  return true;
}

}  // namespace vl::stllibrary
