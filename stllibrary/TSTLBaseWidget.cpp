#include "TSTLBaseWidget.h"

#include "DataFolder.h"
#include "MessageBoxes.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryMaintenance.h"
#include "TSTLWidgetItemDelegate.h"
#include "TShowProgressDlg.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"
#include "zqpClient.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// The collection rows' order and merge: names equal up to case are one row.
struct Caseless {
  bool operator()(const QString& a, const QString& b) const { return a.toLower() < b.toLower(); }
};

constexpr int kKeyRole = Qt::UserRole + 1;

}  // namespace

TSTLBaseWidget::TSTLBaseWidget(zqp::Client* client, QWidget* parent)
    : QDialog(parent),
      client_(client),
      maintenance_(std::make_unique<TSTLLibraryMaintenance>(this, "TSTLBaseWidget", &TSTLBaseWidget::LibraryFolder)) {
  qRegisterMetaType<zqp::ClientAssetFileEvent>("zqp::ClientAssetFileEvent");
  qRegisterMetaType<zqp::ClientAssetListEvent>("zqp::ClientAssetListEvent");
  setObjectName(QStringLiteral("TSTLBaseWidget"));
  setWindowTitle(tr("Implant Library"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
  setFixedHeight(615);
  setMinimumWidth(500);
  setStyleSheet(QStringLiteral("QDialog { background-color: #232323; } QLabel { color: white; }"));
  auto* layout = new QVBoxLayout(this);
  manufacturerTree_ = new TTreeWidget(this);
  manufacturerTree_->SetName(QStringLiteral("MANUFACTURER"));
  manufacturerTree_->setHeaderLabels({QObject::tr("Manufacturer")});
  manufacturerTree_->setRootIsDecorated(false);
  manufacturerTree_->setSelectionMode(QAbstractItemView::SingleSelection);
  manufacturerTree_->SetColors(QStringLiteral("black"), QStringLiteral("black"));
  manufacturerTree_->header()->close();
  manufacturerTree_->setItemDelegate(new TSTLWidgetItemDelegate(manufacturerTree_));
  TTreeWidget::ApplyTreeWidgetStyle(manufacturerTree_, nullptr);
  layout->addWidget(manufacturerTree_, 1);
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("cancelBtn"));
  layout->addWidget(close_, 0, Qt::AlignRight);
  connect(close_, &QPushButton::clicked, this, &TSTLBaseWidget::rejectClicked);

  ReloadLibrary();
  GlobalLog((QDir(AppDataFolder()).exists() ? "LIBDIR exists at " : "LIBDIR does not exist at ") + AppDataFolder());
  FillManufacturers();

  if (LoggedIn()) {
    client_->addDelegate(&cloudDelegate_);
    registered_ = true;
    connect(&cloudDelegate_, &TSTLCloudDelegate::cloudGetAssetFileProgressEvent, this, &TSTLBaseWidget::OnProgress);
    connect(&cloudDelegate_, &TSTLCloudDelegate::cloudGetAssetListEvent, this, [this](const zqp::ClientAssetListEvent&) {
      ReloadLibrary();
      FillManufacturers();
    });
  }
}

TSTLBaseWidget::~TSTLBaseWidget() {
  // Waits for a running callback into the delegate, which goes with the dialog.
  if (registered_) client_->removeDelegate(&cloudDelegate_);
}

bool TSTLBaseWidget::LoggedIn() const { return client_ && client_->isSessionOpen(); }

QString TSTLBaseWidget::LibraryFolder() { return AppDataFolder() + QStringLiteral("stldb"); }

void TSTLBaseWidget::ReloadLibrary() {
  auto library = std::make_unique<TSTLLibraryDatabase>();
  library->Open(LibraryFolder());
  library_ = std::move(library);
}

void TSTLBaseWidget::FillManufacturers() {
  manufacturerTree_->clear();
  rows_.clear();
  std::map<QString, RemoteRowType, Caseless> rows;
  TSTLLibraryDatabase::Texts manufacturers;
  library_->GetManufacturers(manufacturers);
  for (const std::string& name : manufacturers) rows.emplace(QString::fromUtf8(name.c_str()), RemoteRowDelete);
  if (LoggedIn()) {
    QStringList local;
    library_->CollectionNames(local);
    for (const zqp::AssetFile& asset : client_->getLoadedAssetList(zqp::Client::POOL_STL)) {
      const QString name = QString::fromLatin1(asset.name.c_str());
      if (!local.contains(name)) rows.emplace(name, RemoteRowDownload);
    }
  }
  for (const auto& [name, type] : rows) AddRow(name, type);
}

void TSTLBaseWidget::AddRow(const QString& name, RemoteRowType type) {
  manufacturerTree_->setSortingEnabled(false);
  auto* item = new QTreeWidgetItem(manufacturerTree_);
  item->setText(0, FormatLibraryItemName(name));
  item->setData(0, kKeyRole, name);
  auto* row = new TSTLBaseWidgetRemoteRow(name, type);
  connect(row, &TSTLBaseWidgetRemoteRow::buttonPressed, this, [this](const QString& rowName, RemoteRowType rowType) {
    if (rowType == RemoteRowDownload) {
      downloadCollection(rowName);
    } else {
      deleteCollection(rowName);
    }
  });
  manufacturerTree_->setItemWidget(item, 0, row);
  rows_.push_back(row);
  if (type == RemoteRowDownload) item->setData(1, Qt::DecorationRole, QStringLiteral("MANUFACTURER"));
}

void TSTLBaseWidget::OnProgress(const zqp::ClientAssetFileEvent& event) {
  const QString name = QString::fromLatin1(event.name.c_str());
  const float fraction = event.bytesExpected > 0 ? float(event.bytesTransferred / event.bytesExpected) : 0.f;
  for (TSTLBaseWidgetRemoteRow* row : rows_) {
    if (row->Name() != name) continue;
    row->SetProgress(fraction);
    return;
  }
}

void TSTLBaseWidget::downloadCollection(QString name) {
  if (!LoggedIn()) return;
  client_->startAction(client_->getAssetFile(zqp::Client::POOL_STL, name.toLatin1().toStdString(), nullptr), {}, 0);
}

void TSTLBaseWidget::deleteCollection(QString name) {
  if (!library_->RemoveCollection(name)) {
    ShowErrorMessage("There was a problem with deleting the collection, please contact support.");
    return;
  }
  ReloadLibrary();
  FillManufacturers();
}

void TSTLBaseWidget::rejectClicked() { reject(); }

void TSTLBaseWidget::keyPressEvent(QKeyEvent*) {}

TSTLBaseWidget::Placement TSTLBaseWidget::PlacementFor(int screenWidth) {
  const int dialog = int(screenWidth / 3.0 - 30);
  const int panel = int(2 * screenWidth / 3.0 - 30);
  const int left = screenWidth / 2 - (panel + dialog + 20) / 2;
  return {left, left + std::max(dialog, 500) - 1, left + dialog + 10, left + dialog + 10 + panel - 1};
}

void TSTLBaseWidget::showEvent(QShowEvent*) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The screen's own x offset is not added: the primary screen starts at 0.
  const Placement place = PlacementFor(screen->geometry().width());
  setGeometry(QRect(QPoint(place.dialogLeft, geometry().top()), QPoint(place.dialogRight, geometry().bottom())));
}

QString TSTLBaseWidget::copyFile(QString filename, QString actualPath) {
  return maintenance_->CopyFile(filename, actualPath);
}

void TSTLBaseWidget::saveEncryptedFile(QString path, QString shortName) {
  TSTLLibraryMaintenance::SaveEncryptedFile(path, shortName);
}

void TSTLBaseWidget::exportDBSlot() { maintenance_->Export(); }

void TSTLBaseWidget::importDBSlot() {
  // The confirmation asks only when the library holds implant manufacturers.
  TSTLLibraryDatabase::Texts names;
  library_->GetManufacturers(names);
  const QSignalBlocker blocker(sender());
  TShowProgressDlg* progress = maintenance_->StartImport(!names.empty(), nullptr, windowIcon());
  if (!progress) return;
  connect(progress, &TShowProgressDlg::finishedImport, this, &TSTLBaseWidget::finishedImportSlot);
  progress->startProcess();
}

void TSTLBaseWidget::finishedImportSlot() {
  if (maintenance_->ImportRunning()) return;
  maintenance_->FinishImport();
  ReloadLibrary();
  FillManufacturers();
}
