#pragma once
// A CAD wizard page under test: the application, the CAD module, a document of the test's own,
// the recorded messages and a window holding the page.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QString>
#include <QWidget>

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
  Page* wizard = new Page(&window);

  // A 2 mm box object of the kind under the next free id.
  int AddMesh(int kind, const QString& name) {
    const int id = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>(name, kind, id, BoxMesh(2, 2, 2), false));
    return id;
  }
};
