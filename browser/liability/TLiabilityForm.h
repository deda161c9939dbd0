#pragma once
// TLiabilityForm: the liability release form a doctor confirms before a treatment plan leaves
// the practice, printed as a one-page PDF: a heading, the date, the release text naming the
// doctor, the patient and the master centre, the project and its last modification, the centre's
// contact block and logo.  The centre's data come from an info set of liability.ini in the
// browser's data folder; the names come from the caller and from remembered defaults in
// KelmoOpen.ini ("LiabilityForm/DefaultDoctorName", "LiabilityForm/DefaultPatientName", default
// "Not Set"; "LastLiabilitySetting" is the set chosen last).
//
// Calling order: constructor, SetPrinterPaper, SetFormData, ShowSettingsDialog, destructor.  The
// dialog's OK builds the page and writes the PDF; ShowSettingsDialog is true only when the PDF
// was written.  The page is a raster of the printer's resolution placed full-page (A4 at 180 dpi:
// one 1488 x 2104 image).  Names and centre texts are printed as plain text (escaped into the
// form's rich text).  The PDF is drawn into a private temporary folder and then copied to the
// output path; a target that cannot be replaced is reported with Retry and Cancel, a bounded
// number of times.
//
// GUI thread only; the PDF is written inside the OK handler.

#include "Ui_liabilitySettings.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class QDialog;
class QPrinter;
class QSettings;
class TLiabilityFormPage;

class TLiabilityForm : public QObject {
  Q_OBJECT
 public:
  // Attempts at replacing the output file before the form gives up.
  static constexpr int kMaxReplaceAttempts = 3;
  // Attempts at starting the painter on the printer, a second apart.
  static constexpr int kMaxPrintAttempts = 10;

  TLiabilityForm();
  ~TLiabilityForm() override;

  // The browser data folder (ending in "/") of KelmoOpen.ini, liability.ini and icon.png; by
  // default the browser window's, or the per-user data folder without one.
  void SetDataFolder(const QString& folder) { dataFolder = folder; }
  QString DataFolder() const { return dataFolder; }

  void SetPrinterPaper(int dpi, double widthMm, double heightMm);
  // Stores the five values, then FillDefaultNames.
  void SetFormData(const QString& outputPath, const QString& doctorName, const QString& patientName,
                   const QString& projectName, const QString& lastModifiedText);
  // An empty patient or doctor name becomes the remembered default ("Not Set" without one).
  void FillDefaultNames();
  // Runs the settings dialog modally; true when it ended with the PDF written.
  bool ShowSettingsDialog();
  // Fills the master centre list from liability.ini and loads the set chosen last (or the first).
  void LoadInfoSets();
  // Creates the page and its thirteen items (replacing an earlier page).
  void BuildPage();
  // Writes every page into the output path as PDF; false (after a message) when no PDF is there.
  bool PrintToFile();

  const std::vector<std::unique_ptr<TLiabilityFormPage>>& Pages() const { return pages; }
  Ui_liabilitySettings& SettingsUi() { return settingsUi; }
  QDialog* SettingsDialog() const { return settingsDialog.get(); }
  QString CenterName() const { return centerName; }
  QString LogoPath() const { return logoPath; }
  const QPixmap& Logo() const { return logo; }

 public slots:
  void liabilityComboChanged(int index);
  void settingsOKClicked();

 private:
  std::unique_ptr<QSettings> BrowserSettings() const;
  bool ReplaceOutput(const QString& printedFile);

  std::vector<std::unique_ptr<TLiabilityFormPage>> pages;
  std::unique_ptr<QPrinter> printer;
  QString outputPath;
  Ui_liabilitySettings settingsUi;
  std::unique_ptr<QDialog> settingsDialog;
  QString patientName;
  QString doctorName;
  QString projectName;
  QString lastModifiedText;
  QString centerName;
  QString centerAddress;
  QString centerTelephone;
  QString centerFax;
  QString centerWeb;
  QString centerEmail;
  QString centerNotes;
  QString centerLink;
  QString logoPath;
  QPixmap logo;
  QString dataFolder;
  bool printed = false;
  bool uiBuilt = false;
};

// The project name the form prints for a project file name: ".pr" taken off when present.
QString LiabilityProjectName(const QString& projectFileName);

// The form an exported treatment plan carries, for the projects table's ZIP export: A4 at
// 180 dpi, no doctor name from the caller, the patient name of the study, the project named by
// its file name (".pr" taken off when present) and the "Last modified" text.  Shows the dialog
// and writes `outputPath` (best a path in the caller's own temporary folder); true when the user
// confirmed the dialog and the PDF is there.
bool CreateLiabilityFormPdf(const QString& outputPath, const QString& patientName, const QString& projectFileName,
                            const QString& lastModifiedText);
