/*
 * Turns two names, a project and a centre's contact data into a one-page PDF, driven by a modal
 * dialog. The dialog's OK handler saves the names, lays the page out as boxes in percent, draws it
 * at the printer's resolution and copies the finished file to the output path. The steps hand over
 * through the form's fields: the combo slot fills the centre data that BuildPage reads, BuildPage
 * fills the page list that PrintToFile draws, and the printed flag carries the result back to
 * ShowSettingsDialog.
 */
#include "TLiabilityForm.h"

#include "DataFolder.h"
#include "DisconnectSignals.h"
#include "MessageSink.h"
#include "ResourcePaths.h"
#include "TBitmap.h"
#include "TKelmoViewImpl.h"
#include "TLiabilityFormItem.h"
#include "TLiabilityFormPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The form's paper, whatever SetPrinterPaper asked for: A4 at 180 dpi.
constexpr int kPrintDpi = 180;
constexpr double kPaperWidthMm = 210.0;
constexpr double kPaperHeightMm = 297.0;

QString DefaultDataFolder() {
  if (const TKelmoViewImpl* browser = TKelmoViewImpl::Global()) return browser->ApplicationFolder();
  return AppDataFolder();
}

// Plain text into the form's rich text: markup characters printed as they are.
QString Plain(const QString& text) { return text.toHtmlEscaped(); }

// Waits in a nested event loop instead of sleeping, so the window keeps repainting and other
// handlers can run before this returns.
void WaitMs(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

int AskMessage(vl::MessageKind kind, const QString& title, const QString& text, int buttons, int defaultButton) {
  vl::MessageRequest request;
  request.kind = kind;
  request.title = title;
  request.text = text;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  return vl::ShowMessage(request);
}

}  // namespace

TLiabilityForm::TLiabilityForm()
    : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      settingsDialog(std::make_unique<QDialog>()),
      dataFolder(DefaultDataFolder()) {}

// Defined here because the header only forward-declares the printer, dialog and page types, and
// unique_ptr needs them complete to delete them.
TLiabilityForm::~TLiabilityForm() = default;

// QSettings writes pending changes when it is destroyed, so callers keep the returned object
// short-lived. Folder and file name are joined without a separator: "/data/" gives
// "/data/KelmoOpen.ini".
std::unique_ptr<QSettings> TLiabilityForm::BrowserSettings() const {
  return std::make_unique<QSettings>(dataFolder + "KelmoOpen.ini", QSettings::IniFormat);
}

void TLiabilityForm::SetPrinterPaper(int dpi, double widthMm, double heightMm) {
  printer->setResolution(dpi);
  printer->setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
}

void TLiabilityForm::SetFormData(const QString& output, const QString& doctor, const QString& patient,
                                 const QString& project, const QString& lastModified) {
  outputPath = output;
  doctorName = doctor;
  patientName = patient;
  projectName = project;
  lastModifiedText = lastModified;
  FillDefaultNames();
}

// On a first run with no doctor given, "Not Set" lands in doctorName, appears in the dialog's edit
// field and is saved as the default if confirmed unchanged.
void TLiabilityForm::FillDefaultNames() {
  const auto settings = BrowserSettings();
  if (patientName.isEmpty()) patientName = settings->value("LiabilityForm/DefaultPatientName", "Not Set").toString();
  if (doctorName.isEmpty()) doctorName = settings->value("LiabilityForm/DefaultDoctorName", "Not Set").toString();
}

bool TLiabilityForm::ShowSettingsDialog() {
  QDialog* dialog = settingsDialog.get();
  // setupUi creates the widgets and the dialog's layout, so it runs once per dialog and later
  // calls reuse them.
  if (!uiBuilt) {
    settingsUi.setupUi(dialog);
    uiBuilt = true;
  }
  dialog->setWindowIcon(QIcon(dataFolder + "icon.png"));
  settingsUi.progressBar->setValue(0);
  LoadInfoSets();
  settingsUi.defaultDoctor->setText(doctorName);
  settingsUi.defaultPatient->setText(patientName);

  // setupUi connects OK straight to accept, which would close the dialog even when printing fails.
  // Old connections go first on every call, so showing the dialog again does not run a handler
  // twice per click.
  vl::kit::DisconnectOwnSignals(settingsUi.okButton);
  vl::kit::DisconnectOwnSignals(settingsUi.cancelButton);
  settingsUi.liabilityCombo->disconnect(this);
  connect(settingsUi.okButton, &QPushButton::clicked, this, &TLiabilityForm::settingsOKClicked);
  connect(settingsUi.cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  connect(settingsUi.liabilityCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TLiabilityForm::liabilityComboChanged);

  QApplication::restoreOverrideCursor();
  printed = false;
  const bool accepted = dialog->exec() == QDialog::Accepted;
  return accepted && printed;
}

void TLiabilityForm::LoadInfoSets() {
  QComboBox* combo = settingsUi.liabilityCombo;
  {
    const QSettings sets(dataFolder + "liability.ini", QSettings::IniFormat);
    // Clearing and refilling moves the current index; with the slot still connected from an
    // earlier showing, that would store the first set as LastLiabilitySetting before the
    // remembered one is read below.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(sets.childGroups());
  }
  if (combo->count() == 0) return;
  const QString last = BrowserSettings()->value("LastLiabilitySetting", QString()).toString();
  int index = combo->findText(last, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A remembered set that is gone from the file is not found (-1), and the first entry is taken
  // instead.
  if (index < 0) index = 0;
  {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
  }
  // Called directly because the signal was blocked, and because selecting the entry that is
  // already current would emit none.
  liabilityComboChanged(index);
}

void TLiabilityForm::liabilityComboChanged(int index) {
  if (index < 0) return;
  const QString set = settingsUi.liabilityCombo->currentText();
  BrowserSettings()->setValue("LastLiabilitySetting", set);
  const QSettings sets(dataFolder + "liability.ini", QSettings::IniFormat);
  // Keys join set and field, such as "North/Name" for a set called North. An absent key reads as
  // an empty string, so nothing of the previous set remains.
  const auto read = [&sets, &set](const char* key) { return sets.value(set + '/' + key).toString(); };
  centerName = read("Name");
  centerAddress = read("Address");
  centerTelephone = read("Telephone");
  centerFax = read("Fax");
  centerWeb = read("Web");
  centerEmail = read("Email");
  centerNotes = read("Notes");
  centerLink = read("Link");
  logoPath = sets.value(set + "/Pixmap", ProgramFolder() + "liabilityLogo.png").toString();
  // An unreadable file gives a null pixmap, which the item ignores; the logo box then stays white.
  logo = QPixmap(logoPath);
}

// BuildPage copies the names into the page's texts, so the edit fields must be read first. The
// names are saved before printing and are therefore remembered even when it fails.
void TLiabilityForm::settingsOKClicked() {
  doctorName = settingsUi.defaultDoctor->text();
  patientName = settingsUi.defaultPatient->text();
  {
    const auto settings = BrowserSettings();
    settings->setValue("LiabilityForm/DefaultDoctorName", doctorName);
    settings->setValue("LiabilityForm/DefaultPatientName", patientName);
  }
  settingsUi.progressBar->setValue(10);
  BuildPage();
  for (const int step : {30, 60, 90}) settingsUi.progressBar->setValue(step);
  printed = PrintToFile();
  if (printed) {
    settingsDialog->accept();
  } else {
    // Nothing typed is lost: the user may try again or cancel.
    settingsUi.progressBar->setValue(0);
  }
}

// Places the boxes while the page still has its starting size, which is enough because
// PrintToFile's size changes recompute each rectangle from its percentages. The logo box {10, 15,
// 80, 30} ends up at about x 149, y 316, 1191 wide and 631 high.
void TLiabilityForm::BuildPage() {
  pages.clear();
  pages.push_back(std::make_unique<TLiabilityFormPage>());
  TLiabilityFormPage* page = pages.back().get();

  struct Box {
    QRectF percent;
    double points;
    QString text;
  };
  // Escaping comes first; done after the replacement, it would turn the inserted break tags into
  // visible text.
  QString notes = Plain(centerNotes);
  notes.replace('\n', "<br>");
  // The logo must stay first, since the loop below gives the first box the picture and the others
  // text. Boxes must not overlap, because each item paints its rectangle white and a later one
  // would cover an earlier one: the logo ends at 15 + 30 = 45 percent and the text below it starts
  // at 46.
  const Box boxes[] = {
      {{10, 15, 80, 30}, 0, QString()},  // the logo
      {{25, 5, 50, 2}, 21, tr("<p align=\"center\"><b>CT Surgical Guide Liability Release Form</b></p>")},
      {{10, 11, 80, 2},
       16,
       tr("<p align=\"right\">Date, ") + QDate::currentDate().toString(tr("MM/dd/yyyy")) + tr("</p>")},
      {{10, 46, 80, 4},
       16,
       tr("<p align=\"justify\">I, <b>") + Plain(doctorName) +
           tr("</b> INSPECTED and ADJUSTED ALL IMPLANTS PROPOSED for my TREATMENT case on my patient, <b>") +
           Plain(patientName) + "</b>.</p>"},
      {{10, 50, 80, 6},
       16,
       tr("<p align=\"justify\">I have performed and reviewed the entire surgical planning process, via live "
          "web-meeting using a CT generated bone model (made from my patient's 3D image) for the placement of "
          "implants. I have made all final adjustments to the implant positions and have approved CT model-based "
          "treatment plan, to be used for construction of the CT SURGICAL GUIDE for the purpose of performing "
          "Implant Surgery on this patient.</p>")},
      {{10, 56, 80, 8},
       16,
       tr("<p align=\"justify\">I have personally positioned, reviewed and approved the implant positions and "
          "accepted the proposed course of treatment for this patient. Therefore, I HOLD HARMLESS ") +
           Plain(centerName) +
           tr(" and any/all of the consultants, contractors and employees thereof, for the end result of this "
              "surgical case.  I declare having the qualifications required by law to perform the planned "
              "treatment and take full medical responsibility for the design and the application of this CT "
              "surgical guide. The case is produced using the last approved planning of the case, which was "
              "shown and presented to me, with the following details:<br></p>")},
      {{10, 64, 80, 2}, 16, tr("<p align=\"left\">Project: <b>") + Plain(projectName) + "</b></p>"},
      {{10, 66, 80, 2}, 16, tr("<p align=\"left\">Last Modified: <b>") + Plain(lastModifiedText) + "</b></p>"},
      {{10, 78, 80, 4}, 16, "<p align=\"center\"><b>" + Plain(centerName) + "</b><br>" + Plain(centerAddress) + "</p>"},
      {{10, 83, 80, 4},
       16,
       "<p align=\"center\">Tel " + Plain(centerTelephone) + "<br>Fax " + Plain(centerFax) + "<br>" +
           Plain(centerWeb) + "<br>" + Plain(centerEmail) + "</p>"},
      {{10, 88, 80, 4}, 11, "<p align=\"center\"><b>" + notes + "</b></p>"},
      {{10, 69, 80, 2}, 16, tr("Any changes I desire after production may incur additional charges and delays.")},
      {{10, 71, 80, 2},
       16,
       tr("By clicking on <b>ACCEPT</b>, I declare, certify, and approve the treatment plan as discussed during "
          "the live planning.")},
  };
  bool first = true;
  for (const Box& box : boxes) {
    TLiabilityFormItem* item = page->CreateItem();
    item->SetPercentRect(box.percent, page->PageRect());
    item->SetBackgroundColor(Qt::white);
    if (first) {
      item->SetPixmap(logo);
      item->SetFrameColor(Qt::white);
      first = false;
    } else {
      item->SetFontSize(box.points);
      item->SetText(box.text);
    }
  }
}

bool TLiabilityForm::PrintToFile() {
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(kPrintDpi);
  printer->setPageSize(QPageSize(QSizeF(kPaperWidthMm, kPaperHeightMm), QPageSize::Millimeter));
  // Full page with zero margins puts the painter's origin at the paper's corner, so the page image
  // drawn at (0, 0) covers the sheet.
  printer->setFullPage(true);
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  const QSizeF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
  const int dpi = printer->resolution();

  const QString title = tr("Implant Report Error");
  // The PDF is drawn in a folder of this form's own, which goes with everything in it.
  const QTemporaryDir scratch;
  if (!scratch.isValid()) {
    AskMessage(vl::MessageKind::Critical, title,
               tr("Print to file failed: no temporary folder (%1). Please retry!").arg(scratch.errorString()),
               QMessageBox::Ok, 0);
    return false;
  }
  const QString printedFile = scratch.path() + "/liability.pdf";
  printer->setOutputFileName(printedFile);

  QPainter painter;
  bool started = false;
  // Ten attempts have nine pauses between them, so a printer that never starts costs about nine
  // seconds; no pause follows the last.
  for (int attempt = 1; attempt <= kMaxPrintAttempts && !started; ++attempt) {
    started = painter.begin(printer.get());
    if (!started && attempt < kMaxPrintAttempts) WaitMs(1000);
  }
  if (!started) {
    AskMessage(vl::MessageKind::Critical, title, tr("Print to file failed. Please retry!"), QMessageBox::Ok, 0);
    return false;
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    TLiabilityFormPage* page = pages[i].get();
    // Each setter replaces the surface, so both must run before anything is drawn.
    page->SetDpi(dpi);
    page->SetPageSizeMm(paper.width(), paper.height());
    if (TBitmap* surface = page->Canvas()) surface->FillRect(0, 0, surface->width(), surface->height(), Qt::white);
    page->DrawItems();
    if (page->Canvas()) painter.drawPixmap(0, 0, *page->Canvas());
    if (i + 1 < pages.size()) printer->newPage();
  }
  // Finishes the PDF, which must be complete before ReplaceOutput copies it; scratch is still in
  // scope there and keeps the file in place.
  painter.end();
  if (settingsUi.progressBar) settingsUi.progressBar->setValue(100);
  return ReplaceOutput(printedFile);
}

// QFile::copy does not overwrite, so an existing target is removed first, and a failed removal
// skips the copy. With three attempts the user can choose Retry after the first and the second
// failure; the third ends with OK alone.
bool TLiabilityForm::ReplaceOutput(const QString& printedFile) {
  const QString title = tr("Implant Report Error");
  for (int attempt = 1; attempt <= kMaxReplaceAttempts; ++attempt) {
    QString error;
    QFile target(outputPath);
    if (target.exists()) {
      // A read-only file from an earlier export is made writable (by its owner only) first.
      target.setPermissions(target.permissions() | QFileDevice::WriteOwner);
      if (!target.remove()) error = target.errorString();
    }
    if (error.isEmpty()) {
      QFile source(printedFile);
      if (source.copy(outputPath)) {
        QFile::setPermissions(outputPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
      }
      error = source.errorString();
    }
    // Both values go in with one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    const QString text = tr("File %1 can not be overwritten! Please select another file! Reported error: %2")
                             .arg(QFileInfo(outputPath).fileName(), error);
    if (attempt == kMaxReplaceAttempts) {
      AskMessage(vl::MessageKind::Critical, title, text, QMessageBox::Ok, 0);
      break;
    }
    if (AskMessage(vl::MessageKind::Critical, title, text, QMessageBox::Retry | QMessageBox::Cancel,
                   QMessageBox::Retry) != QMessageBox::Retry) {
      break;
    }
  }
  return false;
}

// Case-sensitive, and one ending only: "case7.pr" gives "case7", "case7.pr.pr" gives "case7.pr"
// and "case7.PR" stays as it is.
QString LiabilityProjectName(const QString& projectFileName) {
  QString name = projectFileName;
  if (name.endsWith(".pr")) name.chop(3);
  return name;
}

// The empty doctor name makes SetFormData use the remembered one. The dialog is modal, so it has
// ended before the local form is destroyed.
bool CreateLiabilityFormPdf(const QString& outputPath, const QString& patientName, const QString& projectFileName,
                            const QString& lastModifiedText) {
  TLiabilityForm form;
  form.SetPrinterPaper(kPrintDpi, kPaperWidthMm, kPaperHeightMm);
  form.SetFormData(outputPath, QString(), patientName, LiabilityProjectName(projectFileName), lastModifiedText);
  return form.ShowSettingsDialog();
}
