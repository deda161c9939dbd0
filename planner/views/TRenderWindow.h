#pragma once
// TRenderWindow: the object behind the planner's 3D view.  It owns the VTK renderer that shows
// the 3D scene (implant meshes, markers, the volume) and renders it into the render window of
// the 3D widget, which attaches its window with SetVTKRenderWindow.  Without an attached window
// the renderer still collects the scene; nothing is rendered.
//
// Every render of the 3D view goes through the entry points below, which first set VTK's desired
// update rates from three quality levels (settings group "Volume"): while the user interacts the
// low quality ("LowRenderQuality", 10 frames per second allowed, 5 in fly mode, "FlyRenderQuality")
// keeps the view fluid; still frames are rendered at the high quality ("HighRenderQuality", 0.1
// frames per second, up to 10 s for a frame).  After each render the interactor keeps the
// interactive rate as its desired rate and the high rate as its still rate, so VTK's own renders
// follow the same policy.
//
// RequestRender marks the view changed and merges the requests of one event-loop turn into one
// render, so a burst of changes (colours, visibility, several objects) costs a single frame.
//
// The renderer: black background, backing store, depth peeling (at most 200 peels, occlusion
// ratio 0.1) for transparent meshes, parallel projection.  The backing store shows the last image
// again while nothing changed; a prop hidden, added or removed since the last frame counts as a
// change too (VTK's own check looks at shown props only), so the next frame never shows it stale.  An attached window gets point and line
// smoothing, no multisampling, alpha bit planes and, when
// the ungrouped setting "Stereo_Mode" is not 0, red/blue anaglyph stereo.
//
// @warning GUI thread only.  The window is kept alive (VTK reference) while it is attached.
//
// @sa xMarker, TPlannerServices::GetRenderWindow

#include "TUndoObject.h"

#include <QString>
#include <QTimer>

#include <vtkBoundingBox.h>
#include <vtkSmartPointer.h>
#include <vtkTimeStamp.h>

#include <array>
#include <memory>
#include <vector>

class TCubeIndicator;
class TScoutPlane;
class TSlabMarker;
class TXRayOverlay;
class vtkActor;
class vtkAxisActor2D;
class vtkCallbackCommand;
class vtkCellPicker;
class vtkColorTransferFunction;
class vtkGPUVolumeRayCastMapper;
class vtkImageData;
class vtkInteractorStyleFlight;
class vtkInteractorStyleTrackballCamera;
class vtkLineSource;
class vtkObject;
class vtkPiecewiseFunction;
class vtkPlane;
class vtkPointPicker;
class vtkPolyDataMapper;
class vtkProp;
class vtkRenderWindow;
class vtkRenderer;
class vtkRenderWindowInteractor;
class vtkVolume;
class vtkVolumeMapper;
class vtkVolumeProperty;
class vtkWorldPointPicker;

// One control point of the volume's transfer function: intensity in the volume's units
// (Hounsfield units for CT), opacity 0..1 and colour 0..1.
struct TTransferPoint {
  int intensity = 0;
  double alpha = 0.0;
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

class TRenderWindow : public TUndoObject {
  Q_OBJECT

 public:
  // Quality levels (desired frames per second) used without settings.
  static constexpr double kDefaultLowQuality = 10.0;
  static constexpr double kDefaultHighQuality = 0.1;
  static constexpr double kDefaultFlyQuality = 5.0;
  static constexpr int kUndoSlots = kUndoRingSize;

  explicit TRenderWindow(QObject* parent = nullptr);
  ~TRenderWindow() override;

  vtkRenderer* GetRenderer() const;

  // Attaches the 3D widget's window (null detaches): the renderer moves to the new window, the
  // old one loses the renderer and the observers.  Attaching the same window again does nothing.
  void SetVTKRenderWindow(vtkRenderWindow* window);
  vtkRenderWindow* GetVTKRenderWindow() const;

  // ---- rendering -------------------------------------------------------------------------------
  // Marks the view changed (value 1: camera-dependent decorations follow at the next render) and,
  // with a window attached, schedules one merged render for the next event-loop turn.  While the
  // CAD module exists nothing changes and true is returned; otherwise false.
  bool RequestRender(int value = 1);
  // Renders now at the current update rates; nothing without a window.  A non-abortable render
  // is not cut short by pending input.  A render that fails shows "Visualization Error".
  void Render(bool nonAbortable = false);
  // Renders at the high quality, then leaves the rates at (low, high).
  void RenderHighQuality(bool nonAbortable = false);
  // An abortable render at the interactive quality (fly quality in perspective projection).
  void RenderInteractive();
  // A quick interactive frame first when the volume shows on the CPU path, then the high-quality
  // frame.
  void RenderProgressive(bool nonAbortable = false);
  // The window's desired update rate and the interactor's still rate become `still`, the
  // interactor's desired rate `interactive`.  Nothing without a window.
  void SetUpdateRates(double interactive, double still);
  // Re-reads the three quality levels (after the settings dialog).
  void ReloadQualitySettings();
  // Updates the orientation indicator and realigns the thin slab to the camera (outside
  // panoramic layouts), without rendering.
  void FollowCamera();

  // Renders asked so far (RequestRender and every render entry point, each call once), with or
  // without a window; frames rendered into the window so far.
  int GetRenderCount() const { return renderCount; }
  int GetFrameCount() const { return frameCount; }
  // The view-changed flag, consumed by the next render.
  int IsViewChanged() const { return viewChanged; }
  // Whether a merged render is scheduled.
  bool IsRenderPending() const { return renderPending; }
  // While a render runs: interaction that would start another waits.
  bool IsBusy() const { return inRender; }
  // The report marks the window while it takes its pictures: every frame then is a still frame
  // at the high quality that pending input cannot cut short (a merged request or an interactive
  // render too), and a progressive render skips its quick frame, so no picture shows a coarse or
  // half-drawn view.
  void SetCapturing(bool on) { capturing = on; }
  bool IsCapturing() const { return capturing; }

  double GetLowRenderQuality() const { return lowRenderQuality; }
  double GetHighRenderQuality() const { return highRenderQuality; }
  double GetFlyRenderQuality() const { return flyRenderQuality; }

  // ---- camera ------------------------------------------------------------------------------------
  // Setters, each followed by RequestRender(1).  The view angle is clamped to 5..150 degrees.
  void SetCameraPosition(const double point[3]);
  void SetCameraFocalPoint(const double point[3]);
  void SetCameraViewUp(const double vector[3], bool orthogonalize);
  void SetParallelScale(double scale);
  void SetViewAngle(double degrees);
  // Getters into a caller's 3-vector.
  void GetCameraPosition(double out[3]) const;
  void GetCameraFocalPoint(double out[3]) const;
  void GetCameraViewUp(double out[3]) const;
  void GetViewPlaneNormal(double out[3]) const;
  void GetDirectionOfProjection(double out[3]) const;
  // The normalised cross product of view-up and view-plane normal.
  void GetCameraRight(double out[3]) const;
  double GetCameraDistance() const;
  double GetParallelScale() const;
  double GetViewAngle() const;
  bool IsParallelProjection() const;
  void ResetCamera();
  void ResetCameraClippingRange();
  // Older names kept for the planning objects: the viewing direction and the view-up.
  void GetCameraDirection(double out[3]) const { GetDirectionOfProjection(out); }
  void GetCameraVector(double out[3]) const { GetCameraViewUp(out); }

  // Width and height in pixels of the attached window, else of SetWindowSize.
  void GetWindowSize(int out[2]) const;
  void SetWindowSize(int width, int height);
  // Background colour 1 and 2 with the gradient on; colour 1 back.
  void SetBackgroundColors(double r1, double g1, double b1, double r2, double g2, double b2);
  void GetBackgroundColor(double& r, double& g, double& b) const;

  // ---- fly navigation --------------------------------------------------------------------------
  // Perspective camera with the flight style (on) or parallel camera with the trackball style.
  void SetFlyMode(bool on);
  bool IsFlyMode() const;
  // Starts (50 ms) or stops the fly timer.
  void SetFlyTimerActive(bool active);
  bool IsFlyTimerActive() const { return flyTimer.isActive(); }
  void SetFlightMotionDisabled(bool disabled);
  vtkInteractorStyleTrackballCamera* GetTrackballStyle() const;
  vtkInteractorStyleFlight* GetFlightStyle() const;

  // ---- viewport region, orientation indicator, reticle -----------------------------------------
  // With width < 1 only the camera's window centre becomes (centerX, centerY); otherwise the
  // region of the window in which the scene is centred (left, top, width, height in pixels).
  void SetViewportRegion(double centerX, double centerY, int left, int top, int width, int height);
  void GetViewportRegion(int out[4]) const;
  // The layouts' name for SetViewportRegion: the scene centre moves into the middle of the
  // rectangle (pixels of this window, from its top left); width < 1 takes the fallback centre.
  void SetViewCenterRect(double centerX, double centerY, int left, int top, int width, int height) {
    SetViewportRegion(centerX, centerY, left, top, width, height);
  }

  // ---- render updates --------------------------------------------------------------------------
  // While the flag is 0, RequestRender neither counts nor schedules a frame (the layout manager's
  // quick redraw of slice-only changes clears it for its span); direct renders still run.
  void SetRenderUpdate(int value) { renderUpdate = value; }
  int GetRenderUpdate() const { return renderUpdate; }
  void SetCubeIndicator(TCubeIndicator* indicator);
  TCubeIndicator* GetCubeIndicator() const;
  // Places the indicator at (left, top + height - 55) of the given region; (-1, -1, -1, -1)
  // parks it out of sight.  Nothing without an indicator.
  void PlaceCubeIndicator(int left, int top, int width, int height);
  // Hands the camera's direction of projection and view-up to the indicator.
  void UpdateCubeIndicator();
  // The red fly-mode cross-hair: four 20-pixel strokes around a 40-pixel gap at the centre.
  void PlaceReticle();
  void ShowReticle(bool visible);
  bool IsReticleVisible() const;

  // ---- undo (TUndoObject) -------------------------------------------------------------------------
  // Records the volume visibility, volume opacity and scout mode in the next ring slot.
  int SaveUndoState(int objectCreated) override;
  int RestoreUndoState(int undoIndex) override;

  // ---- other state ---------------------------------------------------------------------------------
  void SetManipulateObjects(int value) { manipulateObjects = value; }
  int GetManipulateObjects() const { return manipulateObjects; }
  void SetBestFitDistance(double value) { bestFitDistance = value; }
  void ClearBestFitDistance() { bestFitDistance = -1.0; }
  double GetBestFitDistance() const { return bestFitDistance; }
  int GetScoutMode() const { return scoutMode; }

  // ---- volume rendering ---------------------------------------------------------------------------
  // Creates the functions and the property, the mapper (CreateVolumeMapper(false)) and the
  // reticle; once, after the widget attached its window.
  void InitVolume();
  // The GPU ray caster while the engine allows it, else the engine's CPU mapper.
  void CreateVolumeMapper(bool recreate);
  // After the voxels were edited: a new mapper, the shading again, optionally the whole box.
  void RecreateVolumeMapper(bool resetClippingBox);
  void RemoveVolume();
  void SetTransferFunction(const std::vector<TTransferPoint>& points);
  const std::vector<TTransferPoint>& GetTransferPoints() const { return transferPoints; }
  // Moves the inner points of the transfer function to a new window; nothing with fewer than
  // four points or a width of (almost) 0.
  void ApplyTransferWindow(int width, int level);
  void GetTransferWindow(int* width, int* level) const;
  double GetOpacityAt(int intensity) const;
  // 0 off, 1..3 presets, 4 custom (coefficients: ambient, diffuse, specular, specular power).
  void SetShadingMode(int mode, const double* coefficients);
  int GetShadingMode() const { return shadingMode; }
  void SetMIP(int on) { maximumIntensityProjection = on; }
  int GetMIP() const { return maximumIntensityProjection; }
  // The global volume opacity of the GPU path (1.0 without a GPU mapper; ignored then).
  void SetVolumeOpacity(double opacity);
  double GetVolumeOpacity() const;
  void SetVolumeVisible(int visible);
  bool IsVolumeVisible() const;
  vtkVolumeMapper* GetVolumeMapper() const { return currentMapper; }
  vtkVolume* GetVolume() const;
  vtkPiecewiseFunction* GetOpacityFunction() const;
  vtkColorTransferFunction* GetColourFunction() const;
  vtkVolumeProperty* GetVolumeProperty() const;
  // Whether the current mapper is the GPU ray caster.
  bool IsGpuMapper() const;
  void SetClippingBox(int enabled, const double* min, const double* max);
  void GetClippingBox(double* min, double* max) const;
  int IsClippingBoxEnabled() const { return clippingBoxEnabled; }
  void ResetClippingBox();
  bool IsClippingBoxReduced() const;
  // Hands the slab planes, the blend mode and the crop box to the mapper.
  void ApplyVolumeClipping();
  // The voxels changed: the volume display refreshes.
  void UpdateVolume(int flag);

  // ---- scout planes and thin slab ------------------------------------------------------------------
  // mode 0 (or fly mode) removes the scouts; 1 outlines, 2 textured slices.  Plane 0 axial, 1
  // coronal, 2 sagittal (or the panoramic cross-section when curveCount is not 0).  Any pointer
  // may be null.
  void SetScoutMode(int mode, const double* centre, const double* axis0U, const double* axis0V,
                    const double* axis1U, const double* axis1V, const double* axis2U,
                    const double* axis2V, int curveCount, const double* curvePoints,
                    const double* halfHeightVector, const double* centre2);
  void SetThinSlab(bool on, const double* centre, const double* normal, const double* viewUp,
                   double thickness);
  void SetThinSlabPlanes(const double* centre, const double* normal, const double* viewUp);
  void GetSlabPlanes(double* normal, double* nearOrigin, double* farOrigin) const;
  // The slab as its controls see it: the unit normal n, the front centre C and the back centre
  // B = C - thickness n.  False without a slab (the outputs are then left alone); any output may
  // be null.
  bool GetThinSlabPlanes(double* normal, double* frontCentre, double* backCentre) const;
  bool HasThinSlab() const;
  double GetSlabThickness() const { return slabThickness; }
  // Slab plane i: 0 far face, 1 near face, 2 and 3 lateral limits; null without a slab.
  vtkPlane* GetSlabPlane(int i) const;
  TScoutPlane* GetScoutObject(int i) const;
  // 1 or 2 for the actors of marker A, 3 or 4 for those of marker B, 0 otherwise.
  int WhichSlabMarker(vtkProp* prop) const;
  bool IsPanoramicScout() const { return panoramicScout; }
  // Intersection line i (0: planes 0 and 1, 1: planes 0 and 2, 2: planes 1 and 2); null without.
  vtkActor* GetScoutLineActor(int i) const;

  // ---- picking and coordinates -----------------------------------------------------------------
  // mode 1 or 2: the cell picker (point id or cell id, -1 when nothing is hit); mode 0: the prop
  // under the point (1), else the first visible voxel of the volume (or the brightest one with
  // maximum-intensity projection) along the ray (1), else 0.
  int Pick(int x, int y, double* position, vtkProp** picked, int mode);
  // Display (x, y counting upward, z the depth 0..1) to world (model coordinates) and back.
  void DisplayPointToWorld(const double* display, double* world) const;
  void WorldPointToDisplay(const double* world, double* display) const;
  // The world-space length between the display points (0, 0, 0) and (pixels, pixels, 0).
  double DisplayDiagonalToWorld(int pixels) const;
  // Copies the window's back buffer, its full size, as RGB into rgb (width * height * 3 bytes).
  static void ReadPixels(vtkRenderWindow* window, unsigned char* rgb);
  vtkWorldPointPicker* GetWorldPointPicker() const;
  vtkCellPicker* GetCellPicker() const;
  // Older names kept for the planning objects.
  void DisplayToWorldPoint(double x, double y, double z, double out[3]) const;
  double DisplayToWorldLength(int n, int unused = 0) const { return DisplayDiagonalToWorld(n); }

  // ---- surface generation (TRenderWindowSurface.cpp) ---------------------------------------------
  // The iso-surface of the volume at `threshold` after reducing it by the per-axis factors, written
  // as an STL file; returns its path.  Throws std::runtime_error with the message on failure.
  // The mesh is written in millimetres to the batch output path when one is set, else to the
  // first free "<data folder>tmp/<i>generate_surface.stl".  In batch STL mode the marker file
  // (SurfaceMarkerFile.h) is written too when at least seven marker points are set.
  QString GenerateSurface(double threshold, const int* reduction);
  void ReleaseSurfaceObjects();
  // The batch STL mode of the next generations (the main window's STL-module flag, its output
  // path and the marker points its marker detection found).
  void SetSurfaceBatchMode(bool stlModule, const QString& outputPath,
                           const std::vector<std::array<double, 3>>& markerPoints);
  // Steps of GenerateSurface before the file: resamples the volume by 1 / reduction per axis and
  // extracts the closed surface of the voxels at or above the threshold (model coordinates;
  // ExtractClosedIsoSurface, capped at the volume's border, its points distinct in the file's
  // millimetres).  The mesh belongs to the surface objects and lives until
  // ReleaseSurfaceObjects.  Throws like GenerateSurface.
  class vtkPolyData* BuildIsoSurface(double threshold, const int* reduction);
  // The threshold of the last generation (truncated), -1 before the first one.
  int GetLastSurfaceThreshold() const { return lastSurfaceThreshold; }
  // Triangles in the last file GenerateSurface wrote (0: an empty mesh, a valid empty STL).
  long long GetLastSurfaceTriangleCount() const { return lastSurfaceTriangles; }

  // ---- surface threshold preview (TRenderWindowSurfacePreview.cpp) -------------------------------
  // Mode kSurfacePreviewIso shows the iso-surface of the volume at `value` in the view, from a copy
  // of the volume reduced to at most kSurfacePreviewSamples samples per axis so that it follows a
  // moving slider; a new value only re-contours that copy.  Any other mode (or no volume) removes
  // the preview and its copy.  The caller renders.
  static constexpr int kSurfacePreviewIso = 5;
  static constexpr int kSurfacePreviewSamples = 128;
  void SetSurfacePreview(int mode, int value);
  // The iso-value shown, -1 while there is no preview; its mesh (model coordinates) or null.
  int GetSurfacePreviewValue() const { return surfacePreviewValue; }
  class vtkPolyData* GetSurfacePreviewMesh() const;
  class vtkActor* GetSurfacePreviewActor() const;

 public slots:
  void OnFlyTimer();

 private:
  // ---- core ----
  void RenderNow(bool nonAbortable);
  void DoRenderInteractive();
  void DoRenderHighQuality(bool nonAbortable);
  void RenderPendingRequest();
  void DetachWindow();
  void RealignThinSlabToCamera();
  static void OnAbortCheck(vtkObject* caller, unsigned long eventId, void* clientData,
                           void* callData);
  static void OnRenderStartEvent(vtkObject* caller, unsigned long eventId, void* clientData,
                                 void* callData);
  // Marks the renderer modified when a hidden prop changed or the props were added or removed
  // since the last frame began: the renderer's kept image no longer holds the scene.
  void DropStaleBackingImage();
  void CreateReticle();
  vtkRenderWindowInteractor* GetInteractor() const;

  struct TCameraUndoRecord {
    int volumeVisible = 0;
    double volumeOpacity = 1.0;
    int scoutMode = 0;
  };

  int scoutMode = 0;
  std::array<TCameraUndoRecord, kUndoSlots> cameraUndo{};
  int nonAbortableRender = 0;
  vtkSmartPointer<vtkRenderWindow> renderWindow;
  int viewportRegion[4] = {0, 0, 0, 0};
  int viewChanged = 0;
  int manipulateObjects = 0;
  double highRenderQuality = kDefaultHighQuality;
  double lowRenderQuality = kDefaultLowQuality;
  double flyRenderQuality = kDefaultFlyQuality;
  QTimer flyTimer;
  TCubeIndicator* cubeIndicator = nullptr;
  double savedFlyStep = -1.0;
  vtkSmartPointer<vtkRenderer> renderer;
  // The implants over the X-ray look (a maximum intensity projection hides them otherwise).
  std::unique_ptr<TXRayOverlay> xRayOverlay;
  vtkSmartPointer<vtkInteractorStyleTrackballCamera> trackballStyle;
  vtkSmartPointer<vtkInteractorStyleFlight> flightStyle;
  std::array<vtkSmartPointer<vtkAxisActor2D>, 4> reticle;
  vtkSmartPointer<vtkCallbackCommand> abortCheckCommand;
  vtkSmartPointer<vtkCallbackCommand> startCommand;
  unsigned long abortCheckTag = 0;
  unsigned long startTag = 0;
  vtkTimeStamp lastFrameStart;
  double bestFitDistance = -1.0;
  int renderCount = 0;
  int frameCount = 0;
  bool renderPending = false;
  bool inRender = false;
  bool capturing = false;
  int windowSize[2] = {300, 300};
  int renderUpdate = 1;

  // ---- volume rendering ----
  void CreateVolumeIfMissing();
  // The engine's CPU mapper, or one of this window's when there is no engine (or it gives none).
  vtkVolumeMapper* AcquireCpuMapper(bool recreate);
  // Gives up the GPU ray caster for good: the engine's mode becomes 0, the CPU mapper takes over.
  void FallBackToCpuMapper();
  // The first frame of a new GPU mapper that draws the volume runs with the engine's failure
  // status at -1, so that a VTK message during it marks the GPU path as failed; false after such
  // a failure.  While the volume is hidden no frame is the GPU's test: it renders nothing, and the
  // check waits for the first frame that shows the volume.
  bool RenderFirstGpuFrame();
  // Whether the next frame ray casts the volume (it exists, is visible and in the renderer).
  bool IsVolumeDrawn() const;
  void ApplyVolumeOpacityShader();
  vtkSmartPointer<vtkVolumeMapper> localCpuMapper;  // without an engine
  vtkSmartPointer<vtkVolumeMapper> mapperHold;      // keeps currentMapper alive
  bool gpuMapperChecked = false;
  double opacityThreshold = 0.0001;
  vtkSmartPointer<vtkGPUVolumeRayCastMapper> gpuMapper;
  std::vector<TTransferPoint> transferPoints;
  int clippingBoxEnabled = 0;
  vtkBoundingBox clippingBox;
  int maximumIntensityProjection = 0;
  int shadingMode = 0;
  std::array<double, 4> lastShadingCoefficients{{0.0, 1.0, 0.0, 0.0}};
  double volumeOpacity = 1.0;
  vtkSmartPointer<vtkVolume> volume;
  vtkSmartPointer<vtkColorTransferFunction> colourFunction;
  vtkSmartPointer<vtkPiecewiseFunction> opacityFunction;
  vtkSmartPointer<vtkVolumeProperty> volumeProperty;
  vtkVolumeMapper* currentMapper = nullptr;  // gpuMapper or the engine's CPU mapper

  // ---- scout planes and thin slab ----
  void RemoveScouts();
  void PlaceSlab(const double* centre, const double* normal, const double* viewUp);
  std::array<TScoutPlane*, 3> scoutObjects{};  // owned
  std::array<vtkSmartPointer<vtkLineSource>, 3> scoutLineSources;
  std::array<vtkSmartPointer<vtkPolyDataMapper>, 3> scoutLineMappers;
  std::array<vtkSmartPointer<vtkActor>, 3> scoutLineActors;
  bool panoramicScout = false;
  double lastScoutGeometry[4][3] = {};
  double slabThickness = 20.0;
  std::array<vtkSmartPointer<vtkPlane>, 4> slabPlanes;
  std::array<TSlabMarker*, 2> slabMarkers{};  // owned
  TSlabMarker* focusMarker = nullptr;         // owned

  // ---- picking ----
  void CreatePickers();
  vtkSmartPointer<vtkCellPicker> cellPicker;
  vtkSmartPointer<vtkWorldPointPicker> worldPointPicker;
  vtkSmartPointer<vtkPointPicker> pointPicker;
  vtkSmartPointer<class vtkImageResample> surfaceResample;
  vtkSmartPointer<class vtkPolyData> surfaceMesh;
  int lastSurfaceThreshold = -1;
  long long lastSurfaceTriangles = 0;
  bool surfaceStlModule = false;
  QString surfaceOutputPath;
  std::vector<std::array<double, 3>> surfaceMarkerPoints;
  // The surface threshold preview: the reduced copy of the volume image it was made from, its
  // contour and actor.
  vtkImageData* surfacePreviewSource = nullptr;
  vtkMTimeType surfacePreviewSourceTime = 0;
  vtkSmartPointer<class vtkImageResample> surfacePreviewResample;
  vtkSmartPointer<class vtkFlyingEdges3D> surfacePreviewContour;
  vtkSmartPointer<class vtkActor> surfacePreviewActor;
  int surfacePreviewValue = -1;
};
