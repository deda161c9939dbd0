// TSTLWidget: construction, the opening for one implant, placement, closing and the folders.
#include "TSTLWidget.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ScaleToScreen.h"
#include "TImplantLibraryAccess.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidgetChoice.h"
#include "TSTLWidgetItemDelegate.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "Ui_STLLibraryDialog.h"
#include "Ui_prosthesisSelectDialog.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void Log(const QString& text) {
  if (TSimpleLogger* log = GlobalLogger()) log->Log(text);
}

QString Tr(const char* text) { return QCoreApplication::translate("QObject", text); }

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;
constexpr Qt::WindowFlags kPanelFlags = Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;

QString ResourcePath(const char* name) { return QCoreApplication::applicationDirPath() + QLatin1String(name); }

}  // namespace

TSTLWidget::TSTLWidget(QWidget* parent, int startFlags)
    : QDialog(parent), libraryForm_(std::make_unique<Ui_STLLibraryDialog>()), c_(std::make_unique<Choice>()) {
  startFlags_ = startFlags;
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
  connect(ab.upperCloseBtn, &QToolButton::clicked, this, &TSTLWidget::rejectClicked);
  connect(ab.cancelBtn, &QToolButton::clicked, this, &TSTLWidget::rejectClicked);
  connect(ab.applyBtn, &QToolButton::clicked, this, &TSTLWidget::acceptClicked);

  prosthesisDialog_ = new QDialog(this);
  prosthesisForm_ = std::make_unique<Ui_prosthesisSelectDialog>();
  prosthesisForm_->setupUi(prosthesisDialog_);
  connect(prosthesisForm_->pushButton, &QPushButton::clicked, this, &TSTLWidget::selectProsthesisFilename);

  // The library first: the trees' items are editable only in edit mode.
  database_ = std::make_unique<TSTLLibraryDatabase>();
  const QString root = LibraryRootFolder();
  database_->Open(root + QStringLiteral("/stldb"));
  Log((QDir(root).exists() ? QStringLiteral("LIBDIR exists at ") : QStringLiteral("LIBDIR does not exist at ")) +
      root);
  editMode_ = ReadSettingInt(QString(), QStringLiteral("STL_Library_Edit"), 0) == 1 && (startFlags_ & 0x42) == 2;

  BuildTrees();

  Ui_STLLibraryDialog& lib = *libraryForm_;
  lib.clearBtn->setText(QCoreApplication::translate("TSTLWidget", "Clear DB"));
  connect(lib.clearBtn, &QToolButton::clicked, this, &TSTLWidget::emptyDB);
  connect(lib.searchLineedit, &QLineEdit::textEdited, this, &TSTLWidget::searchChanged);
  connect(ab.searchAbutmentLineedit, &QLineEdit::textEdited, this, &TSTLWidget::searchAbutmentChanged);
  connect(ab.allAbutmentsCheckBox, &QCheckBox::stateChanged, this, &TSTLWidget::showAllAbutmentsStateChanged);

  FillTree(manufacturerTree_, {modelTree_, diameterTree_, lengthTree_});
  FillTree(abutmentCompanyTree_, {abutmentTree_, abutmentSizeTree_});
  FillTree(scanAbutmentTree_, {});
  FillTree(secondAbutmentTree_, {});
  FillTree(secondScanAbutmentTree_, {});
  FillTree(analogueCompanyTree_, {analogueTree_});

  setTabOrder(manufacturerTree_, modelTree_);
  setTabOrder(modelTree_, diameterTree_);
  setTabOrder(diameterTree_, lengthTree_);
  setTabOrder(lengthTree_, abutmentTree_);
  setTabOrder(abutmentTree_, abutmentSizeTree_);
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_,
                            secondScanAbutmentTree_, analogueTree_, analogueCompanyTree_})
    TTreeWidget::ApplyTreeWidgetStyle(tree, tree);

  decryptedFolder_ = DecryptedFolder();
  FinishForms();
}

TSTLWidget::~TSTLWidget() {
  // The trees first: their signals must not reach a half-destroyed dialog.
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_, secondScanAbutmentTree_,
                            abutmentCompanyTree_, analogueTree_, analogueCompanyTree_})
    delete tree;
}

void TSTLWidget::BuildTrees() {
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
  using Key = void (TSTLWidget::*)(int);
  const std::pair<TTreeWidget*, Key> keys[] = {
      {manufacturerTree_, &TSTLWidget::manufacturerSelectionChanged},
      {modelTree_, &TSTLWidget::modelSelectionChanged},
      {diameterTree_, &TSTLWidget::diameterSelectionChanged},
      {lengthTree_, &TSTLWidget::lengthSelectionChanged},
      {abutmentTree_, &TSTLWidget::abutmentSelectionChanged},
      {abutmentSizeTree_, &TSTLWidget::abutmentSizeSelectionChanged},
  };
  for (const auto& k : keys) connect(k.first, &TTreeWidget::keyPressed, this, k.second);
  using Slot = void (TSTLWidget::*)(QTreeWidgetItem*, int);
  const std::pair<TTreeWidget*, Slot> clicks[] = {
      {manufacturerTree_, &TSTLWidget::manufacturerSelected},
      {modelTree_, &TSTLWidget::modelSelected},
      {diameterTree_, &TSTLWidget::diameterSelected},
      {lengthTree_, &TSTLWidget::lengthTreeSelected},
      {abutmentTree_, &TSTLWidget::abutmentSelected},
      {abutmentCompanyTree_, &TSTLWidget::abutmentCompanySelected},
      {abutmentSizeTree_, &TSTLWidget::abutmentSizeSelected},
      {scanAbutmentTree_, &TSTLWidget::scanAbutmentSelected},
      {secondAbutmentTree_, &TSTLWidget::secondAbutmentSelected},
      {secondScanAbutmentTree_, &TSTLWidget::secondScanAbutmentSelected},
      {analogueTree_, &TSTLWidget::implantAnalogueSelected},
      {analogueCompanyTree_, &TSTLWidget::implantAnalogueCompanySelected},
  };
  for (const auto& k : clicks) connect(k.first, &QTreeWidget::itemClicked, this, k.second);
  if (startFlags_ & 2) {
    const std::pair<TTreeWidget*, Slot> renames[] = {
        {manufacturerTree_, &TSTLWidget::manufacturerChanged}, {modelTree_, &TSTLWidget::modelChanged},
        {diameterTree_, &TSTLWidget::diameterChanged},         {lengthTree_, &TSTLWidget::lengthTreeChanged},
        {abutmentTree_, &TSTLWidget::abutmentChanged},         {abutmentSizeTree_, &TSTLWidget::abutmentSizeChanged},
    };
    for (const auto& k : renames) connect(k.first, &QTreeWidget::itemChanged, this, k.second);
  }
  // A double click on an implant tree applies the choice, as Apply does.
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_})
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { acceptClicked(); });

  previewHolder_ = new QWidget(this);
  previewHolder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  previewHolder_->setStyleSheet(QStringLiteral("QWidget { border: none; background: black; }"));
  auto* previewLayout = new QVBoxLayout(previewHolder_);
  previewLayout->setContentsMargins(1, 1, 1, 1);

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

void TSTLWidget::FinishForms() {
  Ui_STLLibraryDialog& lib = *libraryForm_;
  Ui_stlWidgetAbutmentsForm& ab = *abutmentForm_;
  for (QWidget* w : {static_cast<QWidget*>(lib.resetButton), static_cast<QWidget*>(lib.resetHealCapButton),
                     static_cast<QWidget*>(lib.removeScanAbutmentButton), static_cast<QWidget*>(lib.importButton),
                     static_cast<QWidget*>(lib.exportButton), static_cast<QWidget*>(lib.button_edit_db),
                     static_cast<QWidget*>(lib.clearBtn), static_cast<QWidget*>(ab.prosthesisEditBtn),
                     static_cast<QWidget*>(ab.removeHealingCapBtn), static_cast<QWidget*>(ab.removeImplantAnalogueBtn)})
    w->hide();

  auto* menu = new QMenu(lib.settingsImpantBtn);
  menu->addAction(QCoreApplication::translate("TSTLWidget", "Import Library"), this, &TSTLWidget::importDBSlot);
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
  ab.previewPnl->layout()->addWidget(previewHolder_);
  ab.analogueCompanyPanel->layout()->addWidget(analogueCompanyTree_);
  ab.analoguePnl->layout()->addWidget(analogueTree_);
}

TTreeWidget* TSTLWidget::Tree(const QString& treeName) const {
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, diameterTree_, lengthTree_, abutmentTree_,
                            abutmentCompanyTree_, abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_,
                            secondScanAbutmentTree_, analogueTree_, analogueCompanyTree_})
    if (tree->GetName() == treeName) return tree;
  return nullptr;
}

bool TSTLWidget::ShowForImplant(TImplantParameters& parameters) {
  parameters.stlOrientation = 0;
  if (firstShow_) {
    lastImplantFile_ = parameters.implantFile;
    lastAbutmentFile_ = parameters.abutmentFile;
  }
  if (!parameters.implantModel.isEmpty() && !parameters.implantManufacturer.isEmpty() &&
      !parameters.implantName.isEmpty()) {
    selectByModelManufacturer(parameters);
  } else if (firstShow_ || lastImplantFile_ != parameters.implantFile || lastAbutmentFile_ != parameters.abutmentFile) {
    selectByFileNames(parameters.implantFile, parameters.abutmentFile);
  }
  firstShow_ = false;

  PlaceDialog();
  setWindowModality(Qt::ApplicationModal);
  accepted_ = false;
  show();
  raise();
  if (!previewWindow_) CreatePreviewWindow();
  PreviewSelectedSTL();
  exec();
  DropPreview();

  if (!accepted_) {
    parameters.implantName.clear();
    parameters.implantFile.clear();
    parameters.implantModel.clear();
    return false;
  }
  WriteBack(parameters);
  return true;
}

void TSTLWidget::PlaceDialog() {
  const QWidget* planner = parentWidget() ? parentWidget()->window() : nullptr;
  const int plannerHeight = planner ? planner->height() : PrimaryScreenSize().height();
  const int middle = vl::kit::RoundHalfAway(plannerHeight / 2.0);
  setGeometry(ScaleToScreen(10, QStringLiteral("W")), middle - ScaleToScreen(285, QStringLiteral("H")),
              ScaleToScreen(575, QStringLiteral("W")), ScaleToScreen(615, QStringLiteral("H")));
}

void TSTLWidget::PlaceAbutmentPanel() {
  abutmentPanel_->setWindowFlags(kPanelFlags);
  abutmentPanel_->show();
  abutmentPanel_->raise();
  const QRect dialog = geometry();
  abutmentPanel_->setGeometry(ScaleToScreen(595, QStringLiteral("W")), dialog.top(),
                              ScaleToScreen(1315, QStringLiteral("W")), dialog.height());
}

void TSTLWidget::showEvent(QShowEvent*) {
  ResetPreviewCamera();
  RestoreRecentChoices();
  PlaceAbutmentPanel();
}

void TSTLWidget::hideEvent(QHideEvent* event) { event->accept(); }

void TSTLWidget::resizeEvent(QResizeEvent* event) { QDialog::resizeEvent(event); }

void TSTLWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) rejectClicked();
}

void TSTLWidget::closeEvent(QCloseEvent* event) {
  // A close from the window system is a Cancel: the panel goes with the dialog, and no error box.
  abutmentPanel_->hide();
  event->accept();
  reject();
}

void TSTLWidget::rejectClicked() {
  abutmentPanel_->hide();
  reject();
}

void TSTLWidget::surgeryBtnSlot() {}
void TSTLWidget::cadCamBtnSlot() {}


QString TSTLWidget::LibraryRootFolder() {
  QString folder = AppDataFolder();
  while (folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString TSTLWidget::DecryptedFolder() { return TImplantLibraryAccess::RestoredCopyFolder(); }

bool TSTLWidget::IsUsableFolderName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains('/') &&
         !name.contains('\\') && !name.contains(QChar(0));
}
