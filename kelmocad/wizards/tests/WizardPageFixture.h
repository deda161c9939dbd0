#pragma once
// A CAD wizard page under test: the application, the CAD module, a document of the test's own,
// the recorded messages and a window holding the page with the main window's step title label
// ("vlInfoTitle").  A step panel's branch buttons reach the page's Next as the main window's
// layout manager passes them on.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xReconstructionRecord.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

template <typename Page>
struct WizardPageFixture {
  struct Application {
    Application() { vltest::App(); }
  } application;  // before the first widget
  struct Module {
    // The module's own document takes the current slot when the module first comes to be (the
    // pages' tool panels listen to it); that must happen before the test's document is made.
    Module() { xKelmoCAD::Instance(); }
  } module;
  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  QWidget window;
  QLabel* infoTitle = MakeInfoTitle(window);
  Page* wizard = new Page(&window);

  WizardPageFixture() {
    xKelmoCAD::Instance().SetWizardNextHandler([this](int branch) {
      int page = -1;
      wizard->Next(page, branch);
    });
  }
  ~WizardPageFixture() { xKelmoCAD::Instance().SetWizardNextHandler(nullptr); }

  // What the wizard bar's Next (with the branch) and Back ask of the page: the page that
  // follows; -1 when Next is refused, while Back is expected to be taken.
  int Next(int branch = 0) {
    int page = -1;
    return wizard->Next(page, branch) ? page : -1;
  }
  int Back() {
    int page = -1;
    EXPECT_TRUE(wizard->Back(page));
    return page;
  }

  // The page shown afresh with the record at `step`, no tool running and the title "old" until
  // the page sets its own.
  template <typename Record>
  void ShowAt(Record& record, int step) {
    record.SetWizardStep(step);
    runtime.mode->SetTool(0);
    infoTitle->setText("old");
    wizard->hide();
    wizard->show();
  }

  static QLabel* MakeInfoTitle(QWidget& window) {
    auto* label = new QLabel(&window);
    label->setObjectName(QStringLiteral("vlInfoTitle"));
    return label;
  }

  // The record a test fixture made (its `owned`) goes into the document, selected, and the page
  // takes it up as it is shown; the fixture's Next becomes the page's.
  template <typename Arch>
  auto* Adopt(Arch& arch) {
    auto* record = arch.owned.get();
    runtime.document->GetReconstructions().push_back(std::move(arch.owned));
    runtime.document->GetReconstructionSelection() = {record};
    window.show();
    wizard->hide();
    wizard->show();
    arch.next = [this](int branch) {
      int page = -1;
      wizard->Next(page, branch);
    };
    return record;
  }

  // A 2 mm box object of the kind under the next free id.
  int AddMesh(int kind, const QString& name) {
    const int id = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>(name, kind, id, BoxMesh(2, 2, 2), false));
    return id;
  }
};

// The page on a new record of its kind, the document's selected reconstruction: the "model" (a
// box of kind 0) and one tooth of type 0, with what `prepare` adds before the record goes into
// the document.  Show puts the record at a step and shows the page afresh.
template <typename Page, typename Record>
struct RecordPageFixture : WizardPageFixture<Page> {
  Record* record = nullptr;

  explicit RecordPageFixture(int kind, const std::function<void(RecordPageFixture&, Record&)>& prepare = {}) {
    auto owned = std::make_unique<Record>();
    owned->SetIdentity("Record", "", kind);
    owned->AddObjectId(this->AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 0));
    owned->AddTeeth(std::move(teeth));
    if (prepare) prepare(*this, *owned);
    record = owned.get();
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->window.show();
  }
  ~RecordPageFixture() { this->runtime.mode->SetTool(0); }
  void Show(int step) { this->ShowAt(*record, step); }
};
