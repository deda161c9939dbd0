// The library dialogs: the prosthetic components: abutment company, type and size, scan abutment,
// secondary abutment, secondary scan abutment (healing cap), implant analogue company and
// analogue; their keys and the reset slots.
#include "TSTLLibraryDialog.h"

#include "MessageSink.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLLibraryDialogChoice.h"
#include "TTreeWidget.h"

#include <QCoreApplication>

using namespace vl::stlwidget;

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

QString Column1Key(const QTreeWidgetItem* item) { return item->data(1, Qt::EditRole).toString(); }

void InvalidRecord(const char* context) {
  vl::ShowOkMessage(vl::MessageKind::Critical, QCoreApplication::translate(context, "Warning"),
                    QCoreApplication::translate(context, "Invalid record, plase contact technical support"));
}

// One attribute lookup: the first answer, or nothing.  A failed lookup forgets the old value, so
// a part never carries the attributes of the part chosen before it.
template <typename Query>
bool Look(Query query, TSTLLibraryDatabase::Texts& out) {
  out.clear();
  query(out);
  return !out.empty();
}

}  // namespace

void TSTLLibraryDialog::abutmentCompanySelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  Choice& c = *c_;
  const bool planner = rules_ == Rules::Planner;
  c.abutment.clear();
  c.ForgetAbutmentSize();
  // The browser keeps the scan abutment, chosen by nobody there, until a new company comes.
  if (planner) c.ForgetScanAbutment();
  const QString key = Column1Key(item);
  if (key == c.abutmentCompany) {
    c.abutmentCompany.clear();
    ResetTreeChoices({abutmentCompanyTree_, abutmentTree_, abutmentSizeTree_, scanAbutmentTree_, secondAbutmentTree_,
                      secondScanAbutmentTree_});
    return;
  }
  c.abutmentCompany = key;
  FillTree(abutmentTree_, {abutmentSizeTree_});
  FillTree(scanAbutmentTree_, {});
  if (!planner) c.scanAbutmentKey.clear();
  if (QTreeWidgetItem* first = abutmentTree_->topLevelItem(0)) {
    abutmentCompanyTree_->setCurrentItem(item);
    abutmentTree_->setCurrentItem(first);
    abutmentSelected(first, 0);
  }
  if (!planner) return;
  if (QTreeWidgetItem* first = scanAbutmentTree_->topLevelItem(0)) {
    scanAbutmentTree_->setCurrentItem(first);
    c.scanAbutmentKey.clear();
    scanAbutmentSelected(first, 0);
  }
}

void TSTLLibraryDialog::abutmentSelected(QTreeWidgetItem* item, int index) {
  if (!item) return;
  Choice& c = *c_;
  c.ForgetAbutmentSize();
  const QString key = item->data(index, kKeyRole).toString();
  if (key == c.abutment) {
    c.abutment.clear();
    ResetTreeChoices({abutmentTree_, abutmentSizeTree_, secondAbutmentTree_, secondScanAbutmentTree_});
    return;
  }
  c.abutment = key;
  FillTree(abutmentSizeTree_, {secondAbutmentTree_, secondScanAbutmentTree_});
  if (QTreeWidgetItem* first = abutmentSizeTree_->topLevelItem(0)) {
    abutmentTree_->setCurrentItem(item);
    abutmentSizeTree_->setCurrentItem(first);
    abutmentSizeSelected(first, 0);
  }
}

void TSTLLibraryDialog::abutmentSizeSelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  Choice& c = *c_;
  c.ForgetSecondParts();
  const QString key = Column1Key(item);
  if (key == c.abutmentSize) {
    c.abutmentSize.clear();
    ResetTreeChoices({abutmentSizeTree_, secondScanAbutmentTree_, secondAbutmentTree_});
    return;
  }
  c.abutmentSize = key;
  const std::string m = Utf8(c.manufacturer), mo = Utf8(c.model), im = Utf8(c.implant),
                    co = Utf8(c.abutmentCompany), ty = Utf8(c.abutment), si = Utf8(c.abutmentSize);
  using SizeQuery = int (TSTLLibraryDatabase::*)(const std::string&, const std::string&, const std::string&,
                                                 const std::string&, const std::string&, const std::string&,
                                                 TSTLLibraryDatabase::Texts&) const;
  // One lookup of the size: its first answer, or a forgotten value and the warning.
  const auto look = [&](SizeQuery query, const auto& store) {
    TSTLLibraryDatabase::Texts t;
    ((*database_).*query)(m, mo, im, co, ty, si, t);
    if (t.empty()) InvalidRecord(context_);
    store(t);
  };
  look(&TSTLLibraryDatabase::GetAbutmentFile, [&](const auto& t) { c.abutmentFile = First(t); });
  look(&TSTLLibraryDatabase::GetAbutmentAngle, [&](const auto& t) { c.abutmentAngle = FirstDouble(t); });
  look(&TSTLLibraryDatabase::GetAbutmentConnectorHeight, [&](const auto& t) { c.abutmentHeight = FirstDouble(t); });
  look(&TSTLLibraryDatabase::GetAbutmentRotationZ, [&](const auto& t) { c.abutmentRotation = FirstDouble(t); });
  look(&TSTLLibraryDatabase::GetAbutmentColor, [&](const auto& t) { c.abutmentColor = FirstInt(t); });
  c.ForgetScanAbutment();
  FillTree(scanAbutmentTree_, {});
  FillTree(secondAbutmentTree_, {});
  FillTree(secondScanAbutmentTree_, {});
  RefreshPreview();
}

// The three simple parts share one way: toggle, then connection height, file and colour looked
// up by company and name; a failed lookup forgets the old value and says so.
namespace {

struct PartValues {
  QString* name;
  QString* file;
  double* height;
  int* color;
};

using PartQuery = int (TSTLLibraryDatabase::*)(const std::string&, const std::string&,
                                               TSTLLibraryDatabase::Texts&) const;

void LookUpPart(const TSTLLibraryDatabase& db, const char* context, const QString& company, const PartValues& v, PartQuery heightQ,
                PartQuery fileQ, PartQuery colorQ) {
  const std::string co = Utf8(company), na = Utf8(*v.name);
  // Each answer's first text, or a forgotten value and the warning.
  const auto look = [&](PartQuery query, const auto& store) {
    TSTLLibraryDatabase::Texts t;
    (db.*query)(co, na, t);
    if (t.empty()) InvalidRecord(context);
    store(t);
  };
  look(heightQ, [&](const auto& t) { *v.height = FirstDouble(t); });
  look(fileQ, [&](const auto& t) { *v.file = First(t); });
  look(colorQ, [&](const auto& t) { *v.color = FirstInt(t); });
}

}  // namespace

void TSTLLibraryDialog::SelectPart(QTreeWidgetItem* item, TTreeWidget* tree, QString& key, QString* name, QString& file,
                            const std::function<void()>& lookUp) {
  if (!item) return;
  const QString clicked = Column1Key(item);
  if (clicked == key) {
    key.clear();
    file.clear();
    ResetTreeChoices({tree});
    return;
  }
  key = clicked;
  if (name) *name = clicked;
  file.clear();
  lookUp();
  RefreshPreview();
}

void TSTLLibraryDialog::scanAbutmentSelected(QTreeWidgetItem* item, int) {
  Choice& c = *c_;
  // The name stays when the key is toggled off.
  SelectPart(item, scanAbutmentTree_, c.scanAbutmentKey, &c.scanAbutmentName, c.scanAbutmentFile, [&] {
    LookUpPart(*database_, context_, c.abutmentCompany,
               {&c.scanAbutmentName, &c.scanAbutmentFile, &c.scanAbutmentHeight, &c.scanAbutmentColor},
               &TSTLLibraryDatabase::GetScanAbutmentConnectorHeight, &TSTLLibraryDatabase::GetScanAbutmentFile,
               &TSTLLibraryDatabase::GetScanAbutmentColor);
  });
}

void TSTLLibraryDialog::secondAbutmentSelected(QTreeWidgetItem* item, int) {
  Choice& c = *c_;
  SelectPart(item, secondAbutmentTree_, c.secondAbutment, nullptr, c.secondAbutmentFile, [&] {
    LookUpPart(*database_, context_, c.abutmentCompany,
               {&c.secondAbutment, &c.secondAbutmentFile, &c.secondAbutmentHeight, &c.secondAbutmentColor},
               &TSTLLibraryDatabase::GetSecondaryAbutmentConnectorHeight,
               &TSTLLibraryDatabase::GetSecondaryAbutmentFile, &TSTLLibraryDatabase::GetSecondaryAbutmentColor);
  });
}

void TSTLLibraryDialog::secondScanAbutmentSelected(QTreeWidgetItem* item, int) {
  Choice& c = *c_;
  SelectPart(item, secondScanAbutmentTree_, c.secondScanAbutment, nullptr, c.secondScanAbutmentFile, [&] {
    LookUpPart(*database_, context_, c.abutmentCompany,
               {&c.secondScanAbutment, &c.secondScanAbutmentFile, &c.secondScanAbutmentHeight,
                &c.secondScanAbutmentColor},
               &TSTLLibraryDatabase::GetSecondaryScanAbutmentConnectorHeight,
               &TSTLLibraryDatabase::GetSecondaryScanAbutmentFile,
               &TSTLLibraryDatabase::GetSecondaryScanAbutmentColor);
  });
}

void TSTLLibraryDialog::implantAnalogueCompanySelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  Choice& c = *c_;
  // The browser forgets the analogue only when the company is deselected.
  if (rules_ == Rules::Planner) {
    c.analogue.clear();
    c.analogueFile.clear();
  }
  const QString key = Column1Key(item);
  if (key == c.analogueCompany) {
    c.analogue.clear();
    c.analogueFile.clear();
    c.analogueCompany.clear();
    ResetTreeChoices({analogueCompanyTree_, analogueTree_});
    return;
  }
  c.analogueCompany = key;
  FillTree(analogueTree_, {});
}

void TSTLLibraryDialog::implantAnalogueSelected(QTreeWidgetItem* item, int) {
  if (!item) return;
  Choice& c = *c_;
  c.analogueFile.clear();
  // The planner needs a company; the browser looks the analogue up with an empty one as well.
  if (c.analogueCompany.isEmpty() && rules_ == Rules::Planner) return;
  const QString key = Column1Key(item);
  if (key == c.analogue) {
    c.analogue.clear();
    ResetTreeChoices({analogueTree_});
    return;
  }
  c.analogue = key;
  c.analogueHeight = 0.0;
  c.analogueColor = 0;
  const std::string co = Utf8(c.analogueCompany), na = Utf8(c.analogue);
  TSTLLibraryDatabase::Texts t;
  if (Look([&](auto& o) { database_->GetImplantAnalogueFile(co, na, o); }, t)) c.analogueFile = First(t);
  if (Look([&](auto& o) { database_->GetImplantAnalogueConnectorHeight(co, na, o); }, t))
    c.analogueHeight = FirstDouble(t);
  if (Look([&](auto& o) { database_->GetImplantAnalogueColor(co, na, o); }, t)) c.analogueColor = FirstInt(t);
  RefreshPreview();
}

void TSTLLibraryDialog::dlgAbutSelectSelected(QTreeWidgetItem* item, int index) {
  // Only looks the abutment's sizes up; the choice stays as it is.
  if (!item) return;
  std::vector<TSTLLibraryDatabase::AbutmentRecord> records;
  database_->FindAbutmentRecords(Utf8(item->text(index)), records);
}

void TSTLLibraryDialog::abutmentSelectionChanged(int key) {
  if (key == Qt::Key_Right) {
    abutmentSizeTree_->setFocus(Qt::OtherFocusReason);
  } else if (key == Qt::Key_Left) {
    diameterTree_->setFocus(Qt::OtherFocusReason);
  } else if (QTreeWidgetItem* current = abutmentTree_->currentItem()) {
    abutmentSelected(current, 0);
  }
}

void TSTLLibraryDialog::abutmentSizeSelectionChanged(int key) {
  if (key == Qt::Key_Left) {
    abutmentTree_->setFocus(Qt::OtherFocusReason);
  } else if (QTreeWidgetItem* current = abutmentSizeTree_->currentItem()) {
    abutmentSizeSelected(current, 0);
  }
}

void TSTLLibraryDialog::resetSelectionSlot() {
  Choice& c = *c_;
  c.abutment.clear();
  c.abutmentSize.clear();
  c.abutmentFile.clear();
  c.abutmentAngle = c.abutmentHeight = c.abutmentRotation = 0.0;
  abutmentTree_->clearSelection();
  clearTrees({abutmentSizeTree_});
  RefreshPreview();
}

void TSTLLibraryDialog::removeScanAbutmentButtonSlot() {
  Choice& c = *c_;
  c.ForgetScanAbutment();
  c.scanAbutmentHeight = 0.0;
  scanAbutmentTree_->clearSelection();
  RefreshPreview();
}

void TSTLLibraryDialog::removeImplantAnalogueBtnSlot() {
  Choice& c = *c_;
  c.analogueCompany.clear();
  c.analogue.clear();
  c.analogueFile.clear();
  c.analogueHeight = 0.0;
  c.analogueColor = 0;
  analogueTree_->clearSelection();
  analogueCompanyTree_->clearSelection();
  RefreshPreview();
}
