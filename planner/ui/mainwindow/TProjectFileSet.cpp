#include "TProjectFileSet.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "MessageSink.h"
#include "ReplacingFile.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <memory>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainForm", text); }

QString WithSlash(const QString& folder) {
  return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

// A store's bytes into a temporary file beside the target; the caller commits it.
std::unique_ptr<ReplacingFile> StageStore(const CXml& store, const QString& path, QString* error) {
  // Streamed into the temporary file: the items of a project with trays run past the 2 GiB a
  // byte array can hold, and building them in memory first threw bad_alloc, so no save was made.
  auto file = std::make_unique<ReplacingFile>(path);
  if (!file->Open() || store.SaveToDevice(file->Device()) != 1) {
    *error = Tr("Can not write project file") + " " + path;
    return nullptr;
  }
  return file;
}

}  // namespace

TProjectFileSet::TProjectFileSet(const QString& folder, const QString& name) : folder_(WithSlash(folder)), name_(name) {}

TProjectFileSet TProjectFileSet::FromStorePath(const QString& storePath) {
  const QFileInfo info(storePath);
  // Only the last extension goes: "a.pr.pr" is the project "a.pr".
  QString name = info.fileName();
  const int dot = name.lastIndexOf('.');
  if (dot > 0) name.truncate(dot);
  return TProjectFileSet(info.absolutePath(), name);
}

bool TProjectFileSet::IsRegistrationExportName(const QString& name) {
  return name.contains(QLatin1String("_reg_x"), Qt::CaseSensitive);
}

QString TProjectFileSet::SanitizedName(const QString& name) {
  QString result = name;
  for (QChar& c : result) {
    if (QStringLiteral("<>:\"|?*\\/").contains(c)) c = '_';
  }
  return result;
}

const QStringList& TProjectFileSet::DentalTemplateNames() {
  static const QStringList names = {"X-Ray", "Bones", "Soft Tissues", "Teeth", "Default"};
  return names;
}

QString TProjectFileSet::DentalTemplatePath(const QString& dataFolder, const QString& name) {
  return dataFolder + "3D_Templates" + "/CT/Dental/" + name + ".3dv";
}

int TProjectFileSet::EmbedDentalTemplates(CXml& store, const QString& dataFolder) {
  int embedded = 0;
  for (const QString& name : DentalTemplateNames()) {
    const QString path = DentalTemplatePath(dataFolder, name);
    // An installation without dental templates has none to embed; the project then carries none
    // and opens with the volume's own look.  A template that exists but cannot be read is
    // reported once, by this message, not by the store's own reports too.
    if (!QFileInfo::exists(path)) {
      GlobalLog("EmbedDentalTemplates: no " + path);
      continue;
    }
    const bool readable = QFileInfo(path).isFile() && QFileInfo(path).isReadable();
    if (!readable || store.SetFileData(name, path) != 0) {
      CatchException(Tr("Error writing template:") + path);
      continue;
    }
    ++embedded;
  }
  return embedded;
}

bool TProjectFileSet::ExtractDentalTemplates(const CXml& store, const QString& dataFolder) {
  for (const QString& name : DentalTemplateNames()) {
    if (!store.HasTag(name + "::FileStream")) return false;
    const QString path = DentalTemplatePath(dataFolder, name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    store.GetFileData(name, path);  // reports its own failure; the next template goes on
  }
  return true;
}

QString TProjectFileSet::ShippedTemplateFolder() {
  return QCoreApplication::applicationDirPath() + "/../Resources-VL/3D_Templates/";
}

int TProjectFileSet::SeedWizardTemplates(const QString& dataFolder, const QString& shippedFolder) {
  const QString base = dataFolder + "3D_Templates/";
  int copied = 0;
  for (int i = 0; i < 4; ++i) {
    const QString name = "Wizard_Template_" + QString::number(i) + ".3dv";
    const QString source = QDir(shippedFolder).filePath(name);
    if (QFileInfo::exists(base + name) || !QFileInfo::exists(source)) continue;
    QDir().mkpath(base);
    if (QFile::copy(source, base + name)) {
      // The installed file may be read-only; the user's copy is the user's to change.
      QFile::setPermissions(base + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      ++copied;
    } else {
      GlobalLog("SeedWizardTemplates: cannot copy " + source + " to " + base);
    }
  }
  return copied;
}

void TProjectFileSet::CopyDefaultDentalTemplates(const QString& dataFolder) {
  const QString base = dataFolder + "3D_Templates";
  QDir().mkpath(base + "/CT/Dental");
  struct Copy {
    QString source;
    QString target;
    bool last;
  };
  std::vector<Copy> copies;
  const QStringList& names = DentalTemplateNames();
  for (int i = 0; i < 4; ++i) {
    copies.push_back({base + "/Wizard_Template_" + QString::number(i) + ".3dv", base + "/CT/Dental/" + names[i] + ".3dv", false});
  }
  copies.push_back({base + "/Wizard_Template_0.3dv", base + "/CT/Dental/Default.3dv", true});

  for (const Copy& copy : copies) {
    // An installation without wizard templates has nothing to put in place: the dental templates
    // it has (if any) stay as they are.
    if (!QFileInfo::exists(copy.source)) {
      GlobalLog("CopyDefaultDentalTemplates: no " + copy.source);
      continue;
    }
    QFile::remove(copy.target);
    // A private temporary file (owner read and write only, a name nobody can guess), so no other
    // user can read the template on its way or slip another file in its place.
    QTemporaryFile temp(QDir::tempPath() + "/tmpWizardKelmo.XXXXXX");
    QFile source(copy.source);
    bool staged = temp.open() && source.open(QIODevice::ReadOnly);
    if (staged) {
      const QByteArray bytes = source.readAll();
      staged = source.error() == QFileDevice::NoError && temp.write(bytes) == bytes.size() && temp.flush();
    }
    if (!staged) CatchException(Tr("Error copying file to tmp:") + copy.source);
    if (!temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      CatchException(Tr("TmpFile permission change failed"));
    }
    temp.close();
    const bool copied = staged && QFile::copy(temp.fileName(), copy.target);
    if (copied) continue;
    if (copy.last) {
      CatchException(Tr("Error copying file:") + copy.source);
    } else {
      vl::MessageRequest request;
      request.kind = vl::MessageKind::Critical;
      request.title = Tr("Error copying");
      request.text = Tr("Error copying file:") + copy.target;
      vl::ShowMessage(request);
    }
  }
}

bool TProjectFileSet::WriteLastModified(const QString& dataFolder, const QDate& date, const QString& pattern) {
  QSettings info(dataFolder + "/patientinfo.xml", QSettings::IniFormat);
  info.setValue("LAST_MODIFIED", date.toString(pattern));
  info.sync();
  return info.status() == QSettings::NoError;
}

bool TProjectFileSet::WriteProjectName(const QString& dataFolder, const QString& name) {
  QSettings info(dataFolder + "/patientinfo.xml", QSettings::IniFormat);
  info.setValue("PROJECT_NAME", name);
  info.sync();
  return info.status() == QSettings::NoError;
}

bool TProjectFileSet::WriteVoxels(const char* voxels, qint64 voxelBytes, const Progress& progress, QString* error) {
  voxelFile_ = std::make_unique<TProjectVoxelFile>(VoxelPath());
  const auto afterChunk = [&progress](qint64, int percent) {
    if (progress) progress(percent);
  };
  if (voxelFile_->Write(voxels, voxelBytes, afterChunk)) return true;
  if (error) *error = voxelFile_->ErrorText();
  voxelFile_.reset();
  return false;
}

bool TProjectFileSet::WriteStores(const CXml& store, const CXml* items, QString* error) {
  QString reason;
  const auto fail = [&](const QString& text) {
    if (error) *error = text;
    voxelFile_.reset();
    return false;
  };
  std::unique_ptr<ReplacingFile> itemFile;
  if (items) {
    itemFile = StageStore(*items, ItemsPath(), &reason);
    if (!itemFile) return fail(reason);
  }
  const std::unique_ptr<ReplacingFile> storeFile = StageStore(store, StorePath(), &reason);
  if (!storeFile) return fail(reason);
  // Everything is on disk in temporary files: now the renames, the store last, so a reader that
  // finds the new store finds the voxels and items that belong to it.
  if (voxelFile_ && !voxelFile_->Commit()) return fail(voxelFile_->ErrorText());
  voxelFile_.reset();
  if (itemFile && !itemFile->Commit()) return fail(Tr("Can not write project file") + " " + ItemsPath());
  if (!storeFile->Commit()) return fail(Tr("Can not write project file") + " " + StorePath());
  return true;
}

bool TProjectFileSet::Write(const char* voxels, qint64 voxelBytes, const CXml& store, const CXml* items,
                            const Progress& progress, QString* error) {
  return WriteVoxels(voxels, voxelBytes, progress, error) && WriteStores(store, items, error);
}
