// The library dialogs: the shared construction (forms, abutment panel, trees), the file choosers,
// the library's reload and the maintenance slots.
#include "TSTLLibraryDialog.h"

#include "DataFolder.h"
#include "FileSystem.h"
#include "GlobalSettings.h"
#include "TImplantLibraryAccess.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryDialogChoice.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidgetItemDelegate.h"
#include "TShowProgressDlg.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "Ui_STLLibraryDialog.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QObject", text); }

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;
constexpr Qt::WindowFlags kPanelFlags = Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;

QString ResourcePath(const char* name) { return QCoreApplication::applicationDirPath() + QLatin1String(name); }

TSTLLibraryDialog::OpenFileChooser& Chooser() {
  static TSTLLibraryDialog::OpenFileChooser chooser;
  return chooser;
}

}  // namespace

TSTLLibraryDialog::TSTLLibraryDialog(QWidget* parent, const char* context, Rules rules)
    : QDialog(parent),
      libraryForm_(std::make_unique<Ui_STLLibraryDialog>()),
      context_(context),
      rules_(rules),
      c_(std::make_unique<Choice>()) {
  libraryForm_->setupUi(this);
  abutmentPanel_ = new QWidget(this);
  abutmentForm_ = std::make_unique<Ui_stlWidgetAbutmentsForm>();
  abutmentForm_->setupUi(abutmentPanel_);
  setWindowFlags(kDialogFlags);
  abutmentPanel_->setWindowFlags(kPanelFlags);

  Ui_stlWidgetAbutmentsForm& ab = *abutmentForm_;
  ab.upperCloseBtn->SetIcon(ResourcePath("/../Resources-VL/close-window.png"), false);
  ab.applyBtn->SetIcon(ResourcePath("/../Resources-VL/ok.png"), true);
  ab.cancelBtn->SetIcon(ResourcePath("/../Resources-VL/cancel.png"), true);
  ab.applyBtn->SetText(Tr("Apply"), Qt::ToolButtonTextBesideIcon);
  ab.cancelBtn->SetText(Tr("Cancel"), Qt::ToolButtonTextBesideIcon);
  ab.applyBtn->ApplyStyle();
  ab.cancelBtn->ApplyStyle();
  connect(ab.upperCloseBtn, &QToolButton::clicked, this, &TSTLLibraryDialog::rejectClicked);
  connect(ab.cancelBtn, &QToolButton::clicked, this, &TSTLLibraryDialog::rejectClicked);

  ReloadLibrary();
  BuildTrees();

  Ui_STLLibraryDialog& lib = *libraryForm_;
  lib.clearBtn->setText(Context("Clear DB"));
  connect(lib.clearBtn, &QToolButton::clicked, this, &TSTLLibraryDialog::emptyDB);
  // The row's import and export buttons reach the same maintenance as the menu action.
  connect(lib.importButton, &QToolButton::clicked, this, &TSTLLibraryDialog::importDBSlot);
  connect(lib.exportButton, &QToolButton::clicked, this, &TSTLLibraryDialog::exportDBSlot);
  connect(lib.searchLineedit, &QLineEdit::textEdited, this, &TSTLLibraryDialog::searchChanged);
  connect(ab.allAbutmentsCheckBox, &QCheckBox::stateChanged, this, &TSTLLibraryDialog::showAllAbutmentsStateChanged);

  setTabOrder(manufacturerTree_, modelTree_);
  setTabOrder(modelTree_, diameterTree_);
  setTabOrder(diameterTree_, lengthTree_);
  setTabOrder(lengthTree_, abutmentTree_);
  setTabOrder(abutmentTree_, abutmentSizeTree_);
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_,
                            secondScanAbutmentTree_, analogueTree_, analogueCompanyTree_})
    TTreeWidget::ApplyTreeWidgetStyle(tree, tree);

  decryptedFolder_ = TImplantLibraryAccess::RestoredCopyFolder();
  FinishForms();
}

TSTLLibraryDialog::~TSTLLibraryDialog() {
  // The trees first: their signals must not reach a half-destroyed dialog.
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_,
                            abutmentCompanyTree_, analogueTree_, analogueCompanyTree_})
    delete tree;
}

void TSTLLibraryDialog::BuildTrees() {
  struct Spec {
    TTreeWidget** member;
    const char* header;
    const char* name;
  };
  const Spec specs[] = {
      {&manufacturerTree_, "Manufacturer", "MANUFACTURER"},
      {&modelTree_, "Model", "MODEL"},
      {&diameterTree_, "Diameter", "DIAMETER"},
      {&lengthTree_, "Length", "LENGTH"},
      {&abutmentTree_, "", "ABUTMENT"},
      {&abutmentCompanyTree_, "", "ABUTMENT_COMPANY"},
      {&abutmentSizeTree_, "", "ABUTMENT_SIZE"},
      {&scanAbutmentTree_, "Scan marker model", "SCAN_ABUTMENT"},
      {&secondAbutmentTree_, "Secondary abutment", "SECOND_ABUTMENT"},
      {&secondScanAbutmentTree_, "Healing cap", "SECOND_SCAN_ABUTMENT"},
      {&analogueTree_, "Implant analogue", "IMPLANT_ANALOGUE"},
      {&analogueCompanyTree_, "Implant analogue company", "IMPLANT_ANALOGUE_COMPANY"},
  };
  for (const Spec& s : specs) {
    auto* tree = new TTreeWidget(this);
    tree->setHeaderLabels({*s.header ? Tr(s.header) : QString()});
    tree->SetName(QString::fromLatin1(s.name));
    tree->setObjectName(QString::fromLatin1(s.name));
    tree->setRootIsDecorated(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSortingEnabled(false);
    tree->SetColors(QStringLiteral("black"), QStringLiteral("black"));
    *s.member = tree;
  }
  using Key = void (TSTLLibraryDialog::*)(int);
  const std::pair<TTreeWidget*, Key> keys[] = {
      {manufacturerTree_, &TSTLLibraryDialog::manufacturerSelectionChanged},
      {modelTree_, &TSTLLibraryDialog::modelSelectionChanged},
      {diameterTree_, &TSTLLibraryDialog::diameterSelectionChanged},
      {lengthTree_, &TSTLLibraryDialog::lengthSelectionChanged},
      {abutmentTree_, &TSTLLibraryDialog::abutmentSelectionChanged},
      {abutmentSizeTree_, &TSTLLibraryDialog::abutmentSizeSelectionChanged},
  };
  for (const auto& k : keys) connect(k.first, &TTreeWidget::keyPressed, this, k.second);
  using Slot = void (TSTLLibraryDialog::*)(QTreeWidgetItem*, int);
  const std::pair<TTreeWidget*, Slot> clicks[] = {
      {manufacturerTree_, &TSTLLibraryDialog::manufacturerSelected},
      {modelTree_, &TSTLLibraryDialog::modelSelected},
      {diameterTree_, &TSTLLibraryDialog::diameterSelected},
      {lengthTree_, &TSTLLibraryDialog::lengthTreeSelected},
      {abutmentTree_, &TSTLLibraryDialog::abutmentSelected},
      {abutmentCompanyTree_, &TSTLLibraryDialog::abutmentCompanySelected},
      {abutmentSizeTree_, &TSTLLibraryDialog::abutmentSizeSelected},
      {scanAbutmentTree_, &TSTLLibraryDialog::scanAbutmentSelected},
      {secondAbutmentTree_, &TSTLLibraryDialog::secondAbutmentSelected},
      {secondScanAbutmentTree_, &TSTLLibraryDialog::secondScanAbutmentSelected},
      {analogueTree_, &TSTLLibraryDialog::implantAnalogueSelected},
      {analogueCompanyTree_, &TSTLLibraryDialog::implantAnalogueCompanySelected},
  };
  for (const auto& k : clicks) connect(k.first, &QTreeWidget::itemClicked, this, k.second);

  const Ui_STLLibraryDialog& lib = *libraryForm_;
  const Ui_stlWidgetAbutmentsForm& ab = *abutmentForm_;
  lib.implantCompPnl->layout()->addWidget(manufacturerTree_);
  lib.implantTypePnl->layout()->addWidget(modelTree_);
  lib.implantPhiPnl->layout()->addWidget(diameterTree_);
  lib.implantLenPnl->layout()->addWidget(lengthTree_);
  ab.primaryScanAbutmentPnl->layout()->addWidget(scanAbutmentTree_);
  ab.secondAbutPnl->layout()->addWidget(secondAbutmentTree_);
  ab.secondScanAbutlPnl->layout()->addWidget(secondScanAbutmentTree_);

  delegate_ = new TSTLWidgetItemDelegate(this);
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_,
                            secondScanAbutmentTree_, analogueTree_, analogueCompanyTree_}) {
    tree->header()->close();
    tree->setItemDelegate(delegate_);
  }
  scanAbutmentTree_->show();
}

void TSTLLibraryDialog::FinishForms() {
  Ui_STLLibraryDialog& lib = *libraryForm_;
  Ui_stlWidgetAbutmentsForm& ab = *abutmentForm_;
  for (QWidget* w : {static_cast<QWidget*>(lib.resetButton), static_cast<QWidget*>(lib.resetHealCapButton),
                     static_cast<QWidget*>(lib.removeScanAbutmentButton), static_cast<QWidget*>(lib.importButton),
                     static_cast<QWidget*>(lib.exportButton), static_cast<QWidget*>(lib.button_edit_db),
                     static_cast<QWidget*>(lib.clearBtn), static_cast<QWidget*>(ab.prosthesisEditBtn),
                     static_cast<QWidget*>(ab.removeHealingCapBtn), static_cast<QWidget*>(ab.removeImplantAnalogueBtn)})
    w->hide();

  auto* menu = new QMenu(lib.settingsImpantBtn);
  menu->addAction(Context("Import Library"), this, &TSTLLibraryDialog::importDBSlot);
  for (TVLButton* b : {lib.settingsImpantBtn, ab.settingsAbutmentBtn}) {
    b->SetIcon(ResourcePath("/../Resources-VL/18px/more-18px.png"), false);
    b->setIconSize(QSize(25, 25));
    b->setFixedSize(32, 32);
    b->SetText(QString(), Qt::ToolButtonTextBesideIcon);
    b->setToolTip(QString());
    b->hide();
  }
  lib.settingsImpantBtn->setMenu(menu);
  lib.settingsImpantBtn->setPopupMode(QToolButton::InstantPopup);
  ab.allAbutmentsCheckBox->hide();

  ab.abutmentCompanyPnl->layout()->addWidget(abutmentCompanyTree_);
  ab.abutmentTypePnl->layout()->addWidget(abutmentTree_);
  ab.abutmentSizePnl->layout()->addWidget(abutmentSizeTree_);
  ab.analogueCompanyPanel->layout()->addWidget(analogueCompanyTree_);
  ab.analoguePnl->layout()->addWidget(analogueTree_);
}

void TSTLLibraryDialog::FillAllTrees() {
  FillTree(manufacturerTree_, {modelTree_, diameterTree_, lengthTree_});
  FillTree(abutmentCompanyTree_, {abutmentTree_, abutmentSizeTree_});
  FillTree(scanAbutmentTree_, {});
  FillTree(secondAbutmentTree_, {});
  FillTree(secondScanAbutmentTree_, {});
  FillTree(analogueCompanyTree_, {analogueTree_});
}

void TSTLLibraryDialog::ReapplyCurrentItems() {
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_}) {
    QTreeWidgetItem* current = tree->currentItem();
    if (current) tree->setCurrentItem(current);
    tree->blockSignals(false);
  }
}

TTreeWidget* TSTLLibraryDialog::Tree(const QString& treeName) const {
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_,
                            secondScanAbutmentTree_, analogueTree_, analogueCompanyTree_})
    if (tree->GetName() == treeName) return tree;
  return nullptr;
}

QString TSTLLibraryDialog::Context(const char* text) const { return QCoreApplication::translate(context_, text); }

QString TSTLLibraryDialog::LibraryFolder() { return AppDataFolder() + QStringLiteral("stldb"); }

void TSTLLibraryDialog::ReloadLibrary() {
  auto library = std::make_unique<TSTLLibraryDatabase>();
  library->Open(LibraryFolder());
  database_ = std::move(library);
}

void TSTLLibraryDialog::rejectClicked() {
  abutmentPanel_->hide();
  reject();
}

void TSTLLibraryDialog::SetOpenFileChooser(OpenFileChooser chooser) { Chooser() = std::move(chooser); }

QString TSTLLibraryDialog::ChooseFile(const char* settingsKey) {
  const QString group = QStringLiteral("Implant");
  const QString key = QLatin1String(settingsKey);
  const QString start = ReadSettingString(group, key, QDir::homePath() + QStringLiteral("/Desktop"));
  const QString caption = Context("Open STL");
  const QString filter = Context("STL Files (*.stl)");
  const QString chosen =
      Chooser() ? Chooser()(this, caption, start, filter) : QFileDialog::getOpenFileName(this, caption, start, filter);
  WriteSettingString(group, key, chosen);
  return chosen;
}

void TSTLLibraryDialog::selectAbutmentFilename() { ChooseFile("OpenSTLLibraryPathAbutments"); }
void TSTLLibraryDialog::selectImplantFilename() { ChooseFile("OpenSTLLibraryPath"); }
void TSTLLibraryDialog::selectScanAbutmentFilename() { selectAbutmentFilename(); }

namespace {

// The library file name a stored file name stands for: a plain copy's trailing "dec" dropped,
// the folder dropped.
std::string LibraryFileName(QString stored) {
  if (stored.endsWith(QLatin1String("dec"))) stored.chop(3);
  return vl::stlwidget::Utf8(vl::stlwidget::FileNamePart(stored));
}

}  // namespace

void TSTLLibraryDialog::selectByFileNames(QString implant_file_name, QString abutment_file_name) {
  using vl::stlwidget::FromUtf8;
  Choice& c = *c_;
  // The cascade runs once per level; the preview follows at the end.
  previewSuspended_ = true;
  if (!implant_file_name.isEmpty()) {
    TSTLLibraryDatabase::ImplantFileRecord found;
    if (database_->FindImplantByFileName(LibraryFileName(implant_file_name), found) > 0) {
      SelectMatching(manufacturerTree_, FromUtf8(found.manufacturer), c.manufacturer, &TSTLLibraryDialog::manufacturerSelected);
      SelectMatching(modelTree_, FromUtf8(found.model), c.model, &TSTLLibraryDialog::modelSelected);
      SelectMatching(diameterTree_, FromUtf8(found.diameter), c.diameter, &TSTLLibraryDialog::diameterSelected);
      // The file names one entry: its length too, not the diameter's first one.
      SelectMatching(lengthTree_, FromUtf8(found.implant), c.implant, &TSTLLibraryDialog::lengthTreeSelected);
    }
  }
  if (!abutment_file_name.isEmpty()) {
    TSTLLibraryDatabase::AbutmentFileRecord found;
    if (database_->FindAbutmentByFileName(LibraryFileName(abutment_file_name), found) > 0) {
      SelectMatching(abutmentCompanyTree_, FromUtf8(found.company), c.abutmentCompany,
                     &TSTLLibraryDialog::abutmentCompanySelected);
      SelectMatching(abutmentTree_, FromUtf8(found.abutment), c.abutment, &TSTLLibraryDialog::abutmentSelected);
      SelectMatching(abutmentSizeTree_, FromUtf8(found.size), c.abutmentSize, &TSTLLibraryDialog::abutmentSizeSelected);
    }
  }
  previewSuspended_ = false;
  PreviewSelectedSTL();
}

TSTLLibraryMaintenance& TSTLLibraryDialog::Maintenance() {
  if (!maintenance_) maintenance_ = std::make_unique<TSTLLibraryMaintenance>(this, context_, &LibraryFolder);
  return *maintenance_;
}

QString TSTLLibraryDialog::copyFile(QString filename, QString actualPath) {
  return Maintenance().CopyFile(filename, actualPath);
}

QString TSTLLibraryDialog::copyFile(QString filename) { return copyFile(filename, QStringLiteral("implants")); }

void TSTLLibraryDialog::saveEncryptedFile(QString path, QString shortName) {
  TSTLLibraryMaintenance::SaveEncryptedFile(path, shortName);
}

void TSTLLibraryDialog::emptyDB() {
  database_->CreateEmpty();
  const QString library = LibraryFolder();
  for (const char* kind : {"implants", "abutments", "healingcaps", "scanabutments"})
    RemoveDirectoryTree(library + QLatin1Char('/') + QLatin1String(kind));
  clearTrees({manufacturerTree_, modelTree_, diameterTree_, abutmentTree_, abutmentCompanyTree_, abutmentSizeTree_,
              secondAbutmentTree_, analogueTree_, scanAbutmentTree_, secondScanAbutmentTree_});
}

void TSTLLibraryDialog::exportDBSlot() { Maintenance().Export(); }

void TSTLLibraryDialog::importDBSlot() {
  TSTLLibraryDatabase::Texts names;
  database_->GetManufacturers(names);
  // A second trigger of the menu action while this one asks its questions is ignored.
  const QSignalBlocker blocker(sender());
  QWidget* confirmParent = ImportConfirmParent();
  TShowProgressDlg* progress =
      Maintenance().StartImport(!names.empty(), confirmParent, confirmParent ? confirmParent->windowIcon() : windowIcon());
  if (!progress) return;
  connect(progress, &TShowProgressDlg::finishedImport, this, &TSTLLibraryDialog::finishedImportSlot);
  progress->startProcess();
}

void TSTLLibraryDialog::finishedImportSlot() {
  if (Maintenance().ImportRunning()) return;
  Maintenance().FinishImport();
  Choice& c = *c_;
  c.manufacturer.clear();
  c.model.clear();
  c.implant.clear();
  c.length.clear();
  c.abutment.clear();
  c.scanAbutmentKey.clear();
  ReloadLibrary();
  // The implant trees below the manufacturer named entries of the old library.
  FillTree(manufacturerTree_, {modelTree_, diameterTree_, lengthTree_});
}
