#pragma once
// The check of a planning project's STL libraries before the project opens.  The project's
// ".stlinfo" store names the manufacturer of every implant; a manufacturer's library is the
// cloud's "stl" asset of that name.  Those the cloud offers and the asset cache lacks are offered
// for download with a TProjectSTLAssetDownloaderDialog (the background handler unpacks them).

#include "TProjectBaseAssetDownloaderDialog.h"

#include <set>
#include <string>

class CXml;

class TProjectSTLAssetDownloaderDialog : public TProjectBaseAssetDownloaderDialog {
  Q_OBJECT
 public:
  TProjectSTLAssetDownloaderDialog(zqp::Client* client, QWidget* parent);
};

// The manufacturer names of the store's implant objects, ascending by bytes, each once.
std::set<std::string> ReadProjectImplantManufacturers(const CXml& store);

// 0: nothing missing, or everything downloaded; 1: the download dialog closed before it
// completed (the project stays closed); 2: the file does not load, or the user declined.
// `parent` is the window the question belongs to.
int EnsureProjectStlLibraries(TProjectSTLAssetDownloaderDialog& dialog, const QString& stlInfoPath,
                              QWidget* parent = nullptr);

// Shared by the project check and the update check: downloads the state's names with `dialog`
// after the caller's question; true when nothing was missing or the dialog was accepted.
bool RunAssetDownloads(TProjectBaseAssetDownloaderDialog& dialog);
