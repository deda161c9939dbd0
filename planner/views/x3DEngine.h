#pragma once
// x3DEngine: the planner's one global 3D engine, published in x3DEngineGlobal.
//
// It renders the thick slabs of the plane views (maximum, minimum or composite projection
// across a slab of given thickness) off screen: a VTK render window of its own holds a second
// volume of the current voxels, a ray caster renders it between two clipping planes under a
// parallel camera, and the pixels are read back as RGB.  It also holds the volume-rendering
// state the 3D views share: whether the GPU ray caster may be used (a GPU failure switches the
// whole process to CPU ray casting for good), the one CPU ray-cast mapper, the GPU mapper's
// failure status as the VTK message sink sees it, the intensity range of the transfer functions
// and a 64-bin histogram of the volume.
//
// Created by the main window when it loads a volume (after the volume's image exists) and deleted
// with the main window.  Its constructor installs the VTK message sink.
//
// @warning GUI thread only.
//
// @sa xvtkOutputWindow, TRenderWindow (volume rendering of the 3D view), TMPRProvider

#include "T3DEngine.h"
#include "xvtkOutputWindow.h"

#include <vtkSmartPointer.h>

#include <array>

class TRawData;
class vtkColorTransferFunction;
class vtkFixedPointVolumeRayCastMapper;
class vtkGPUVolumeRayCastMapper;
class vtkPiecewiseFunction;
class vtkPlane;
class vtkRenderWindow;
class vtkRenderer;
class vtkVolume;
class vtkVolumeMapper;
class vtkVolumeProperty;

class x3DEngine : public T3DEngine, public xvtkOutputWindow::TGpuMapperStatus {
 public:
  // Slab render modes (ConfigureSlab).
  enum TSlabMode : int {
    kSlabMaximum = 1,
    kSlabMinimum = 2,
    kSlabComposite = 3,
    kSlabCompositeOpacity = 4,  // composite with the opacity given in percent by the window
  };
  static constexpr int kHistogramBins = 64;

  // The volume is the one the slabs are rendered from; null: the planner's global volume
  // (xRawDataGlobal), read whenever a mapper is given its input.
  explicit x3DEngine(TRawData* volume = nullptr);
  ~x3DEngine() override;
  x3DEngine(const x3DEngine&) = delete;
  x3DEngine& operator=(const x3DEngine&) = delete;

  // The engine published in x3DEngineGlobal, when it is an x3DEngine; else null.
  static x3DEngine* Global();

  TRawData* GetVolume() const;

  // ---- slab rendering ----------------------------------------------------------------------------
  // Creates the off-screen renderer and window, the slab volume with its functions and property,
  // and the two slab planes; only once.
  void InitSlabRenderer();
  bool IsSlabRendererInitialised() const;
  // window = (low, high, opacity in percent for kSlabCompositeOpacity); mode one of TSlabMode;
  // quality = the desired update rate of the off-screen window.
  void ConfigureSlab(const int* window, int mode, double quality);
  // Renders size = (w, h) pixels of the slab 2 * halfThickness thick centred on the focal point
  // into rgb (w * h * 3 bytes, rows bottom-up) and returns the GPU-for-2D setting in force
  // afterwards (0 after a GPU failure).  The camera is parallel with the given scale.
  // A VTK message while the GPU mapper renders drops it for good (GPU for 2D and the
  // volume-rendering mode become 0) and the frame is rendered again on the CPU; a message during
  // a CPU render is the sink's to show.  When the slab uses the CPU mapper the 3D views share, the
  // mapper gets its clipping planes, blend mode and cropping back afterwards.  A size below 1 or
  // a null pointer renders nothing and leaves rgb; a volume without image or a camera on its
  // focal point fills rgb with the black background.
  int RenderSlab(const int* size, double parallelScale, const double* position,
                 const double* focalPoint, const double* viewUp, const double* halfThickness,
                 unsigned char* rgb, unsigned margin);

  // ---- histogram ---------------------------------------------------------------------------------
  // Counts every 8th voxel into 64 bins over the open range (range low, range high): value v goes
  // to bin (int)(63 / (high - low) * (v - low)), so the last bin stays empty.  Only once.
  void ComputeHistogram();
  // The 64 bin counts; null before ComputeHistogram.
  const int* GetHistogram() const;
  int GetHistogramMaximum() const { return histogramMaximum; }
  int GetHistogramMinimum() const { return histogramMinimum; }
  int GetRangeLow() const { return rangeLow; }
  int GetRangeHigh() const { return rangeHigh; }
  // The intensity range of the transfer functions (-1024, 3071 unless widened); an empty range
  // leaves every histogram bin 0.
  void SetRange(int low, int high);

  // ---- state shared with the 3D views ----------------------------------------------------------
  // 1 or 3: the GPU ray caster may be used; 0: CPU only (after a GPU failure).
  int GetVolumeRenderingMode() const { return volumeRenderingMode; }
  void SetVolumeRenderingMode(int mode) { volumeRenderingMode = mode; }
  // "USE_GPU_FOR_2D": 0 CPU slab mapper, else GPU (3: with a fixed sample distance).
  int GetGpuFor2D() const { return gpuFor2D; }
  void SetGpuFor2D(int value) { gpuFor2D = value; }
  // With the CPU slab path ("USE_GPU_FOR_2D" 0), maximum and minimum slabs are projected
  // directly (TSlabProjection) instead of ray cast through the off-screen window; on by
  // default.  Off: every slab goes through the CPU ray caster.
  void SetDirectSlabProjection(bool on) { directSlabProjection = on; }
  bool IsDirectSlabProjection() const { return directSlabProjection; }
  // The process's one CPU ray-cast mapper, created on first use with the volume's image as input.
  vtkFixedPointVolumeRayCastMapper* GetCPUMapper(bool create = true);
  // Deletes the CPU mapper (the next GetCPUMapper makes a new one); a renderer holding it keeps
  // its own reference.
  void DeleteCPUMapper();
  // Whether the current slab mapper is the GPU one and has rendered successfully.
  int IsGpuSlabMapperUsed() const { return gpuSlabMapperUsed; }
  int GetRenderMode() const { return renderMode; }
  int GetWindowLow() const { return windowLow; }
  int GetWindowHigh() const { return windowHigh; }
  // The slab render's opacity function (for tests and the options tool box).
  vtkPiecewiseFunction* GetSlabOpacityFunction() const;
  vtkRenderWindow* GetSlabRenderWindow() const;

  // xvtkOutputWindow::TGpuMapperStatus: -1 while a GPU mapper is set up or renders, 1 once a VTK
  // message reported a failure then, 0 otherwise.
  int GetGpuMapperStatus() const override { return mapperStatus; }
  void SetGpuMapperStatus(int status) override { mapperStatus = status; }

  // T3DEngine: the volume rebuilt its image; the slab mapper and the CPU mapper take it.
  bool HasVolumeInput() const override;
  void SetVolumeInputData(vtkImageData* image) override;

 private:
  // RenderSlabOnce's answer when the GPU mapper failed and the frame must be rendered again.
  static constexpr int kGpuFailed = -1;
  int RenderSlabOnce(const int* size, double parallelScale, const double* position,
                     const double* focalPoint, const double* viewUp, double halfThickness,
                     unsigned char* rgb, unsigned margin);
  void UseSlabMapper();
  vtkImageData* GetVolumeImage() const;

  TRawData* fixedVolume = nullptr;
  bool directSlabProjection = true;
  int gpuSlabMapperUsed = 0;
  int windowLow = 0;
  int windowHigh = 0;
  std::array<int, kHistogramBins> histogram{};
  bool histogramComputed = false;
  int histogramMaximum = 0;
  int histogramMinimum = 0;
  int volumeRenderingMode = 1;
  int gpuFor2D = 0;
  int rangeLow = -1024;
  int rangeHigh = 3071;
  int renderedOnce = 0;
  int renderMode = 0;
  int mapperStatus = 0;
  vtkVolumeMapper* currentSlabMapper = nullptr;  // one of the two below
  vtkSmartPointer<vtkFixedPointVolumeRayCastMapper> cpuMapper;
  vtkSmartPointer<vtkGPUVolumeRayCastMapper> gpuSlabMapper;
  vtkSmartPointer<vtkRenderer> renderer;
  vtkSmartPointer<vtkRenderWindow> renderWindow;
  vtkSmartPointer<vtkVolume> volume;
  vtkSmartPointer<vtkColorTransferFunction> colourFunction;
  vtkSmartPointer<vtkPiecewiseFunction> opacityFunction;
  vtkSmartPointer<vtkVolumeProperty> volumeProperty;
  vtkSmartPointer<vtkPlane> slabPlanes[2];
};
