/*
 * Builds the version texts, the geometry and the contact links of the about dialog, then shows it
 * modally. The two public run functions differ only in how they date the version and how dark the
 * dimming layer is; both hand over to Run, which lays two overlays on the window, fills the form
 * and blocks in exec(). A click on a contact label goes through the global handlers to Open, which
 * uses the opener shared by the whole process or, while that is empty, the desktop's.
 */
#include "AboutDialog.h"

#include "ResourcePaths.h"
#include "TClickLabel.h"
#include "Ui_aboutVLDialog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace vl::about {
namespace {

// A function-local static, so it is built empty on first use, and empty means the desktop's
// handler.
UrlOpener& CurrentOpener() {
  static UrlOpener opener;
  return opener;
}

void Open(const QUrl& url) {
  const UrlOpener& opener = CurrentOpener();
  // A handler that fails is not reported: the address is on the dialog to copy.
  if (opener) {
    opener(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

void SetImage(QLabel* label, const QString& file) { label->setPixmap(QPixmap(ResourceVLFolder() + file)); }

// The overlay is a child of the window, so its rectangle is in the window's coordinates. The
// caller owns it, and deleting it also takes it out of the parent's children.
std::unique_ptr<QWidget> NewOverlay(QWidget* parent, const QRect& rect, const char* style) {
  auto overlay = std::make_unique<QWidget>(parent);
  overlay->setAttribute(Qt::WA_StyledBackground);
  overlay->setGeometry(rect);
  overlay->setStyleSheet(style);
  return overlay;
}

// Declared ahead because the public functions below call it before its definition.
void Run(QWidget* window, const QString& version, const char* dimStyle);

}  // namespace

// Trimmed first, since a trailing line break would make the strict parse fail: "20240315.14" gives
// "15.03.2024".
QString BuildDateText(const QString& versionText) {
  const QDateTime built = QDateTime::fromString(versionText.trimmed(), "yyyyMMdd.hh");
  return built.isValid() ? built.toString("dd.MM.yyyy") : QString();
}

QString VersionLine(const QString& versionText) {
  return QCoreApplication::translate("aboutVLDialog", "Version 5.0") + " (" + BuildDateText(versionText) + ")";
}

// Whatever follows the date is ignored, so "20240315-x" gives "15.03.2024". Nothing is trimmed: a
// leading space shifts the eight characters and the date comes out empty.
QString PlannerBuildDateText(const QString& buildText) {
  const QDate built = QDate::fromString(buildText.left(8), "yyyyMMdd");
  return built.isValid() ? built.toString("dd.MM.yyyy") : QString();
}

QString PlannerVersionLine(const QString& buildText) {
  return QCoreApplication::translate("aboutVLDialog", "Version 5.0") + " (" + PlannerBuildDateText(buildText) + ")";
}

// QRect includes both corner points, hence the 11: a 1000 x 700 window gives x 10 to 989 and y 100
// to 689, a margin of 10 at the right and bottom.
QRect DimOverlayRect(int width, int height) { return QRect(QPoint(10, 100), QPoint(width - 11, height - 11)); }

// For a height of 600 the middle is 300 and the rows run from 75 to 524, which is 450 with both
// ends counted.
QRect BandRect(int width, int height) {
  const int middle = qRound(height / 2.0);
  return QRect(QPoint(0, middle - 225), QPoint(width - 1, middle + 224));
}

// An odd size rounds down: a width of 1001 gives columns 100 to 899, still 800 wide.
QRect DialogRect(int width, int height) {
  const int w2 = width / 2;
  const int h2 = height / 2;
  return QRect(QPoint(w2 - 400, h2 - 200), QPoint(w2 + 399, h2 + 199));
}

// A "mailto:" URL of the address itself (a "mailto://" form would make the address a host).
QUrl MailUrl() { return QUrl(QStringLiteral("mailto:") + QLatin1String(kSupportMail), QUrl::TolerantMode); }

QUrl CallUrl() {
  return QUrl(QStringLiteral("skype:") + QLatin1String(kSupportCallAccount) + QStringLiteral("?call"),
              QUrl::TolerantMode);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
  // The old opener is moved out before the new one is stored, so a caller can put it back later.
  UrlOpener previous = std::move(CurrentOpener());
  CurrentOpener() = std::move(opener);
  return previous;
}

void RunAboutDialog(QWidget* browserWindow, const QString& versionText) {
  Run(browserWindow, VersionLine(versionText), "background: rgba(0, 0, 0, 25%);");
}

void RunPlannerAboutDialog(QWidget* mainWindow, const QString& buildText) {
  Run(mainWindow, PlannerVersionLine(buildText), "background: rgba(0, 0, 0, 50%);");
}

namespace {

void Run(QWidget* window, const QString& version, const char* dimStyle) {
  const int width = window ? window->width() : 0;
  const int height = window ? window->height() : 0;
  auto dialog = std::make_unique<QDialog>(window);
  std::unique_ptr<QWidget> dim;
  std::unique_ptr<QWidget> band;
  if (window) {
    dim = NewOverlay(window, DimOverlayRect(width, height), dimStyle);
    band = NewOverlay(window, BandRect(width, height), "background: black;");
  }
  Ui_aboutVLDialog form;
  form.setupUi(dialog.get());

  const QString info = "opener/info/";
  SetImage(form.ceIcon, info + "ce-license_24px.png");
  SetImage(form.bookIcon, info + "read-instruction_24px.png");
  SetImage(form.refIcon, info + "ref-license_24px.png");
  SetImage(form.factoryIcon, info + "manufactured-by_40px.png");
  SetImage(form.atomIcon, info + "distributed-by_40px.png");
  SetImage(form.skypeIcon, info + "skype_trans.png");
  dialog->setWindowIcon(QIcon(ResourceVLFolder() + "Logo-Korvandelstrom.png"));
  // The title row is one line high: the logo comes at that height, whole.
  const QPixmap logo(ResourceVLFolder() + "Logo-Tarvelonix-Korvandelstrom.png");
  // A missing logo file leaves the label as the form set it up.
  if (!logo.isNull()) form.titleLabel->setPixmap(logo.scaledToHeight(20, Qt::SmoothTransformation));
  form.closeBtn->setStyleSheet("background: black; border: none; color: white;");

  form.versionUpper->setText(version);
  form.versionLower->setText(version);

  form.mailLabel->setCursor(Qt::PointingHandCursor);
  form.skypeIcon->setCursor(Qt::PointingHandCursor);
  QObject::connect(form.closeBtn, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  QObject::connect(form.mailLabel, &TClickLabel::clicked, dialog.get(), [] { AboutMailLinkClicked(); });
  QObject::connect(form.skypeIcon, &TClickLabel::clicked, dialog.get(), [] { AboutCallLinkClicked(); });

  // Both overlays exist or neither does, so testing one is enough. The band is raised last to lie
  // over the dimming layer.
  if (dim) {
    dim->show();
    dim->raise();
    band->show();
    band->raise();
  }
  // Changing window flags hides a widget, so this comes before exec() shows it.
  dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // A top-level dialog is placed on the screen: the middle of the window, wherever it is.
  const QRect local = DialogRect(width, height);
  const QPoint origin = window ? window->mapToGlobal(local.topLeft()) : local.topLeft();
  dialog->setGeometry(QRect(origin, local.size()));
  dialog->exec();
  // The overlays and then the dialog go when this returns.
  dim.reset();
  band.reset();
  dialog.reset();
}

}  // namespace
}  // namespace vl::about

void AboutMailLinkClicked() { vl::about::Open(vl::about::MailUrl()); }

void AboutCallLinkClicked() { vl::about::Open(vl::about::CallUrl()); }
