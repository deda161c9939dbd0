#pragma once
// A small implant library on disk for the implant library dialog and the panels that open it,
// pointed at by the setting "ImplantLibrary/Path" while the fixture lives (the old value comes
// back afterwards).  Folders, in name order:
//   Alpha      root "Alpha System"; types "apex Line" (no sub-types) and "Bone Level" (sub-types
//              "BL 8", "BL 10"): a capital B sorts before a small a.
//   Beta       root "Beta System"; two types both shown as "Regular", with sub-types "R 10",
//              "R 12" and "R 12", "R 14": one merged row each.
//   Gamma      root "Gamma System" with implant, screw and support meshes; type "Narrow" (no
//              marker: "N 8", "N 10") and type "Wide" with the scan marker (sub-types "W 8",
//              "W 10").  The marker is a cylinder of radius 2 from z 0 to 6 with a lug beside it,
//              clicked at its top centre (0, 0, 6).
//   Malformed  a description that does not parse.
// Beside them "Skipped." (a name ending in a dot) and "Empty" (no description) are left out.
// Every entry is also reachable through Find (folder, type, sub-type display texts).

#include "GlobalSettings.h"
#include "MarkerFitFixture.h"
#include "TImplantLibraryWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xImplantLibrary.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <vtkConeSource.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkSTLWriter.h>

#include <functional>
#include <memory>

namespace implantlibrary {

// The marker in library coordinates.
inline vtkSmartPointer<vtkPolyData> Marker() { return markerfit::TwoPartMarker(); }
using markerfit::Triangles;

using markerfit::WriteStl;

inline void WriteText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
}

constexpr double kClickCentre[3] = {0.0, 0.0, 6.0};

struct Library {
  Library() {
    const QString root = folder.path();
    WriteText(root + "/Alpha/config.xml", R"(<ImplantLibrary><DisplayInformation>Alpha System</DisplayInformation>
  <Keyword>alpha</Keyword>
  <ImplantTypeConfig><DisplayInformation>apex Line</DisplayInformation></ImplantTypeConfig>
  <ImplantTypeConfig><DisplayInformation>Bone Level</DisplayInformation>
    <ImplantSubtypeConfig><DisplayInformation>BL 8</DisplayInformation></ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>BL 10</DisplayInformation></ImplantSubtypeConfig>
  </ImplantTypeConfig></ImplantLibrary>)");
    WriteText(root + "/Beta/config.xml", R"(<ImplantLibrary><DisplayInformation>Beta System</DisplayInformation>
  <Keyword>beta</Keyword>
  <ImplantTypeConfig><DisplayInformation>Regular</DisplayInformation><Keyword>beta-a</Keyword>
    <ImplantSubtypeConfig><DisplayInformation>R 10</DisplayInformation></ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>R 12</DisplayInformation></ImplantSubtypeConfig>
  </ImplantTypeConfig>
  <ImplantTypeConfig><DisplayInformation>Regular</DisplayInformation><Keyword>beta-b</Keyword>
    <ImplantSubtypeConfig><DisplayInformation>R 12</DisplayInformation></ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>R 14</DisplayInformation></ImplantSubtypeConfig>
  </ImplantTypeConfig></ImplantLibrary>)");
    WriteText(root + "/Gamma/config.xml", R"(<ImplantLibrary><DisplayInformation>Gamma System</DisplayInformation>
  <Keyword>gamma</Keyword>
  <ImplantFilename>implant.stl</ImplantFilename><ScrewFilename>screw.stl</ScrewFilename>
  <SupportFilename>support.stl</SupportFilename>
  <RegistrationClickCenter><x>0</x><y>0</y><z>6</z></RegistrationClickCenter>
  <ImplantTypeConfig><DisplayInformation>Narrow</DisplayInformation>
    <ImplantSubtypeConfig><DisplayInformation>N 8</DisplayInformation></ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>N 10</DisplayInformation></ImplantSubtypeConfig>
  </ImplantTypeConfig>
  <ImplantTypeConfig><DisplayInformation>Wide</DisplayInformation><MarkerFilename>marker.stl</MarkerFilename>
    <ImplantSubtypeConfig><DisplayInformation>W 8</DisplayInformation><LibraryIdentifier>VQW8</LibraryIdentifier>
    </ImplantSubtypeConfig>
    <ImplantSubtypeConfig><DisplayInformation>W 10</DisplayInformation><LibraryIdentifier>VQW10</LibraryIdentifier>
    </ImplantSubtypeConfig>
  </ImplantTypeConfig></ImplantLibrary>)");
    vtkNew<vtkTransform> none;
    vtkNew<vtkCylinderSource> body;
    body->SetRadius(2.0);
    body->SetHeight(10.0);
    vtkNew<vtkTransform> below;
    below->PostMultiply();
    below->RotateX(90.0);
    below->Translate(0, 0, -5);
    WriteStl(root + "/Gamma/implant.stl", Triangles(body, below));
    vtkNew<vtkConeSource> screw;
    screw->SetRadius(1.0);
    screw->SetHeight(8.0);
    WriteStl(root + "/Gamma/screw.stl", Triangles(screw, none));
    vtkNew<vtkCubeSource> support;
    support->SetBounds(-1.5, 1.5, -1.5, 1.5, 0, 4);
    WriteStl(root + "/Gamma/support.stl", Triangles(support, none));
    WriteStl(root + "/Gamma/marker.stl", Marker());
    WriteText(root + "/Malformed/config.xml", "this is <not xml");
    WriteText(root + "/Skipped./config.xml", "<ImplantLibrary><DisplayInformation>Dot</DisplayInformation></ImplantLibrary>");
    WriteText(root + "/Empty/readme.txt", "no description");

    GlobalSettingsOpen();
    previousPath = ReadSettingString("ImplantLibrary", "Path", QString());
    WriteSettingString("ImplantLibrary", "Path", root);
    library = std::make_unique<xImplantLibrary>(root);
  }
  ~Library() { WriteSettingString("ImplantLibrary", "Path", previousPath); }

  // The entry under the folder's root whose type and (unless empty) sub-type show these texts.
  const xImplantLibraryEntry* Find(const QString& folderName, const QString& type, const QString& subtype = {}) const {
    for (const auto& system : library->GetSystems()) {
      if (system->GetFolderName() != folderName) continue;
      for (const auto& child : system->GetEntries().front()->GetChildren()) {
        if (child->GetDisplayInformation() != type) continue;
        if (subtype.isEmpty()) return child.get();
        for (const auto& grandchild : child->GetChildren())
          if (grandchild->GetDisplayInformation() == subtype) return grandchild.get();
      }
    }
    return nullptr;
  }

  QTemporaryDir folder;
  QString previousPath;
  // The same folder read on its own: its entries stand for what a project or a panel holds.
  std::unique_ptr<xImplantLibrary> library;
};

// Once a modal `Dialog` runs and `ready` says so, `act` answers it (once).
template <class Dialog>
void WhenModal(const std::function<bool(Dialog&)>& ready, const std::function<void(Dialog&)>& act) {
  auto* poll = new QTimer();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, ready, act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || !ready(*dialog)) return;
    poll->stop();
    poll->deleteLater();
    act(*dialog);
  });
  poll->start();
}

// Once the implant library dialog runs and has loaded its library (its own modal loop, not the
// progress dialog's), `act` answers it.
// The CAD module started afresh on its own document (the current one), which gets the scan of
// the scan bodies (kind 66, "scan markers"): the marker on a plate moved by `truth`, with 0.01 mm
// of noise.  The scan's id, -1 when the module has no document.
inline int StartModuleWithMarkerScan(xKelmoCAD& module, QWidget& window, vtkTransform* truth) {
  module.StopModule();
  *GetDocumentSlot() = module.GetDocument();
  module.StartModule(nullptr, &window, 38);
  xDocument* document = GetDocument();
  if (!document) return -1;
  const int id = document->NextObjectId();
  document->AddObject(
      std::make_shared<xMeshLabel>("scan markers", 66, id, markerfit::ScanOnPlate(Marker(), truth), false), false);
  return id;
}

inline void WhenDialogLoaded(const std::function<void(TImplantLibraryWidget&)>& act) {
  WhenModal<TImplantLibraryWidget>([](TImplantLibraryWidget& d) { return d.GetLibrary() != nullptr; }, act);
}

}  // namespace implantlibrary
