#pragma once
// A new record on scan bodies (the egg shells, kinds 12 and 18, or a scan-abutment kind) on two
// implants of our own, 11 and 12, 12 mm apart along x, walked by its own steps.  Each implant's marker registration names a library entry whose support is
// an open tube (radius 2.0 at z = 0 narrowing to 1.6 at its open top, z = 1.5; or the support the caller gives, such as that tube closed at its foot); margin line 0 of
// each tooth is a circle of radius 3.2 at z = 2, so the emergence profile widens from the support
// bottom's band to it.  The document holds the "Model" (a flat gum), the "Model Antagonist" and,
// for kind 18, the "Waxup" (a dome over the arch).  Two steps stand in for tools: the teeth
// placement of kind 12 (a dome crown per tooth, as the teeth library would place it) and the
// modelation's merge (a merged dome per tooth, or the merged waxup).  Steps are named in kind
// 12's numbers; Step() gives the record's own (kind 18 has no "Teeth Placement").

#include "../../../geometry/mesh/tests/RimMeshes.h"
#include "../../core/tests/CADRuntimeFixture.h"
#include "MarkerFitFixture.h"
#include "ShrinkOpsFixture.h"
#include "MessageSink.h"
#include "xDocument.h"
#include "xEggShellWaxupReconstruction.h"
#include "xImplantLibraryEntry.h"
#include "xMarginLine.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"
#include "xReconstructionProjectRecords.h"
#include "xToothInfo.h"

#include <QDomDocument>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace supportsites {

constexpr double kToothX[2] = {0.0, 12.0};
constexpr double kMarginRadius = 3.2;
constexpr double kMarginHeight = 2.0;

// An open tube of 4 rings of 32 points from (r0, z 0) to (r1, z h), faces outward.
inline vtkSmartPointer<vtkPolyData> OpenTube(double r0, double r1, double h) {
  constexpr int kRows = 3;
  std::vector<std::pair<double, double>> profile;
  for (int k = kRows; k >= 0; --k) profile.push_back({r0 + (r1 - r0) * k / kRows, h * k / kRows});
  return rimtest::Revolve(profile, 32, [](const double* p, double* n) { n[0] = p[0], n[1] = p[1], n[2] = 0; });
}

// The same tube closed at its foot by a fan (a base open only at its screw hole on top), faces
// outward.
inline vtkSmartPointer<vtkPolyData> ClosedBelowTube(double r0, double r1, double h) {
  constexpr int kRows = 3;
  std::vector<std::pair<double, double>> profile{{0.0, 0.0}};
  for (int k = 0; k <= kRows; ++k) profile.push_back({r0 + (r1 - r0) * k / kRows, h * k / kRows});
  return rimtest::Revolve(profile, 32, [h](const double* p, double* n) { n[0] = p[0], n[1] = p[1], n[2] = p[2] - h / 2; });
}

// The four ways to "Blockout": either kind, with waxup abutments (branch 0 at "Screw Access")
// or telescopic ones (branch 1).
struct Way {
  bool waxup;
  int branch;
  std::string Name() const {
    return std::string(waxup ? "kind 18, " : "kind 12, ") + (branch == 0 ? "waxup abutments" : "telescopic abutments");
  }
};
inline const Way kWays[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}};

// The sites on a record of type R made elsewhere (the egg shells below, or a scan-abutment kind).
template <class R>
struct BasicArch {
  QApplication* app = vltest::App();
  // The runtime of the test's own, or (for a wizard page) the page's.
  std::unique_ptr<CADRuntimeFixture> ownRuntime;
  CADRuntimeFixture& runtime;
  QTemporaryDir library;
  std::unique_ptr<xImplantLibraryEntry> entry;
  // The record, until a page's document takes it over.
  const bool waxup;
  std::unique_ptr<R> owned;
  R& egg;
  int messages = 0;
  QString lastMessage;
  vl::MessageSink previous;
  // How Next is given (a wizard page's Next); empty: the record's own NextStep.
  std::function<void(int)> next;

  // `kind` is the record's; a waxup kind's record has its "Waxup" object and no teeth placement.
  // support: the library's support mesh; null for the tube open at both ends.
  BasicArch(std::unique_ptr<R> made, int kind, bool waxupKind, CADRuntimeFixture* shared,
            vtkPolyData* support = nullptr)
      : ownRuntime(shared ? nullptr : std::make_unique<CADRuntimeFixture>()),
        runtime(shared ? *shared : *ownRuntime),
        waxup(waxupKind),
        owned(std::move(made)),
        egg(*owned) {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      ++messages;
      lastMessage = request.text;
      return 0;
    });
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    // The shell delegate is made through the project's record table.
    RegisterReconstructionProjectRecords();
    markerfit::WriteStl(library.path() + "/implant.stl", shrinkfixture::Ball(0, -5, 1.5));
    markerfit::WriteStl(library.path() + "/support.stl", support ? support : OpenTube(2.0, 1.6, 1.5).Get());
    QDomDocument doc;
    doc.setContent(QStringLiteral("<Library><ImplantFilename>implant.stl</ImplantFilename>"
                                  "<SupportFilename>support.stl</SupportFilename></Library>"));
    entry = std::make_unique<xImplantLibraryEntry>(library.path());
    xSerialize::ReadChildren(entry.get(), doc.documentElement(), nullptr, false);

    egg.SetIdentity("Sites", "{lib}", kind);
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : {"11", "12"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
    egg.AddTeeth(std::move(teeth));
    egg.AddObjectId(Add("Model", 0, shrinkfixture::Gum())->GetId());
    egg.AddObjectId(Add("Antagonist", 1, shrinkfixture::Ball(6, 12, 4))->GetId());
    if (waxup) egg.AddObjectId(Add("Waxup", 12, shrinkfixture::Dome(6, 12))->GetId());
    // The registration Register leaves: the entry and the marker's pose.
    for (int tooth = 0; tooth < 2; ++tooth) {
      xMarkerRegistration* registration = egg.FindToothById(tooth)->GetMarkerRegistration();
      registration->SetLibraryEntry(entry.get());
      registration->GetMarkerMesh()->DeepCopy(shrinkfixture::Ball(0, 0, 0.5));
      registration->GetTransform()->Translate(kToothX[tooth], 0, 0);
    }
  }
  ~BasicArch() { vl::SetMessageSink(previous); }

  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind, vtkPolyData* mesh) {
    return shrinkfixture::AddUpperLabel(*runtime.document, name, kind, mesh);
  }
  std::set<int> Ids() const { return shrinkfixture::ObjectIds(*runtime.document); }
  xMeshLabel* Find(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }

  // The record's own number of kind 12's step.
  int Step(int eggShellStep) const { return waxup && eggShellStep >= 2 ? eggShellStep - 1 : eggShellStep; }

  // Next (to kind 12's step `expected`) with a check that the step was taken without a message.
  bool Next(int expected, int option = 0) {
    QString message;
    if (!egg.CanGoNext(message, option)) {
      lastMessage = message;
      return false;
    }
    const int before = messages;
    if (next)
      next(option);
    else
      egg.NextStep(option);
    return egg.GetWizardStep() == Step(expected) && messages == before;
  }

  // The teeth placement: a dome crown over each implant.
  void PlaceCrowns() {
    for (int tooth = 0; tooth < 2; ++tooth)
      egg.CrownId[tooth] =
          Add(egg.FindToothById(tooth)->GetFDIName(), 2, shrinkfixture::Dome(kToothX[tooth], 5.0))->GetId();
  }
  // Margin line 0 of each tooth, finished (line and margin points).
  void DrawMarginLines() {
    for (int tooth = 0; tooth < 2; ++tooth) {
      xMarginLine* line = egg.FindToothById(tooth)->GetMarginLine(0);
      for (int i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        const Vec3f p{float(kToothX[tooth] + kMarginRadius * std::cos(a)), float(kMarginRadius * std::sin(a)),
                      float(kMarginHeight)};
        line->AddLinePoint(p);
        line->AddMarginMeshPoint(p);
      }
    }
  }
  // The modelation's merge: a merged dome per tooth, the bottoms knowing it; or the merged waxup.
  void MergeCrowns() {
    if (waxup) {
      egg.WaxupMergedId = Add("Waxup Merged", 67, shrinkfixture::Dome(6, 12))->GetId();
      return;
    }
    for (int tooth = 0; tooth < 2; ++tooth) {
      const int id = Add(egg.FindToothById(tooth)->GetFDIName(), 5, shrinkfixture::Dome(kToothX[tooth], 5.0))->GetId();
      egg.CrownMergedId[tooth] = id;
      egg.SupportBottoms.at(tooth)->MergedId = id;
    }
  }

  // Kind 12's "Insert Direction" step that the branch at "Screw Access" leads to.
  static int InsertDirection(int branch) { return branch == 0 ? 7 : 13; }
  // From "Screw Access" on the way's branch to its "Insert Direction".
  bool WalkToInsertDirection(int branch) { return WalkToScrewAccess() && Next(InsertDirection(branch), branch); }

  // From the new record to "Screw Access" (step 6), every step taken as the wizard takes it.
  bool WalkToScrewAccess() {
    if (!waxup) {
      if (!Next(1)) return false;
      PlaceCrowns();
    }
    if (!Next(2) || !Next(3)) return false;
    DrawMarginLines();
    if (!Next(4) || !Next(5)) return false;
    MergeCrowns();
    return Next(6);
  }
};

// A new egg shell (kind 12, or 18 with `waxupKind`).
struct Arch : BasicArch<xEggShellReconstruction> {
  explicit Arch(bool waxupKind = false, CADRuntimeFixture* shared = nullptr, vtkPolyData* support = nullptr)
      : BasicArch(waxupKind ? std::unique_ptr<xEggShellReconstruction>(std::make_unique<xEggShellWaxupReconstruction>())
                            : std::make_unique<xEggShellReconstruction>(),
                  waxupKind ? 18 : 12, waxupKind, shared, support) {}
};

}  // namespace supportsites
