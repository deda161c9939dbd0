// The series preview of the browser window: one image of the selected series on the preview
// picture, a slice slider and Ctrl+wheel to step through the series (one frame decoded per step),
// the image's data text, the "Open Image" button, and the patient information file the planner
// reads for its reports.  Also the two settings-file buttons, which open options.ini and the data
// folder in the user's own programs.
#include "KelmoOpen.h"

#include "TVLMainToolbar.h"

#include "DicomFile.h"
#include "ImageDicomData.h"
#include "RenderDicomPreview.h"
#include "TButton.h"
#include "TScrollVLLabel.h"
#include "TSeriesTable.h"
#include "TSimpleLogger.h"
#include "TableCells.h"
#include "TStudiesTable.h"
#include "TVLOpenerSettingsSlider.h"
#include "TXmlDatabase.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// The keys other parts of the browser keep in the patient information file; the preview's rewrite
// carries them over.
const char* const kKeptPatientInfoKeys[] = {"PROJECT_NAME", "LAST_MODIFIED", "TOOLBAR_PROJECT_LABEL"};

// The rows the slice slider takes at the top of the preview; the data text starts below them.
constexpr int kPreviewTextTop = 30;

// The picture is drawn 30 rows down, squeezed into the rest, so the slider above it hides nothing.
QPixmap PreviewPixmap(const QImage& image) {
  QPixmap pixmap(image.width(), image.height());
  pixmap.fill(Qt::black);
  QPainter painter(&pixmap);
  painter.drawImage(QRect(0, 30, image.width(), image.height() - 30), image);
  return pixmap;
}

QString Joined(const double* values, int count, char format, int precision, int width, const QString& separator) {
  QStringList parts;
  for (int i = 0; i < count; ++i) {
    parts << (format == 'g' ? QString::number(values[i], 'g', precision)
                            : QString("%1").arg(values[i], width, 'f', precision));
  }
  return parts.join(separator);
}

}  // namespace

QString KelmoOpen::PreviewDataText(const ImageDicomData& data, int imageCount) {
  QStringList lines;
  lines << tr("Position:") + " " + Joined(data.imagePosition, 3, 'f', 1, 4, ", ");
  lines << tr("Thickness:") + " " + QString::fromLocal8Bit(data.sliceThicknessText);
  lines << tr("Dimensions:") + " " + QString::number(data.columns) + "x" + QString::number(data.rows);
  lines << tr("Pixel Dimension:") + " " + Joined(data.pixelSpacing, 2, 'f', 3, 4, "x");
  lines << tr("Direction X:") + " " + Joined(data.imageOrientation, 3, 'g', 6, 0, ", ");
  lines << tr("Direction Y:") + " " + Joined(data.imageOrientation + 3, 3, 'g', 6, 0, ", ");
  lines << tr("Instance number:") + " " + QString::fromLocal8Bit(data.instanceNumberText) + "/" +
               QString::number(imageCount);
  return lines.join('\n');
}

QString KelmoOpen::PatientInfoPath() const { return QDir::cleanPath(applicationFolder_ + "/patientinfo.xml"); }

void KelmoOpen::PlaceSliceSlider() {
  if (!sliceSlider) {
    sliceSlider = new TVLOpenerSettingsSlider(ui.imgLbl);
    sliceSlider->setObjectName("sliceSlider");
    if (QLineEdit* field = sliceSlider->Form().settingValue) field->hide();
    sliceSlider->SetLabelText(tr("Show slice"));
    sliceSlider->hide();
    connect(sliceSlider, &TVLOpenerSettingsSlider::valueChanged, this, &KelmoOpen::sliderMove);
  }
  sliceSlider->setGeometry(QRect(QPoint(180, 0), QPoint(ui.imgLbl->width() - 6, 24)));
}

void KelmoOpen::ClearPreview() {
  if (imgLbl) imgLbl->clear();
  if (previewTextLabel) previewTextLabel->clear();
  if (previewShadowLabel) previewShadowLabel->clear();
  if (viewImageButton) viewImageButton->hide();
  if (sliceSlider) sliceSlider->hide();
}

void KelmoOpen::ShowPreviewPicture(const QImage& image) {
  if (!imgLbl) return;
  if (image.isNull()) {
    imgLbl->clear();
    return;
  }
  imgLbl->setScaledContents(false);
  imgLbl->setPixmap(QPixmap::fromImage(image).scaled(imgLbl->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  imgLbl->setAlignment(Qt::AlignCenter);
}

void KelmoOpen::WritePatientInfo(const QString& sliceThickness) {
  const QString path = PatientInfoPath();
  QMap<QString, QVariant> kept;
  {
    const QSettings old(path, QSettings::IniFormat);
    for (const char* key : kKeptPatientInfoKeys) {
      if (old.contains(key)) kept.insert(key, old.value(key));
    }
  }
  QFile::remove(path);
  QSettings info(path, QSettings::IniFormat);
  const struct {
    const char* key;
    int column;
  } fromStudy[] = {{"NAME", TStudiesTable::ColPatientName}, {"DOC", TStudiesTable::ColRefPhysician},
                   {"DOB", TStudiesTable::ColBirthDate},    {"EXAM_DATE", TStudiesTable::ColDate},
                   {"IMAGES", TStudiesTable::ColImages},    {"DESCRIPTION", TStudiesTable::ColDescription}};
  for (const auto& entry : fromStudy) {
    if (studiesTable && studiesTable->item(studiesTable->currentRow(), entry.column)) {
      info.setValue(entry.key, vl::tables::CurrentCellText(studiesTable, entry.column));
    }
  }
  info.setValue("SLICE_THICKNESS", sliceThickness);
  for (auto it = kept.cbegin(); it != kept.cend(); ++it) info.setValue(it.key(), it.value());
  info.sync();
}

void KelmoOpen::updateImage(const QString& studyKey, const QString& seriesKey, int slice, bool save) {
  if (studyKey.isEmpty() || seriesKey.isEmpty()) return;
  if (studyKey == "0" && seriesKey == "0") {
    ClearPreview();
    return;
  }
  if (slice == 0 && (studyKey != currentStudyUid || seriesKey != currentSeriesUid)) {
    // A new series starts at its first image; moving the slider silently keeps the old series from
    // being drawn once more on the way.
    currentImageIndex = 0;
    if (sliceSlider) sliceSlider->setValueSilently(0);
    previewImageFiles.clear();
    if (database_) {
      database_->ListImageFiles(studyKey, seriesKey, previewImageFiles, SeriesFolderPath(studyKey, seriesKey));
    }
  }
  currentStudyUid = studyKey;
  currentSeriesUid = seriesKey;
  ShowPreviewImage(save);
  PlaceSliceSlider();
  if (sliceSlider->isVisible()) sliceSlider->raise();
  update();
}

void KelmoOpen::ShowPreviewImage(bool save) {
  const int count = previewImageFiles.size();
  if (count == 0) return;
  const QString path = previewImageFiles.at(qMin(qMax(currentImageIndex, 0), count - 1));
  const auto showSlider = [this](int maximum) {
    if (!sliceSlider) return;
    if (maximum < 1) {
      sliceSlider->hide();
      return;
    }
    sliceSlider->setMaximum(maximum);
    sliceSlider->show();
  };

  if (QFileInfo(path).suffix() == "bmp") {
    if (viewImageButton) viewImageButton->show();
    showSlider(count - 1);
    if (save) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      return;
    }
    QImage bitmap;
    bitmap.load(path, "bmp");
    ShowPreviewPicture(bitmap.isNull() ? bitmap : PreviewPixmap(bitmap).toImage());
    if (previewTextLabel) previewTextLabel->clear();
    if (previewShadowLabel) previewShadowLabel->clear();
    return;
  }

  // The record holds thousands of frame positions: on the heap.
  auto data = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*data);
  const QByteArray name = QFile::encodeName(path);
  char error[kDicomErrorTextSize] = {};
  const bool ok = OpenDicomFile(name.constData(), *data, error, sizeof error) != 0;
  const bool multiFrame = data->numberOfFrames > 1 && data->pixelData == nullptr;
  if (viewImageButton) viewImageButton->hide();
  if (error[0] != '\0') {
    CloseDicomFile();
    GlobalLog("KelmoOpen::updateImage: " + path + ": " + QString::fromLocal8Bit(error));
    if (imgLbl) imgLbl->clear();
    if (sliceSlider) sliceSlider->hide();
    return;
  }
  showSlider(multiFrame ? data->numberOfFrames - 1 : count - 1);
  if (!ok && !multiFrame) return;
  if (save) {
    CloseDicomFile();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return;
  }

  QImage picture;
  if (multiFrame) {
    CloseDicomFile();
    // Only the shown frame is decoded.
    const int frame = qBound(0, currentImageIndex, data->numberOfFrames - 1);
    const size_t pixels = size_t{data->columns} * data->rows;
    std::vector<int16_t> values(pixels);
    if (GetMultiFrameImage(name.constData(), values.data(), 1, static_cast<int32_t>(pixels * sizeof(int16_t)), error,
                           frame, sizeof error) != 0) {
      data->bitsAllocated = 16;
      data->pixelData = reinterpret_cast<uint16_t*>(values.data());
      RenderDicomPreview(*data, picture);
    } else {
      GlobalLog("KelmoOpen::updateImage: " + path + ": " + QString::fromLocal8Bit(error));
    }
    data->pixelData = nullptr;
  } else {
    RenderDicomPreview(*data, picture);
    CloseDicomFile();
  }
  ShowPreviewPicture(picture.isNull() ? picture : PreviewPixmap(picture).toImage());

  const QString text = PreviewDataText(*data, count);
  WritePatientInfo(QString::fromLocal8Bit(data->sliceThicknessText));
  if (previewShadowLabel && previewTextLabel) {
    // The text block is as large as its lines (at least the 178 x 120 it was designed for) and
    // starts under the slider's row, so no line is cut and none runs into the slider.
    for (QLabel* label : {previewShadowLabel, previewTextLabel}) {
      label->setText(text);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    const QSize needed = previewTextLabel->sizeHint().expandedTo(QSize(178, 120));
    previewShadowLabel->setGeometry(QRect(QPoint(-4, kPreviewTextTop + 1), needed));
    previewTextLabel->setGeometry(QRect(QPoint(-5, kPreviewTextTop), needed));
    for (QLabel* label : {previewShadowLabel, previewTextLabel}) label->raise();
  }
}

void KelmoOpen::cleanImage(const QString& studyKey) {
  // An archive answer's series come from the archive.
  if (ShowArchiveSeries(studyKey)) return;
  currentSeriesUid.clear();
  PlaceSliceSlider();
  sliceSlider->setValueSilently(0);
  currentImageIndex = 0;
  const QTableWidgetItem* first = seriesTable ? seriesTable->item(0, TSeriesTable::ColSeriesKey) : nullptr;
  if (first) {
    seriesTable->setCurrentCell(0, seriesTable->currentColumn() < 0 ? 0 : seriesTable->currentColumn());
    updateImage(studyKey, first->text(), 0, false);
  } else {
    updateImage("0", "0", 0, false);
  }
  // The toolbar names the patient of the study being looked at.
  const int studyRow = studiesTable ? studiesTable->currentRow() : -1;
  const QTableWidgetItem* patient = studyRow >= 0 ? studiesTable->item(studyRow, 1) : nullptr;
  if (patient && mainToolbar) mainToolbar->SetProjectLabel(patient->text());
  updateProjectsTable(QString(), QString());
  update();
}

void KelmoOpen::sliderMove(int position) {
  currentImageIndex = position;
  updateImage(currentStudyUid, currentSeriesUid, position, false);
  update();
}

void KelmoOpen::previewWheelMoved(int step) {
  // Nothing to step through while the slider is hidden (a single image or no series).
  if (!sliceSlider || sliceSlider->isHidden()) return;
  const double next = sliceSlider->value() + step;
  if (next >= 0) sliceSlider->setValue(next);
}

void KelmoOpen::showImagePressed() { updateImage(currentStudyUid, currentSeriesUid, currentImageIndex, true); }

void KelmoOpen::splitterMovedSlot(int /*pos*/, int /*index*/) {
  update();
  if (studiesTable) studiesTable->repaint();
  if (seriesTable) seriesTable->repaint();
  // Redrawn at the picture's new size; the image stays the same.
  updateImage(currentStudyUid, currentSeriesUid, currentImageIndex, false);
}

void KelmoOpen::showSettingsFileBtnPressed() {
  // The editor may rewrite options.ini: the settings object lets go of it and reads it anew.
  const QString path = QDir::cleanPath(applicationFolder_ + "/options.ini");
  settings_.reset();
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    GlobalLog("KelmoOpen::showSettingsFileBtnPressed: no program opened " + path);
  }
  settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void KelmoOpen::showSettingsFolderBtnPressed() {
  const QString folder = QDir::cleanPath(applicationFolder_);
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
    GlobalLog("KelmoOpen::showSettingsFolderBtnPressed: no program opened " + folder);
  }
}
