#pragma once
// TPresenter3D: the presenter of the interactive 3D view.  The 3D view widget makes one with the
// volume and keeps it for its life; it is the view's render window (renderer, volume pipeline,
// camera) and adds to it:
//   - volume-rendering templates (".3dv", TVolumeTemplate): load, save and their thumbnail;
//   - the two background colours of the 3D view from the settings ("Volume",
//     "Background_Color" black and "Background_Color_2" gray by default), as a gradient;
//   - camera presets (occlusal, frontal, lateral) and camera steps (zoom, pan, roll, azimuth,
//     look-at);
//   - a labelled marker and a pair of linked markers;
//   - pictures of the rendered view, alone or with the orientation cube in the bottom-right
//     corner;
//   - the volume that the transfer function shows, in cubic millimetres.
//
// Camera presets look at the centre of the volume from the camera's current distance.  When this
// is the main window's 3D render window and an implant is marked as the one the view is aligned
// to, the preset's direction and view-up are turned by the implant's orientation, and the
// directions flip: the aligned and the plain case use opposite signs for the same `direction`.
//
// A template that cannot be read (missing, not a template, cut short, damaged points) changes
// nothing and says "Can not open template file:" with the path; a template that cannot be
// written says "Can not save template file:" and answers 0.
//
// @warning GUI thread only.
//
// @sa TRenderWindow, TVolumeTemplate, TViewServices

#include "TRenderWindow.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>

class CXml;
class TRawData;
class TViewMarker;
class vtkRenderWindow;

class TPresenter3D : public TRenderWindow {
 public:
  // The default transfer function's inner points, used when no template can be found.
  static constexpr int kDefaultLowIntensity = 100;
  static constexpr int kDefaultHighIntensity = 800;
  // Width of a template's thumbnail in pixels.
  static constexpr int kThumbnailWidth = 300;
  // Voxels with an opacity above this count for MeasureVisibleVolume.
  static constexpr double kVisibleOpacity = 0.001;

  // volume: the volume the camera presets centre on and MeasureVisibleVolume counts (not owned;
  // may be null).
  explicit TPresenter3D(TRawData* volume, QObject* parent = nullptr);
  ~TPresenter3D() override;

  TRawData* GetRawVolume() const { return volume; }
  // A window made before its volume was loaded takes it here (not owned).
  void SetRawVolume(TRawData* rawVolume) { volume = rawVolume; }

  // ---- volume templates ------------------------------------------------------------------------
  // With `enable`: the volume pipeline (InitVolume), then the default template below the data
  // folder's "3D_Templates" (FindDefaultVolumeTemplate); without one the warning "Can not find
  // volume templates!" and a four-point ramp: transparent black up to 100, opaque white from 800.
  void InitVolumeTemplates(bool enable);
  // The default template's path (FindDefaultVolumeTemplate below the data folder's
  // "3D_Templates"); empty when there is none.
  static QString DefaultTemplatePath();
  // The built-in four-point ramp over the engine's transfer range.
  void ApplyDefaultTransferFunction();
  // Applies the template file: MIP flag, shading mode (without custom coefficients: custom
  // shading keeps the coefficients applied last), volume opacity, transfer function; then the
  // thumbnail.  True when applied; false (nothing changed, the warning shown) when unreadable.
  bool LoadVolumeTemplate(const QString& path);
  // 1 saved, 0 failed (the warning shown).  The thumbnail is the current view.
  int SaveVolumeTemplate(const QString& path);
  QString GetTemplatePath() const { return templatePath; }
  // The main window's template button shows the store's thumbnail (nothing without one).
  void ShowTemplateThumbnail(const CXml* store);
  // The store's thumbnail; a null pixmap without one.
  static QPixmap LoadTemplateThumbnail(const CXml* store);

  // ---- camera ------------------------------------------------------------------------------------
  // direction +1 or -1: the two opposite views of each preset.  The occlusal and lateral views
  // render at once (progressively); without `render` the occlusal view only turns the camera.
  void SetOcclusalView(int direction, bool render = true);
  void SetFrontalView(int direction, bool render);
  void SetLateralView(int direction);
  // The camera looks at `focal` from `direction` (position = focal + distance * direction).
  void LookAt(const double focal[3], const double direction[3], const double viewUp[3]);
  // Parallel projection: the parallel scale is divided by the factor (the scene looks larger for
  // a factor above 1); perspective: the view angle is multiplied by it (the scene looks smaller).
  // A factor that is not a positive finite number changes nothing.
  void Zoom(double factor);
  // Moves focal point and camera along the right vector by dx and the view-up by dy (in
  // perspective a fifth of that).
  void Pan(double dx, double dy);
  // Radians, about the view-plane normal.
  void Roll(double angle);
  // Radians, the camera about the view-up through the focal point.
  void Azimuth(double angle);

  // ---- markers -------------------------------------------------------------------------------------
  // With a point: the single marker moves there (made on first use) with the colour, size and
  // text, and shows.  Null point: a visible marker hides; nothing otherwise.
  void ShowMarker(const double* point, const QString& text, const QColor& colour, double size);
  // Two yellow markers at `first` and `second`; the second is labelled `text` in `colour`.
  void ShowMarkerPair(const double first[3], const double second[3], const QString& text,
                      const QColor& colour);
  void HideMarkers();
  bool IsMarkerVisible() const;
  bool HasMarkerPair() const { return pairStart != nullptr; }

  // ---- images --------------------------------------------------------------------------------------
  // The window (by default this view's) as a 32-bit RGB image of its size, from its front buffer;
  // black of the view's size without a window.
  QImage& GrabImage(QImage& image, vtkRenderWindow* window = nullptr) const;
  // `image` (32-bit, the window's size) gets the back buffer and, in the bottom-right corner, the
  // orientation cube, unless this is the main window's 3D view and its pane shows an overlay 2D
  // widget.  An image of another size is made the window's size first.
  void GrabCompositeImage(QImage& image) const;

  // The cubic millimetres of the voxels inside the crop box (when enabled, else the whole
  // volume) whose opacity is above kVisibleOpacity; their mean value into `meanIntensity` (0 when
  // none counts; may be null).
  double MeasureVisibleVolume(double* meanIntensity) const;

 private:
  // The preset's direction D and view-up U of the aligned and the plain case.
  void ApplyPreset(const double alignedDirection[3], const double alignedUp[3],
                   const double plainDirection[3], const double plainUp[3], bool& aligned);
  void GetVolumeCentre(double centre[3]) const;
  void DropPairMarker(std::unique_ptr<TViewMarker>& pairMarker);

  QString templatePath;
  TRawData* volume = nullptr;
  std::unique_ptr<TViewMarker> marker;
  std::unique_ptr<TViewMarker> pairStart;
  std::unique_ptr<TViewMarker> pairEnd;
};
