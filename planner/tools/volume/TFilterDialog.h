#pragma once
// TFilterDialog: the modal "Filter Image" dialog.  It changes the volume's voxels with a median
// filter (noise reduction) or a sharpen filter, the strength chosen on the "Filter power"
// slider, and previews the effect on the slice the axial view (else the sagittal view) shows.
// Apply filters the whole volume as one undo step "Image Filtering" and accepts; Close and "X"
// reject and leave the volume as it was.
//
// Created, run with exec() and deleted by the opening slot.  GUI thread only.
//
// @sa TFilterPreview.h, TRawData::MedianFilter, TRawData::SharpenFilter

#include "TFilterPreview.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class TClickLabel;
class TVLButton;
class TVLSettingsSlider;
class TVolumeToolHost;

class TFilterDialog : public QDialog {
  Q_OBJECT

 public:
  // host: owned; null gives the silent host.
  explicit TFilterDialog(std::unique_ptr<TVolumeToolHost> host, QWidget* parent = nullptr);
  ~TFilterDialog() override;

  FilterKind GetFilterKind() const { return filterKind; }
  double GetFilterPower() const { return filterPower; }
  const QPixmap& GetPreview() const { return preview; }
  TVLSettingsSlider* GetPowerSlider() const { return powerSlider; }

  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label_3 = nullptr;
  TClickLabel* closeBtn = nullptr;
  QLabel* label_5 = nullptr;
  QLabel* img = nullptr;
  QLabel* label_2 = nullptr;
  TVLButton* medianFilterBtn = nullptr;
  TVLButton* sharpenFilterBtn = nullptr;
  QButtonGroup* buttonGroup = nullptr;
  QWidget* filterPowerPnl = nullptr;
  TVLButton* btnClose = nullptr;
  TVLButton* btnApply = nullptr;

 public Q_SLOTS:
  void ComboChange(int value);
  void Apply();
  void Close();
  void setMedianFilter();
  void setSharpenFilter();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildForm();
  void UpdatePreview();
  void ScalePreview();

  std::unique_ptr<TVolumeToolHost> host;
  FilterKind filterKind = FilterKind::Median;
  double filterPower = 0.0;
  QPixmap preview;
  TVLSettingsSlider* powerSlider = nullptr;
  QString resourceFolder;
};
