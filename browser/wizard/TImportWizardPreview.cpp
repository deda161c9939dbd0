// The import wizard's preview: an image of the chosen series of the temporary store with its data
// text and a slider through the series (or the frames of a multi-frame file), or the screenshot
// of a chosen project.
#include "TImportWizard.h"

#include "CXml.h"
#include "DicomFile.h"
#include "ImageDicomData.h"
#include "RenderDicomPreview.h"
#include "TXmlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>

#include <memory>
#include <new>
#include <vector>

namespace {

// Format 'g' ignores the width; otherwise each number is padded on the left to the width. With
// precision 1 and width 4, the values 1, -12.5 and 100 give " 1.0, -12.5, 100.0".
QString Joined(const double* values, int count, const QString& separator, char format, int precision, int width) {
  QStringList parts;
  for (int i = 0; i < count; ++i) {
    parts << (format == 'g' ? QString::number(values[i], 'g', precision)
                            : QString("%1").arg(values[i], width, 'f', precision));
  }
  return parts.join(separator);
}

void ClearPicture(QLabel* label) { label->setPixmap(QPixmap()); }

}  // namespace

// The orientation array holds six numbers: the first three are direction X, the next three
// direction Y.
QString TImportWizard::PreviewInfoText(const ImageDicomData& data) {
  QStringList lines;
  lines << tr("Position:") + " " + Joined(data.imagePosition, 3, ", ", 'f', 1, 4);
  lines << tr("Thickness:") + " " + QString::fromLocal8Bit(data.sliceThicknessText);
  lines << tr("Dimensions:") + " " + QString::number(data.columns) + "x" + QString::number(data.rows);
  // Column spacing first, as the browser's own preview shows it.
  lines << tr("Pixel Dimension:") + " " + Joined(data.pixelSpacing, 2, "x", 'f', 3, 4);
  lines << tr("Direction X:") + " " + Joined(data.imageOrientation, 3, ", ", 'g', 6, 0);
  lines << tr("Direction Y:") + " " + Joined(data.imageOrientation + 3, 3, ", ", 'g', 6, 0);
  lines << tr("Instance number:") + " " + QString::fromLocal8Bit(data.instanceNumberText);
  return lines.join('\n');
}

void TImportWizard::HidePreviewSlider() {
  ui.label_2->hide();
  ui.slider->hide();
}

// Works in stages: choose the file, open it, set the slider's range, render, then draw picture and
// text. Each early return after the open closes the DICOM file first.
void TImportWizard::UpdatePreview(const QString& study, const QString& series, int keepList) {
  if (study.isEmpty() || series.isEmpty()) return;
  // Clearing leaves the current study and series untouched, so a project whose screenshot is on
  // show can still be found and deleted in its series folder.
  if (study == "0" && series == "0") {
    ClearPicture(ui.imgLbl);
    previewTextLabel->clear();
    previewShadowLabel->clear();
    HidePreviewSlider();
    return;
  }
  if (keepList == 0 && (study != currentStudyUid || series != currentSeriesUid)) {
    // A new series starts at its first image; the slider is moved silently so that the old
    // series is not drawn once more on the way.
    {
      const QSignalBlocker blocker(ui.slider);
      ui.slider->setValue(0);
    }
    currentImageIndex = 0;
    previewImageFiles.clear();
    if (database) database->ListImageFiles(study, series, previewImageFiles, QString());
  }
  // The index is limited in a local copy because currentImageIndex also counts frames. With one
  // file of 40 frames and the slider at 25, index falls to 0 and picks the file, while
  // currentImageIndex stays 25 and picks the frame.
  int index = currentImageIndex;
  currentStudyUid = study;
  currentSeriesUid = series;

  const int count = previewImageFiles.size();
  if (index >= count) index = count - 1;
  if (count == 0) {
    ui.imgLbl->repaint();
    return;
  }
  const QString path = SeriesFolder(study, series) + previewImageFiles.at(qMax(index, 0));
  if (QFileInfo(path).suffix() == "bmp") {
    ClearPicture(ui.imgLbl);
    HidePreviewSlider();
    return;
  }

  // The record holds thousands of frame positions: on the heap.
  auto data = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*data);
  const QByteArray name = QFile::encodeName(path);
  char error[kDicomErrorTextSize] = {};
  const bool openedSingle = OpenDicomFile(name.constData(), *data, error, sizeof error) != 0;
  // A multi-frame file leaves its frames undecoded: it counts as opened.
  const bool multiFrame = data->numberOfFrames > 1 && data->pixelData == nullptr;
  const bool opened = openedSingle || multiFrame;
  // The error text decides here, not the return value, so a multi-frame file with an error is
  // turned away too.
  if (error[0] != '\0') {
    CloseDicomFile();
    ClearPicture(ui.imgLbl);
    HidePreviewSlider();
    return;
  }

  // The slider counts from 0: a multi-frame file with 40 frames gives 39, a series of three single
  // images gives 2, and one single image gives 0, which hides it.
  const int maximum = multiFrame ? data->numberOfFrames - 1 : count - 1;
  if (maximum > 0) {
    // Lowering the maximum can move the slider's value; unblocked, that would call sliderMove and
    // enter this method again in the middle of its work.
    const QSignalBlocker blocker(ui.slider);
    ui.slider->setMaximum(maximum);
    ui.label_2->show();
    ui.slider->show();
  } else {
    HidePreviewSlider();
  }
  // The slider's range is already set at this point, so the user can move on from an image that
  // did not open.
  if (!opened) {
    CloseDicomFile();
    ui.imgLbl->repaint();
    return;
  }

  QImage grey;
  if (multiFrame) {
    // The frame is decoded on its own; the open record has nothing more to give.
    CloseDicomFile();
    // One 16-bit sample per pixel; 512 x 512 needs 262144 samples, passed below as 524288 bytes.
    const size_t samples = size_t{data->columns} * data->rows;
    std::vector<int16_t> buffer;
    try {
      buffer.resize(samples);
    } catch (const std::bad_alloc&) {
      return;
    }
    const int frame = qBound(0, currentImageIndex, data->numberOfFrames - 1);
    GetMultiFrameImage(name.constData(), buffer.data(), 1, static_cast<int32_t>(samples * sizeof(int16_t)), error,
                       frame, sizeof error);
    data->bitsAllocated = 16;
    // The record only borrows the buffer for the rendering. The pointer is reset before the buffer
    // goes out of scope, so the record never outlives what it points to.
    data->pixelData = reinterpret_cast<uint16_t*>(buffer.data());
    RenderDicomPreview(*data, grey);
    data->pixelData = nullptr;
  } else {
    RenderDicomPreview(*data, grey);
  }

  // The black ground stays visible when rendering gave no picture, and the text is still drawn
  // over it.
  QPixmap pixmap(data->columns, data->rows);
  pixmap.fill(Qt::black);
  if (!grey.isNull()) {
    QPainter painter(&pixmap);
    painter.drawImage(QRect(0, 0, pixmap.width(), pixmap.height()), grey);
  }

  const QString text = PreviewInfoText(*data);
  previewShadowLabel->setGeometry(6, 11, 450, 280);
  previewTextLabel->setGeometry(5, 10, 450, 280);
  for (QLabel* label : {previewShadowLabel, previewTextLabel}) {
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  // The picture keeps its proportions inside 450 x 290: 512 x 512 becomes 290 x 290, 1024 x 512
  // becomes 450 x 225. The form starts with scaled contents on, which would stretch it again,
  // hence the switch off below.
  ui.imgLbl->setPixmap(pixmap.scaled(450, 290, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  ui.imgLbl->setAlignment(Qt::AlignCenter);
  ui.imgLbl->setScaledContents(false);
  CloseDicomFile();
  ui.imgLbl->repaint();
}

// The value also serves as keepList. At 0 the list is still kept, because study and series equal
// the current ones.
void TImportWizard::sliderMove(int value) {
  currentImageIndex = value;
  UpdatePreview(currentStudyUid, currentSeriesUid, value);
}

// The screenshot is read first, then the series' picture, text and slider are cleared, and the
// screenshot is drawn last, as clearing would wipe it. A project without one leaves the preview
// empty.
void TImportWizard::updateProjectsPreview(QString filename, QString /*dir*/) {
  const QString path = QDir::toNativeSeparators(SeriesFolder(currentStudyUid, currentSeriesUid) + filename);
  CXml store;
  QPixmap screenshot;
  if (store.LoadFromFile(path) == 0) store.GetPixmapData("PROJECT_SCREENSHOT", screenshot);
  UpdatePreview("0", "0", 0);
  if (screenshot.isNull()) return;
  ui.imgLbl->setPixmap(screenshot.scaled(ui.imgLbl->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  ui.imgLbl->setAlignment(Qt::AlignCenter);
  ui.imgLbl->setScaledContents(false);
}
