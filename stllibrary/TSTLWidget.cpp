// TSTLWidget: the planner's own construction, the opening for one implant, placement, closing and the folders.
#include "TSTLWidget.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ScaleToScreen.h"
#include "TImplantLibraryAccess.h"
#include "TSTLLibraryDialogChoice.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "Ui_prosthesisSelectDialog.h"
#include "Ui_stlWidgetAbutmentsForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void Log(const QString& text) {
  if (TSimpleLogger* log = GlobalLogger()) log->Log(text);
}

constexpr Qt::WindowFlags kPanelFlags = Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;

}  // namespace

TSTLWidget::TSTLWidget(QWidget* parent, int startFlags)
    : TSTLLibraryDialog(parent, "TSTLWidget", Rules::Planner), startFlags_(startFlags) {
  const QString root = LibraryRootFolder();
  Log((QDir(root).exists() ? QStringLiteral("LIBDIR exists at ") : QStringLiteral("LIBDIR does not exist at ")) +
      root);
  // Before the fill: the trees' items are editable only in edit mode.
  editMode_ = ReadSettingInt(QString(), QStringLiteral("STL_Library_Edit"), 0) == 1 && (startFlags_ & 0x42) == 2;

  Ui_stlWidgetAbutmentsForm& ab = *abutmentForm_;
  connect(ab.applyBtn, &QToolButton::clicked, this, &TSTLWidget::acceptClicked);
  connect(ab.searchAbutmentLineedit, &QLineEdit::textEdited, this, &TSTLWidget::searchAbutmentChanged);

  prosthesisDialog_ = new QDialog(this);
  prosthesisForm_ = std::make_unique<Ui_prosthesisSelectDialog>();
  prosthesisForm_->setupUi(prosthesisDialog_);
  connect(prosthesisForm_->pushButton, &QPushButton::clicked, this, &TSTLWidget::selectProsthesisFilename);

  if (startFlags_ & 2) {
    using Slot = void (TSTLLibraryDialog::*)(QTreeWidgetItem*, int);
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
  ab.previewPnl->layout()->addWidget(previewHolder_);

  WatchRecentTrees();
  FillAllTrees();
  decryptedFolder_ = DecryptedFolder();
}

TSTLWidget::~TSTLWidget() {
  // The base class deletes the trees after this part of the dialog is gone: their models must not
  // reach it any more.
  for (TTreeWidget* tree : RecentTrees()) tree->model()->disconnect(this);
}

void TSTLWidget::FinishFill(const QString& treeName) {
  for (const char* name : {"MANUFACTURER", "MODEL", "LENGTH", "ABUTMENT_COMPANY", "ABUTMENT", "ABUTMENT_SIZE"})
    if (treeName == QLatin1String(name)) ApplyRecentChoices();
}

QWidget* TSTLWidget::ImportConfirmParent() { return parentWidget() ? parentWidget()->window() : nullptr; }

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
