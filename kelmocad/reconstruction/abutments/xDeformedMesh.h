#pragma once
// xDeformedMesh: a surface deformed by moving the vertices of a closed triangle cage around it
// (mean-value coordinates, MeanValueCageDeformer).  It keeps the surface and the cage as they were
// first (InitialPoints, InitialControlPoints) and as they are now (Mesh, ControlMesh); an editor
// moves the cage's points (GetControlPoints) and calls Deform, which makes Mesh the initial
// surface moved by the cage's whole displacement from its initial state, so repeated calls do not
// accumulate.  Mesh may carry a float point array "Weights" (0..1): only points with a positive
// weight move, each blended by it.  NumOfEnabledControlPts is the editor's: it is only stored.
//
// Record: element "DeformedMesh" with "NumOfEnabledControlPts" (int64), "Mesh", "ControlMesh"
// (offsets of mesh records), "InitialPoints", "InitialControlPoints" (offsets of points records)
// and, with a "Weights" array, "Weights" (offset of a raw record, attribute "NumberOfTuples").
// After the read the deformer is built on the initial state (LinkUp).
//
// @warning GUI thread only.

#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>

class MeanValueCageDeformer;
class vtkPoints;
class vtkPolyData;

class xDeformedMesh : public xSerialize {
 public:
  explicit xDeformedMesh(std::int64_t enabledControlPoints = -1);
  ~xDeformedMesh() override;
  xDeformedMesh(const xDeformedMesh&) = delete;
  xDeformedMesh& operator=(const xDeformedMesh&) = delete;

  vtkPolyData* GetMesh() const { return mesh; }
  vtkPolyData* GetControlMesh() const { return controlMesh; }
  vtkPoints* GetControlPoints() const;
  vtkPoints* GetInitialPoints() const { return initialPoints; }
  vtkPoints* GetInitialControlPoints() const { return initialControlPoints; }
  std::int64_t GetNumOfEnabledControlPts() const { return NumOfEnabledControlPts; }
  bool HasDeformer() const { return deformer != nullptr; }

  // The surface and the cage (copied) become the initial and the current state; the deformer is
  // built on them.
  void SetUp(vtkPolyData* surface, vtkPolyData* cage);
  // Mesh follows the current cage; nothing without a deformer.
  void Deform();
  // Builds the deformer on the initial state; the current state is kept.  No deformer while the
  // surface or the cage is empty, or their initial point counts do not match them.
  void LinkUp();

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  void AfterRead(xLoadProject*) override { LinkUp(); }

 private:
  bool ReadWeights(const QDomElement& element, xLoadProject* project);

  vtkSmartPointer<vtkPoints> initialPoints;
  vtkSmartPointer<vtkPoints> initialControlPoints;
  vtkSmartPointer<vtkPolyData> mesh;
  vtkSmartPointer<vtkPolyData> controlMesh;
  std::int64_t NumOfEnabledControlPts = -1;
  std::unique_ptr<MeanValueCageDeformer> deformer;
};
