/*
 * Works out which implant libraries a project needs and fetches the absent ones. Manufacturer
 * names read from the project's store are matched against the freshly requested asset list, then
 * against the asset cache; what remains goes into the dialog's state and, after the user's
 * consent, to RunAssetDownloads.
 */
#include "TProjectSTLAssetDownloaderDialog.h"

#include "CXml.h"
#include "MessageBoxes.h"
#include "MessageSink.h"
#include "TAssetEntriesUpdaterDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include <cstdio>

namespace {

QString Text(const char* source) { return QCoreApplication::translate("TProjectSTLAssetDownloaderDialog", source); }

constexpr int kImplantObjectType = 8;

}  // namespace

// The base class takes ownership of the new state through its unique_ptr.
TProjectSTLAssetDownloaderDialog::TProjectSTLAssetDownloaderDialog(zqp::Client* client, QWidget* parent)
    : TProjectBaseAssetDownloaderDialog(client, new AssetDownloadState, Text("Downloading STL library "), parent) {
  setWindowTitle(Text("This project requires a new library"));
}

// Objects of another type or without a readable name are skipped: (8, Beta), (8, Alpha), (3,
// Gamma), (8, Alpha) yields Alpha and Beta.
std::set<std::string> ReadProjectImplantManufacturers(const CXml& store) {
  std::set<std::string> names;
  if (!store.HasTag("COLLECTION_3D::OBJECTS_COUNT")) return names;
  int count = 0;
  store.GetIntData("COLLECTION_3D::OBJECTS_COUNT", count);
  for (int i = 0; i < count; ++i) {
    const QString prefix = "COLLECTION_3D::OBJECT_" + QString::number(i) + "::";
    int type = 0;
    store.GetIntData(prefix + "OBJECT_TYPE", type);
    if (type != kImplantObjectType) continue;
    const char* name = nullptr;
    if (store.GetRawData(prefix + "MANUFACTURER_NAME", name) >= 0 && name) names.insert(name);
  }
  return names;
}

bool RunAssetDownloads(TProjectBaseAssetDownloaderDialog& dialog) {
  AssetDownloadState& state = dialog.State();
  // The first request must be made here, as exec() starts none. If its transfer ends before exec()
  // runs, the completion signal waits in the GUI thread's queue and still closes the dialog.
  state.StartNextDownload();
  if (state.AllPresent()) return true;
  return dialog.exec() == QDialog::Accepted;
}

int EnsureProjectStlLibraries(TProjectSTLAssetDownloaderDialog& dialog, const QString& stlInfoPath, QWidget* parent) {
  CXml store;
  if (!QFile::exists(stlInfoPath) || store.LoadFromFile(stlInfoPath) < 0) {
    ShowErrorMessage(Text("Could not obtain implant data, the STL libraries cannot be automaticly updated/downladed."));
    return 2;
  }
  zqp::Client* client = dialog.Client();
  AssetDownloadState& state = dialog.State();
  {
    TAssetEntriesUpdaterDialog refresh(client, zqp::Client::POOL_STL);
    // A failed refresh is reported but does not end the check, which goes on with the list the
    // client already holds.
    if (!refresh.RefreshEntries()) ShowErrorMessage(Text("Could not refresh STL entries."));
  }
  const std::string pool = state.Pool();
  for (const std::string& manufacturer : ReadProjectImplantManufacturers(store)) {
    bool offered = false;
    if (client) {
      // The comparison is exact, including case: "alpha implants" does not match an offered "Alpha
      // Implants".
      for (const zqp::AssetFile& asset : client->getLoadedAssetList(pool)) offered = offered || asset.name == manufacturer;
    }
    if (!offered) {
      std::printf("there is no manufacturer '%s' for implant!\n", manufacturer.c_str());
      std::fflush(stdout);
      continue;
    }
    // The client cannot be null here, since a name is only offered when there is one.
    if (!client->isAssetFileDownloaded(pool, manufacturer)) state.AddName(manufacturer);
  }
  if (!state.Names().empty()) {
    const int answer = vl::ShowMessage({vl::MessageKind::Question, parent, Text("STL Library update"),
                                        Text("This project requires additional librares, do you want to download them now?"),
                                        int(QMessageBox::Yes | QMessageBox::No), int(QMessageBox::NoButton)});
    if (answer != QMessageBox::Yes) return 2;
  }
  // With no names added the question is skipped and RunAssetDownloads returns true at once, giving
  // 0.
  return RunAssetDownloads(dialog) ? 0 : 1;
}
