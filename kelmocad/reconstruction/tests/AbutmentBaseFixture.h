#pragma once
// An abutment base with the least frame of its own (the work label's), its keys under a
// "PlainAbutment" element, standing on a crown bottom whose created object the test gives; the
// document, the progress dialogs and the message boxes of a running program.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TestLog.h"
#include "TestSupport.h"
#include "xAbutmentBase.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <vector>

namespace abutmentbase {

class PlainAbutment : public xAbutmentBase {
 public:
  using xAbutmentBase::xAbutmentBase;
  vtkTransform* GetTransform(bool skip) const override { return skip ? nullptr : GetWorkLabel()->GetTransform(); }
  void SetTransform(vtkTransform* transform, int flag) override {
    if (flag == 0 && transform) GetWorkLabel()->SetTransform(transform->GetMatrix());
    CallTransformChanged(flag);
  }
  void GetCenter(double out[3]) const override { out[0] = out[1] = out[2] = 0.0; }
  std::shared_ptr<xMeshLabel> CreateAbutmentLabel() override { return nullptr; }
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override {
    QDomElement element = doc.createElement("PlainAbutment");
    parent.appendChild(element);
    xAbutmentBase::WriteData(doc, element, project);
    return element;
  }
  void SetFrame(const double dir[3]) { SetInsertionFrame(dir); }
};

// A closed box (8 corners, 12 triangles) of edge a about (0, 0, a / 2), as triangles.
inline vtkSmartPointer<vtkPolyData> Box(double a) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(a);
  cube->SetYLength(a);
  cube->SetZLength(a);
  cube->SetCenter(0, 0, a / 2);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  // The source repeats each corner per face: merged, the box is closed.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  return clean->GetOutput();
}

inline double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

struct Fixture {
  Fixture() {
    vltest::App();  // the progress dialogs
    runtime.document->SetNextObjectId(100);
  }
  // A new document label of kind 68 holding mesh; its id.
  int AddLabel(vtkPolyData* mesh, int kind = xAbutmentBase::kShrinkedKind) {
    auto label = std::make_shared<xMeshLabel>(QString("36"), kind, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(label, false);
    return label->GetId();
  }
  xMeshLabel* Label(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  // The bottom's created object (kind 3, undercut +z).
  void SetBottomSurface(vtkPolyData* mesh) {
    bottom.CreatedId = AddLabel(mesh, 3);
    const double up[3] = {0, 0, 1};
    Label(bottom.CreatedId)->SetUndercutDir(up);
  }
  std::vector<vl::MessageRequest> Messages() const { return recorder.Messages(); }

  CADRuntimeFixture runtime;
  vltest::MessageRecorder recorder;
  TestLog log;
  xCrownBottom bottom;
};

}  // namespace abutmentbase
