/*
 * Fills the manufacturer tree with one row per library collection, local or offered by the cloud,
 * and carries out the rows' download and delete buttons. FillManufacturerRows merges both sources
 * by name and AddRow builds each row, keeping a pointer in rows_ through which OnProgress finds
 * the row to update. A deletion or an asset list event reloads the library first and then rebuilds
 * the rows, because the rows are read from the reloaded data. Showing the dialog places it and the
 * abutment panel side by side.
 */
#include "TSTLBaseWidget.h"

#include "DataFolder.h"
#include "MessageBoxes.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLWidgetItemDelegate.h"
#include "TSimpleLogger.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "Ui_stlWidgetAbutmentsForm.h"
#include "zqpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <map>

namespace {

// The collection rows' order and merge: names equal up to case are one row.
struct Caseless {
  // Both sides are lowered, so "ACME" and "Acme" are the same key in the map of rows.
  bool operator()(const QString& a, const QString& b) const { return a.toLower() < b.toLower(); }
};

constexpr Qt::WindowFlags kPanelFlags = Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;

}  // namespace

TSTLBaseWidget::TSTLBaseWidget(zqp::Client* client, QWidget* parent)
    : TSTLLibraryDialog(parent, "TSTLBaseWidget", Rules::Browser), client_(client) {
  qRegisterMetaType<zqp::ClientAssetFileEvent>("zqp::ClientAssetFileEvent");
  qRegisterMetaType<zqp::ClientAssetListEvent>("zqp::ClientAssetListEvent");
  setObjectName(QStringLiteral("TSTLBaseWidget"));

  // No preview and no Apply here: the panel's Cancel becomes Close.
  Ui_stlWidgetAbutmentsForm& ab = *abutmentForm_;
  ab.widget_5->hide();
  ab.applyBtn->hide();
  ab.cancelBtn->setText(QCoreApplication::translate("TSTLBaseWidget", "Close"));
  // The lists the library keeps in name order are sorted once, as they start.
  for (TTreeWidget* tree : {manufacturerTree_, modelTree_, abutmentTree_, abutmentCompanyTree_, scanAbutmentTree_})
    tree->sortItems(0, Qt::AscendingOrder);

  GlobalLog((QDir(AppDataFolder()).exists() ? "LIBDIR exists at " : "LIBDIR does not exist at ") + AppDataFolder());
  FillAllTrees();

  if (LoggedIn()) {
    client_->addDelegate(&cloudDelegate_);
    // Remembered because the session may have closed by the time of destruction, when LoggedIn()
    // would no longer tell whether the delegate was added.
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

QAbstractButton* TSTLBaseWidget::CloseButton() const { return abutmentForm_->cancelBtn; }

bool TSTLBaseWidget::LoggedIn() const { return client_ && client_->isSessionOpen(); }

void TSTLBaseWidget::FinishFill(const QString& treeName) {
  for (const char* name : {"MANUFACTURER", "MODEL", "LENGTH", "ABUTMENT_COMPANY", "ABUTMENT", "ABUTMENT_SIZE",
                           "SCAN_ABUTMENT", "SECOND_ABUTMENT", "SECOND_SCAN_ABUTMENT"})
    if (treeName == QLatin1String(name)) ReapplyCurrentItems();
}

void TSTLBaseWidget::FillManufacturers() { FillTree(manufacturerTree_, {modelTree_, diameterTree_, lengthTree_}); }

bool TSTLBaseWidget::FillManufacturerRows(const std::vector<std::string>& manufacturers) {
  rows_.clear();
  std::map<QString, RemoteRowType, Caseless> rows;
  // Local names go in first: emplace leaves an existing key alone, so a cloud collection of the
  // same name cannot turn a delete row into a download row.
  for (const std::string& name : manufacturers)
    rows.emplace(QString::fromUtf8(name.data(), int(name.size())), RemoteRowDelete);
  if (LoggedIn()) {
    QStringList local;
    // The database's own names are checked as well, so a collection it holds is not offered for
    // download even when `manufacturers` does not list it.
    database_->CollectionNames(local);
    for (const zqp::AssetFile& asset : client_->getLoadedAssetList(zqp::Client::POOL_STL)) {
      const QString name = QString::fromLatin1(asset.name.c_str());
      if (!local.contains(name, Qt::CaseInsensitive)) rows.emplace(name, RemoteRowDownload);
    }
  }
  for (const auto& [name, type] : rows) AddRow(name, type);
  return true;
}

void TSTLBaseWidget::AddRow(const QString& name, RemoteRowType type) {
  // The rows arrive in the map's caseless order, which the tree must not change while they are
  // added.
  KeepUnsorted(manufacturerTree_);
  auto* item = new QTreeWidgetItem(manufacturerTree_);
  const QString shown = FormatLibraryItemName(name);
  item->setText(0, shown);
  item->setData(0, Qt::ToolTipRole, shown);
  // The key the selection reads, as on every library item.
  item->setData(1, Qt::EditRole, name);
  auto* row = new TSTLBaseWidgetRemoteRow(name, type);
  connect(row, &TSTLBaseWidgetRemoteRow::buttonPressed, this, [this](const QString& rowName, RemoteRowType rowType) {
    if (rowType == RemoteRowDownload) {
      downloadCollection(rowName);
    } else {
      deleteCollection(rowName);
    }
  });
  // The tree takes ownership of the row widget. rows_ only borrows the pointer and has to be
  // emptied whenever the tree is cleared, or OnProgress would reach deleted rows.
  manufacturerTree_->setItemWidget(item, 0, row);
  rows_.push_back(row);
  if (type == RemoteRowDownload) item->setData(1, Qt::DecorationRole, QStringLiteral("MANUFACTURER"));
}

void TSTLBaseWidget::OnProgress(const zqp::ClientAssetFileEvent& event) {
  const QString name = QString::fromLatin1(event.name.c_str());
  // With no expected size the fraction is 0 instead of a division by zero.
  const float fraction = event.bytesExpected > 0 ? float(event.bytesTransferred / event.bytesExpected) : 0.f;
  for (TSTLBaseWidgetRemoteRow* row : rows_) {
    // This comparison is exact, unlike the merge of the rows, and the first match ends the search.
    if (row->Name() != name) continue;
    row->SetProgress(fraction);
    return;
  }
}

void TSTLBaseWidget::downloadCollection(QString name) {
  // The session may have closed since the row was built.
  if (!LoggedIn()) return;
  // Latin-1 matches how FillManufacturerRows decoded the asset names, so the client gets back the
  // name it listed.
  client_->startAction(client_->getAssetFile(zqp::Client::POOL_STL, name.toLatin1().toStdString(), nullptr), {}, 0);
}

void TSTLBaseWidget::deleteCollection(QString name) {
  // A failed removal leaves the library and the rows as they were. After a successful one, a
  // collection the cloud still offers comes back as a download row.
  if (!database_->RemoveCollection(name)) {
    ShowErrorMessage("There was a problem with deleting the collection, please contact support.");
    return;
  }
  ReloadLibrary();
  FillManufacturers();
}

// QDialog's own handler would close the dialog on Escape.
void TSTLBaseWidget::keyPressEvent(QKeyEvent*) {}

void TSTLBaseWidget::resizeEvent(QResizeEvent*) {}

// For 1920 pixels the dialog is 610 wide and the panel 1250, so left is 960 - 1880 / 2 = 20: the
// dialog spans 20 to 629 and the panel 640 to 1889. At 1200 the dialog's share is 370, but it is
// widened to 500 and spans 20 to 519, while the panel still starts at 400.
TSTLBaseWidget::Placement TSTLBaseWidget::PlacementFor(int screenWidth) {
  const int dialog = int(screenWidth / 3.0 - 30);
  const int panel = int(2 * screenWidth / 3.0 - 30);
  const int left = screenWidth / 2 - (panel + dialog + 20) / 2;
  return {left, left + std::max(dialog, 500) - 1, left + dialog + 10, left + dialog + 10 + panel - 1};
}

void TSTLBaseWidget::showEvent(QShowEvent*) {
  ReapplyCurrentItems();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The screen's own x offset is not added: the primary screen starts at 0.
  const Placement place = PlacementFor(screen->geometry().width());
  // Only the horizontal placement changes; the dialog's current top and bottom are kept and given
  // to the panel too.
  const int top = geometry().top(), bottom = geometry().bottom();
  setGeometry(QRect(QPoint(place.dialogLeft, top), QPoint(place.dialogRight, bottom)));
  // Changing window flags hides a widget, so show() has to come after this call.
  abutmentPanel_->setWindowFlags(kPanelFlags);
  abutmentPanel_->show();
  abutmentPanel_->raise();
  abutmentPanel_->setGeometry(QRect(QPoint(place.panelLeft, top), QPoint(place.panelRight, bottom)));
}
