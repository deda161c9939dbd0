#pragma once
// xUndercutPreview: the undercuts of a model seen along an insertion direction (the direction
// from the model towards the part that is put on it).
//
// As a preview it keeps a per-vertex array "Undercut" on the model's mesh (255 seen from the
// direction, 0 hidden or facing away) and shows the mesh through an overlay actor that colours
// hidden vertices dark brown, the model's own actor held hidden meanwhile (xOverlayDrawn: view
// updates keep it hidden, and the model's visible flag is left alone); destroying the preview
// gives the model its actor as its flag asks, its previous active scalars and its point data back.  A vertex is
// seen when its normal does not face away from the direction and the segment from it along the
// direction to the plane beyond the grown bounding box meets no triangle of the mesh.
//
// As a computation it builds the blocked-out model as a voxel volume: the model grown by an
// offset, its undercuts filled along the direction (rising at most by the retention per voxel
// behind the surface, so that a retention leaves a groove to hold on to), and, where the grid is
// fine enough, rounded by the smoothing diameter.  The volume lies in the frame that turns the
// direction onto -X and is positive inside.
//
// The shadow of a blockout runs to the grid's far side; CloseBorder makes such a volume a closed
// solid for the booleans of later steps.
//
// @warning GUI thread only (the distance maps may open their progress dialogs).

#include <vtkSmartPointer.h>

#include <QString>

#include <memory>

class vtkActor;
class vtkColorTransferFunction;
class vtkImageData;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkTransform;
class xMeshLabel;
class xMeshRayCaster;
class xViewWidget;
class xVolumeLabel;

class xUndercutPreview {
 public:
  // The direction is in world coordinates.  With display the overlay is built (and shown in the
  // 3D view when a layout exists, in its overlay renderer with overlay); the overlay's seen
  // colour is the mesh's colour with useMeshColour, else the default colour of the undercut
  // volume kind.  No refresh runs yet.
  xUndercutPreview(xMeshLabel* mesh, const double direction[3], bool display, bool useMeshColour,
                   bool overlay = false);
  ~xUndercutPreview();
  xUndercutPreview(const xUndercutPreview&) = delete;
  xUndercutPreview& operator=(const xUndercutPreview&) = delete;

  // Stores the direction (world) and refreshes.
  void SetDirection(const double direction[3], bool render);
  const double* GetDirection() const { return direction; }
  // Recomputes the "Undercut" array (display previews only); with render the views follow.
  void Refresh(bool render);

  // Builds the blocked-out model of the mesh object into the target (its transform, volume,
  // mask and cap value): o offset, r retention, s smoothing diameter, repairIterations passes of
  // mesh smoothing first (0 none), bounds the distance-map margins (x-low, x-high, y-low, y-high,
  // z-low, z-high, millimetres).  verbose shows progress titled "Undercut", with Cancel.  False,
  // the target untouched, when the mesh has no triangles or the user cancelled the distance map
  // (then WasCancelled answers true until the next computation).
  bool ComputeUndercutVolume(xMeshLabel* meshObject, xVolumeLabel* target, float offset, float retention,
                             float smoothDiameter, int repairIterations, const float bounds[6], bool verbose);
  bool WasCancelled() const { return cancelled; }

  // The overlay's actor (display only) and the view hook its owner forwards, which shows it.
  vtkActor* GetOverlayActor() const { return actor; }
  void OnViewEvent(xViewWidget* view, int code);
  // The translated name of the per-vertex array.
  const QString& GetArrayName() const { return arrayName; }
  void SetSampleCount(int count) { sampleCount = count; }
  int GetSampleCount() const { return sampleCount; }

  // The shadow reaches the grid's far side, where the extracted surface would stay open: the
  // border voxels are made outside, so that the surface is a closed solid (the booleans of later
  // steps need one).  Run again after an edit that may have reached the border (the milling).
  static void CloseBorder(xVolumeLabel* surface);

 private:
  void BuildOverlay(bool useMeshColour);
  // The smoothing stage of ComputeUndercutVolume on the target's volume.
  void SmoothVolume(vtkImageData* volume, vtkPolyData* offsetSurface, float offset, float smoothDiameter,
                    double maxDistance, double cap, bool verbose);

  xMeshLabel* mesh = nullptr;
  double direction[3] = {0.0, 0.0, 1.0};
  bool display = false;
  int boxMargin = 10;
  int sampleCount = 300;
  int layer = 0;  // the views' layer of the overlay actor: 0 main, 1 overlay
  bool cancelled = false;  // the last ComputeUndercutVolume was cancelled
  QString arrayName;
  QString previousScalars;
  vtkSmartPointer<vtkImageData> volume;
  vtkSmartPointer<vtkTransform> frameTransform;
  vtkSmartPointer<vtkPolyDataMapper> mapper;
  vtkSmartPointer<vtkActor> actor;
  vtkSmartPointer<vtkColorTransferFunction> colourFunction;
  // The rays of the refresh, over the mesh as it was when they were built.
  std::unique_ptr<xMeshRayCaster> caster;
  vtkPolyData* castMesh = nullptr;
  unsigned long castStamp = 0;
};
