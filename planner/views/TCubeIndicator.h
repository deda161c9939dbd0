#pragma once
// TCubeIndicator: the small orientation view in a corner of a 3D pane (and of a turned 2D view).
// A 3D view of its own (a surface view, without volume) that holds nothing but a head model and
// looks at it from the direction the main camera looks at the scene, so that front, top and the
// sides can be told at a glance.
//
// The head model is read from "<program folder>/../Resources/head_model.stl"; when that file is
// missing or unreadable a simple head is built in its place (skull, face, nose, ears, neck; the
// face looks towards -y, the top is +z, as the volume's patient axes).  The model is centred on
// the world origin.  After the initial camera reset the camera keeps its distance to the model
// for the life of the view (and is zoomed in by 1.4); following a camera only turns it around
// its focal point.
//
// The render window places it (kSize x kSize pixels, TRenderWindow::PlaceCubeIndicator) and
// hands it the main camera's direction of projection and view-up whenever that camera moved
// (TRenderWindow::UpdateCubeIndicator).  An unchanged direction renders nothing.
//
// TCubeIndicator: the orientation view with a head model built in code (a head_model.stl beside
// the program replaces it).
//
// @warning GUI thread only.
//
// @sa TRenderWindow::PlaceCubeIndicator, TRenderWindow::UpdateCubeIndicator, TWidget3D

#include "TWidget3D.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartPointer.h>

class TCubeIndicator : public TWidget3D {
  Q_OBJECT

 public:
  static constexpr int kSize = 55;
  static constexpr double kZoom = 1.4;
  // Positions and view-ups closer than this per component count as unchanged.
  static constexpr double kSameTolerance = 1e-6;

  explicit TCubeIndicator(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TCubeIndicator() override;

  // Turns the indicator's camera so that it looks along `dop` (the main camera's direction of
  // projection) with view-up `up`, at its fixed distance from the focal point, and renders once.
  // Nothing happens when the camera is already there.
  virtual void SetCameraDirection(const double dop[3], const double up[3]);
  // The direction and view-up given last ((0, 0, -1) and (0, 1, 0) before any).
  void GetCameraDirection(double dop[3], double up[3]) const;
  // The camera's fixed distance to its focal point.
  double GetCameraDistance() const { return cameraDistance; }
  // Whether the model came from the resource file (else it was built).
  bool IsModelFromFile() const { return modelFromFile; }
  vtkActor* GetHeadActor() const { return actor; }

  // The simple head used when the resource file is missing; centred on the origin.
  static vtkSmartPointer<vtkPolyData> BuildHeadModel();
  // The mesh of an STL file; null when the file is missing, unreadable or holds no triangles.
  static vtkSmartPointer<vtkPolyData> ReadHeadModel(const QString& path);
  // The resource file's path: the program folder + "/../Resources/head_model.stl".
  static QString HeadModelPath();

 public Q_SLOTS:
  // Follows the given vtkCamera* (null is ignored).
  void OnCameraChange(void* camera);

 private:
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  double cameraDistance = -1.0;
  bool modelFromFile = false;
  double direction[3] = {0.0, 0.0, -1.0};
  double viewUp[3] = {0.0, 1.0, 0.0};
};
