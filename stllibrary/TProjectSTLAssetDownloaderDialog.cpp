/*
 * Checks a project's STL store against the local library folders and tells the caller by a return
 * code how the check ended. EnsureProjectStlLibraries hands the store to MissingLibraries, which
 * loads it as XML, gathers library names from the whole tree and keeps those without a folder.
 * When nothing is missing no message appears; otherwise the user sees an error or a question.
 */
#include "TProjectSTLAssetDownloaderDialog.h"

#include "CXml.h"
#include "DataFolder.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

TProjectSTLAssetDownloaderDialog::TProjectSTLAssetDownloaderDialog(zqp::Client* client, QWidget* parent)
    : QDialog(parent), client_(client) {
  setWindowTitle(tr("STL Library update"));
}

namespace {

// Every value of a tag named "STLLibrary" below `node`.
void CollectLibraries(const CXml* node, QStringList& names) {
  for (const CXml* child = node->FirstChild(); child; child = child->NextSibling()) {
    // A tag with a value is a leaf here; an "STLLibrary" tag without one is searched like any
    // other node.
    if (child->Name() == "STLLibrary" && child->HasValue()) {
      names << QString::fromUtf8(child->Value(), child->Length()).trimmed();
    } else {
      CollectLibraries(child, names);
    }
  }
}

}  // namespace

// `loaded` is written unconditionally and must not be null. It tells an unreadable store from one
// that lacks nothing, as both return an empty list.
QStringList TProjectSTLAssetDownloaderDialog::MissingLibraries(const QString& stlInfoPath, const QString& stlFolder,
                                                               bool* loaded) {
  QStringList missing;
  CXml store;
  *loaded = QFile::exists(stlInfoPath) && store.LoadFromFile(stlInfoPath) >= 0;
  if (!*loaded) return missing;
  QStringList names;
  CollectLibraries(&store, names);
  for (const QString& name : names) {
    // A library is a folder of the local library: no other place is named.
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) continue;
    // Several implants may name the same library; it is listed once, at its first place.
    if (!QDir(stlFolder + "/" + name).exists() && !missing.contains(name)) missing << name;
  }
  return missing;
}

int TProjectSTLAssetDownloaderDialog::EnsureProjectStlLibraries(const QString& stlInfoPath) {
  bool loaded = false;
  const QStringList missing = MissingLibraries(stlInfoPath, AppDataFolder() + "stldb", &loaded);
  if (!loaded) {
    vl::ShowMessage({vl::MessageKind::Critical, this, tr("Error"),
                     tr("Could not obtain implant data, the STL libraries cannot be automaticly updated/downladed."), 0,
                     0});
    return 2;
  }
  if (missing.isEmpty()) return 0;
  const int answer =
      vl::ShowMessage({vl::MessageKind::Question, this, tr("STL Library update"),
                       tr("This project requires additional librares, do you want to download them now?"),
                       int(QMessageBox::Yes | QMessageBox::No), 0});
  // Any answer other than Yes, not just No, counts as declined.
  if (answer != QMessageBox::Yes) return 2;
  GlobalLog("EnsureProjectStlLibraries: download of " + missing.join(", ") + " asked (not available yet)");
  return 1;
}
