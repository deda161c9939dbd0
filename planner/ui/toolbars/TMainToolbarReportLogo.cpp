// TMainToolbar: the implant report's logo picture, chosen from the settings dialog or the report
// dialog ("Change Logo Image") and shown at once in both.

#include "TMainToolbar.h"

#include "GlobalSettings.h"
#include "TClickLabel.h"
#include "Ui_implantReportAdvanced.h"
#include "Ui_settingsDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// "Images (*.bmp *.png ...)" from the formats this Qt can read.
QString ImageFilter() {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  return QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

// The picture in the label; one larger than the label is scaled down to it, keeping its shape.
void ShowLogo(QLabel* label, const QString& file) {
  if (!label) return;
  const QPixmap picture = file.isEmpty() ? QPixmap() : QPixmap(file);
  if (picture.isNull()) {
    label->clear();
    return;
  }
  const QSize room = label->size();
  const bool larger = picture.width() > room.width() || picture.height() > room.height();
  label->setPixmap(larger && !room.isEmpty() ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                             : picture);
}

}  // namespace

TMainToolbar::ReportLogoAsk& TMainToolbar::ReportLogoChooser() {
  static ReportLogoAsk chooser;
  return chooser;
}

void TMainToolbar::changeLogoPressed(QString logoFileName) {
  QString file = logoFileName;
  if (file.isEmpty()) {
    const QString caption = tr("Open File");
    const QString folder = QDir::homePath() + QStringLiteral("/Desktop");
    const ReportLogoAsk& ask = ReportLogoChooser();
    file = ask ? ask(this, caption, folder, ImageFilter())
               : QFileDialog::getOpenFileName(this, caption, folder, ImageFilter());
    // A cancelled choice clears the logo, as the stored empty path says.
    WriteSettingString(QStringLiteral("ReportLogo"), QStringLiteral("ReportLogoFile"), file);
  }
  if (settingsForm_) ShowLogo(settingsForm_->logoLabel, file);
  if (reportForm_) ShowLogo(reportForm_->logoLabel, file);
}
