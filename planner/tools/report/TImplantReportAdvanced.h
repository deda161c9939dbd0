#pragma once
// TImplantReportAdvanced: the PDF implant report composer.  It reads the report settings store
// (implantSettings.xml with implantSettings.ini beside it) and the report data store
// (implantReport.xml), builds the pages from report items whose boxes come from the layout file
// (<program folder>/../Resources/implant-report.xml), prints every page as one bitmap into a
// temporary PDF (180 dpi, 297 x 210 mm) and moves it where the user says.
//
// Pages, in order: info; planning overview and its continuation pages; implant scheme pages with
// details; implant scheme pages with images; pin scheme pages; one page per implant.
//
// One composer per report: construct, ComputeCaptureSizes, CreateReport, destroy.  Pages are made
// at the printer's size and each page's bitmap lives only while it is printed, so a long report
// holds one page bitmap at a time.  The temporary PDF is a private temporary file removed on
// cancel or failure; an existing destination is replaced by a rename in its folder, so a failed
// replacement leaves it as it was.  GUI thread; blocks while composing and printing.
//
// Files: TImplantReportAdvanced.cpp (settings, entries, layout), ...Pages.cpp (frame, info and
// overview pages, implant table), ...Scheme.cpp (scheme and implant pages), ...Print.cpp (printing
// and the destination).

#include "TImplantReportEntry.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CXml;
class QPrinter;
class QWidget;
class TImplantReportItem;
class TImplantReportPage;

class TImplantReportAdvanced : public QObject {
  Q_OBJECT
 public:
  enum class Outcome { Saved, Cancelled, Failed };
  static constexpr int kDpi = 180;
  static constexpr double kPaperWidthMm = 297;
  static constexpr double kPaperHeightMm = 210;

  TImplantReportAdvanced();
  ~TImplantReportAdvanced() override;

  // Parent of the message boxes and the save dialog (the main window).
  void SetParentWidget(QWidget* parent) { parentWidget = parent; }
  // The report dialog's progress bar (90 before printing, 100 after) and its closing.
  void SetProgressHook(std::function<void(int)> hook) { progressHook = std::move(hook); }
  void SetCloseDialogHook(std::function<void()> hook) { closeDialogHook = std::move(hook); }
  // The layout file; the default is the program's resource.
  void SetLayoutFile(const QString& path);
  static QString DefaultLayoutFile();

  // The save question (parent, caption, start folder, filter): the chosen path, empty on cancel.
  using PdfFileAsk = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
  static PdfFileAsk& PdfFileChooser();

  void SetupPrinter();
  void ComputeCaptureSizes(QSizeF& axial, QSizeF& crossSection, QSizeF& densityGraph, QSizeF& view3D,
                           QSizeF& screenCapture, QSizeF& scout, QSizeF& cpr);
  // Loads both stores and composes and prints; Failed without a path.
  Outcome CreateReport(const QString& settingsXmlPath, const QString& reportXmlPath);
  void LoadSettings(CXml& settings, const QString& settingsIniPath);
  void LoadCprImage(CXml& report);
  Outcome ComposeAndPrint();
  // Composes the pages without printing (steps 1 to 10 of ComposeAndPrint).
  void ComposePages();
  Outcome PrintToPDF();
  void SetPageNumbers();

  void LoadImplants(CXml& report);
  void LoadPins(CXml& report);
  // The box of a content name on a layout page in percent; the outputs stay as they are when
  // the file or the name is missing.
  void GetLayoutRect(int layoutPage, const QString& contentName, double& x, double& y, double& width,
                     double& height);

  TImplantReportPage* NewPage();
  void CreateInfoPage(CXml& report);
  void CreateOverviewPage(CXml& report);
  void AddImplantTableHeader(TImplantReportPage* page, double y);
  void AddImplantTableRow(TImplantReportPage* page, int index, TImplantReportEntry entry, double y);
  void CreateSchemePage(CXml& report, int start, bool pins, bool details);
  void CreateImplantPages(CXml& report);

  // Draws page i at print size into its bitmap (for the checks and the benchmark).
  void RenderPage(int index);
  const std::vector<std::unique_ptr<TImplantReportPage>>& Pages() const { return pages; }
  QString OutputFileName() const { return outputFileName; }

  // The MainSettings key that switches the table's last four columns to drill, mount, healing cap
  // and abutment (one partner edition's report style).
  static constexpr const char* kDrillMountColumnsKey = "ReportDrillMountColumns";

  std::vector<std::unique_ptr<TImplantReportPage>> pages;
  std::unique_ptr<QPrinter> printer;
  CXml* reportStore = nullptr;
  CXml* settingsStore = nullptr;
  QString patientName, dateOfBirth, projectName, drugTherapy, generalHealth, description, examDate,
      sliceThickness, implantType, instrumentation, immediateLoading, typeOfGuide, typeOfFixation, fontColor,
      doctorName, lastModified;
  int numberOfImages = 0;
  int numberOfImplants = 0;
  int flaplessSurgery = 0;
  int boneRegeneration = 0;
  int sinusGraft = 0;
  int nasalGraft = 0;
  QPixmap logo;
  QPixmap cprImage;
  QString outputFileName;
  // The base text size, from the settings store's "FontSize" (the dialog's font size, 6 to 30;
  // 10 without one): every text of the pages is a multiple of it.
  static constexpr int kDefaultFontSize = 10;
  static constexpr int kSmallestBaseFontSize = 6;
  static constexpr int kLargestBaseFontSize = 30;
  int baseFontSize = kDefaultFontSize;
  QList<TImplantReportEntry> implants;
  QList<TImplantReportEntry> pins;

 private:
  TImplantReportItem* AddBox(TImplantReportPage* page, int contentType, const QRectF& percent);
  QColor FontColour() const;
  QString CollisionText(int status, QColor& background) const;
  void LoadLogo();
  void Progress(int value);
  void RestoreCursorOnce();
  // Moves the printed file to the target in the target's folder; the error text on failure.
  static bool ReplaceTarget(const QString& printed, const QString& target, QString& error);

  QWidget* parentWidget = nullptr;
  std::function<void(int)> progressHook;
  std::function<void()> closeDialogHook;
  QString layoutFile;
  std::unique_ptr<CXml> layoutStore;
  bool layoutLoaded = false;
  bool cursorPending = false;
  int reportType = 0;
};
