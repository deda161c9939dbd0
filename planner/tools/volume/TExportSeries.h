#pragma once
// TExportSeries: the "Export Series" panel.  It turns the volume into a new stack of parallel
// images: the orientation of one of the axial, coronal and sagittal views, a range along that
// view's normal centred on its current slice (a percentage of the volume's extent), a slab
// thickness and a spacing in millimetres.  "Create" asks for the output folder and writes
// ceil(range / spacing) images as one DICOM series there (TSeriesExport); each image is a
// maximum slab when the thickness exceeds one voxel step along the normal, else a plain slice.
// A host program that registered a series receiver gets each written file as well.
//
// While the panel is open it draws, as a client of every 2D view, the range and one tick per
// image into each view other than the chosen one, in the chosen view's colour; the first and
// the last tick carry their index.
//
// Entries that are empty or not above 0 make Create do nothing (the previews keep the last valid
// range).  Without a visible axial view at construction the panel stays inert.  A failing write
// stops the export at that image with one message saying how many images were written where.
//
// A floating dock (TToolBox) that deletes itself when closed; closing tells the host, which drops
// its reference.  GUI thread only.
//
// @sa TSeriesExport, TExportSeriesHost

#include "TSeriesExport.h"
#include "TToolBox.h"
#include "TWidget2DClient.h"
#include "Ui_ExportSeriesForm.h"

#include <QColor>
#include <QPointer>

class TExportSeriesHost;
class TPresenter2D;
class TRawData;
class TWidget2D;

class TExportSeries : public TToolBox, public TWidget2DClient {
  Q_OBJECT

 public:
  TExportSeries(TExportSeriesHost* host, QWidget* parent = nullptr);
  ~TExportSeries() override;

  // Marks a view as chosen: its presenter, colour, plane and image size.
  void SelectView(TWidget2D* view);
  // Re-reads the plane and both entries; false when either entry is not a number above 0.
  bool ReadEntries();
  // The range from the slider, the entries and the chosen view's current slice.
  void ComputeRange();
  // The range line and ticks in `view` (nothing for the chosen view or before a view is chosen).
  void DrawPreview(TWidget2D* view);
  void DrawOverlays(TWidget2D* widget) override { DrawPreview(widget); }
  // Draws into every 2D view the host has now: views a layout switch made after the panel
  // opened get the ticks too.  A view already drawn into is not added twice.
  void ConnectToViews();

  // The state the previews and the export use.
  bool IsViewChosen() const { return viewChosen; }
  TWidget2D* ChosenView() const;
  const TSeriesRange& Range() const { return range; }
  double Thickness() const { return thickness; }  // model units
  double Spacing() const { return spacing; }      // model units
  int ImageCount() const { return SeriesImageCount(range.length, spacing); }
  QString SeriesName() const;
  const TSeriesExportResult& LastResult() const { return lastResult; }
  Ui_ExportSeriesForm& Form() { return ui; }

 public Q_SLOTS:
  void CreateButtonClick();
  void CloseButtonClick();
  void RadioButtonClick();
  void EditReturnPressed();
  void TrackBarChanged(int value);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The export into `folder`: reports a failure, shows progress.
  void ExportImages(const QString& folder);
  void SetRadioColours();

  TExportSeriesHost* host;
  Ui_ExportSeriesForm ui;
  QWidget* form = nullptr;
  bool viewChosen = false;
  QPointer<TWidget2D> chosenView;
  QColor chosenColour{255, 0, 0};
  double normal[3] = {0, 0, 1};
  double xAxis[3] = {1, 0, 0};
  double yAxis[3] = {0, 1, 0};
  double planeOrigin[3] = {0, 0, 0};
  int imageSize = 0;
  double thickness = 0;
  double spacing = 0;
  TSeriesRange range;
  TSeriesExportResult lastResult;
  bool closing = false;
};
