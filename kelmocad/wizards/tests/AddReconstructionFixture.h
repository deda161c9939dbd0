#pragma once
// A CAD document with an installed teeth library, recorded messages and a parent window: what the
// Add New Reconstruction dialog and the reconstruction set-up page run on.  Objects go straight
// into the document (no undo), as imports before the dialog would have left them.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "../../core/tests/TeethLibraryFixture.h"
#include "TestSupport.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QString>
#include <QWidget>

#include <memory>

struct AddReconstructionFixture {
  struct Application {
    Application() { vltest::App(); }
  } application;
  struct Module {
    Module() { xKelmoCAD::Instance(); }
  } module;
  CADRuntimeFixture runtime;
  TeethLibraryFixture library;
  vltest::MessageRecorder messages;
  QWidget window;

  AddReconstructionFixture() { window.resize(1000, 800); }

  // A box of the kind, moved by `shift` along x in the world (its transform), named.
  xMeshLabel* Add(int kind, const QString& name, double shift = 0) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), BoxMesh(4, 3, 2), false);
    vtkNew<vtkMatrix4x4> placement;
    placement->SetElement(0, 3, shift);
    label->SetTransform(placement);
    label->ResetColor(false);
    runtime.document->GetObjects().push_back(label);
    return label.get();
  }
};
