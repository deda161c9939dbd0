// TImplantPreview: the size chooser over the sibling sizes of the previewed implant's line.
// Sizes are matched by what the one size-name reader makes of them, so "4.1x10mm" and
// "4.1 x 10 mm" are the same size.

#include "TImplantPreview.h"

#include "BusyCursor.h"
#include "MessageBoxes.h"
#include "TClickLabel.h"
#include "TImplant.h"
#include "TImplantInformation.h"
#include "TImplantLibraryAccess.h"
#include "TImplantSiblingListForm.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "TVLTreeWidgetItem.h"
#include "TfrmMainForm.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kImplantRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 3;

// One sibling entry taken apart. Diameter and length stay text and are compared as strings; they
// may be used only when valid is true.
struct Sibling {
  QString size;
  QString file;
  QString diameter;
  QString length;
  bool valid = false;
};

Sibling ReadSibling(const QString& entry) {
  Sibling s;
  // Only the first bar separates: "4.1x10|line/a.stl" gives size "4.1x10" and file "line/a.stl".
  // An entry without a bar is all size, with an empty file.
  const int bar = entry.indexOf('|');
  s.size = bar < 0 ? entry : entry.left(bar);
  s.file = bar < 0 ? QString() : entry.mid(bar + 1);
  s.valid = TImplantInformation::SplitSizeName(s.size, s.diameter, s.length);
  return s;
}

void AppendOnce(QStringList& list, const QString& value) {
  if (!list.contains(value)) list << value;
}

void FillTree(QTreeWidget* tree, const QStringList& values, const QString& current, const QString& label,
              const QString& unit, const char* kind, TImplant* implant) {
  // Clearing the tree and setting its current item would otherwise emit selection signals during
  // the rebuild.
  const QSignalBlocker block(tree);
  tree->clear();
  QTreeWidgetItem* chosen = nullptr;
  for (const QString& value : values) {
    auto* item = new TVLTreeWidgetItem(tree);
    item->setText(0, label + QStringLiteral(" ") + value + unit);
    item->setData(0, kImplantRole, QVariant::fromValue(static_cast<QObject*>(implant)));
    item->setData(0, kKindRole, QString::fromLatin1(kind));
    // The bare value, such as "4.1", is what the click slots read back, since the visible text
    // also carries the label and the unit.
    item->setData(0, TVLTreeWidgetItem::kSortRole, value);
    if (value == current) chosen = item;
  }
  // Sorting moves the rows without recreating them, so the chosen pointer stays valid. Scrolling
  // comes afterwards, when the row has its final place.
  tree->sortItems(0, Qt::AscendingOrder);
  if (chosen) {
    tree->setCurrentItem(chosen);
    tree->scrollToItem(chosen);
  }
}

}  // namespace

QTreeWidget* TImplantPreview::DiameterTree() const { return chooserForm ? chooserForm->diameterTree : nullptr; }

QTreeWidget* TImplantPreview::LengthTree() const { return chooserForm ? chooserForm->lengthTree : nullptr; }

QStringList TImplantPreview::SiblingDiameters() const {
  QStringList values;
  for (const QString& entry : siblings) {
    const Sibling s = ReadSibling(entry);
    if (s.valid) AppendOnce(values, s.diameter);
  }
  return values;
}

QStringList TImplantPreview::SiblingLengths(const QString& diameter) const {
  QStringList values;
  for (const QString& entry : siblings) {
    const Sibling s = ReadSibling(entry);
    if (s.valid && (diameter.isEmpty() || s.diameter == diameter)) AppendOnce(values, s.length);
  }
  return values;
}

void TImplantPreview::BuildChooser() {
  // The dialog is built and connected once, and later calls only find it there. If its parent
  // destroyed it, the QPointer is null and a new one is built.
  if (chooserDialog) return;
  chooserDialog = new QDialog(frmmainform ? static_cast<QWidget*>(frmmainform) : window());
  chooserForm = std::make_unique<TImplantSiblingListForm>();
  chooserForm->setupUi(chooserDialog);
  TImplantSiblingListForm& f = *chooserForm;
  connect(f.diameterTree, &QTreeWidget::itemClicked, this, &TImplantPreview::diameterTreeItemClicked);
  connect(f.lengthTree, &QTreeWidget::itemClicked, this, &TImplantPreview::lengthTreeItemClicked);
  for (QTreeWidget* tree : {static_cast<QTreeWidget*>(f.diameterTree), static_cast<QTreeWidget*>(f.lengthTree)})
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { applyClicked(true); });
  // The lambda matters: connected directly, the button's checked flag would arrive as closeDialog,
  // and a plain button's false would leave the dialog open.
  connect(f.applyBtn, &QAbstractButton::clicked, this, [this] { applyClicked(true); });
  connect(f.cancelBtn, &QAbstractButton::clicked, this, &TImplantPreview::cancelClicked);
  for (TClickLabel* arrow : {f.diameterUp, f.diameterDown, f.lenUp, f.lenDown})
    connect(arrow, &TClickLabel::clicked, this, &TImplantPreview::sortLenDiameter);
  // Escape goes back to the size the implant had, as Cancel does.
  connect(chooserDialog, &QDialog::rejected, this, [this] {
    // The lists are refilled before applying because applyClicked needs a current row in the
    // length list. It gets false since the dialog is already closing.
    diameterText = restoreDiameterText;
    lengthText = restoreLengthText;
    FillChooser();
    applyClicked(false);
  });
}

void TImplantPreview::FillChooser() {
  if (!chooserForm) return;
  TImplant* implant = CurrentImplant();
  // The length list depends on diameterText, so callers set both texts before filling.
  FillTree(chooserForm->diameterTree, SiblingDiameters(), diameterText, QObject::tr("Diameter: "),
           QStringLiteral("mm"), "diameter", implant);
  FillTree(chooserForm->lengthTree, SiblingLengths(diameterText), lengthText, QObject::tr("Length: "), QString(),
           "length", implant);
}

bool TImplantPreview::OffersSizeChooser() const {
  const TImplant* implant = CurrentImplant();
  if (!implant || implant->IsFixationPin() || InSleeveMode()) return false;
  // Siblings 4.1x8 and 4.1x10 share one diameter but have two lengths, so the chooser is offered;
  // with 4.1x10 alone it is not.
  return SiblingDiameters().size() > 1 || SiblingLengths(diameterText).size() > 1;
}

void TImplantPreview::OfferSizeChooserOnSizeLabel() {
  if (!sizeLabel_) return;
  const bool offered = OffersSizeChooser();
  sizeLabel_->setCursor(offered ? Qt::PointingHandCursor : Qt::ArrowCursor);
  sizeLabel_->setToolTip(offered ? tr("Click to choose another size of this implant") : QString());
}

bool TImplantPreview::eventFilter(QObject* watched, QEvent* event) {
  // The event type is tested before the cast to a mouse event. The offer is worked out again at
  // the click, because the stage may have changed since the cursor was set. An accepted click is
  // consumed.
  if (watched == sizeLabel_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OffersSizeChooser()) {
    ShowSizeChooser();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TImplantPreview::ShowSizeChooser() {
  if (!CurrentImplant()) return;
  BuildChooser();
  FillChooser();
  // open() returns at once, so the choice arrives through the slots connected in BuildChooser.
  chooserDialog->open();
}

void TImplantPreview::sortLenDiameter() {
  if (!chooserForm) return;
  // The arrow is known only through sender(), so this slot must be run by a signal. lenUp, for
  // example, sorts the lengths ascending. The order lasts until the next FillTree, which sorts
  // ascending again.
  const QObject* arrow = sender();
  TImplantSiblingListForm& f = *chooserForm;
  const bool diameter = arrow == f.diameterUp || arrow == f.diameterDown;
  const bool ascending = arrow == f.diameterUp || arrow == f.lenUp;
  (diameter ? f.diameterTree : f.lengthTree)->sortItems(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TImplantPreview::diameterTreeItemClicked(QTreeWidgetItem* item, int /*column*/) {
  if (!item) return;
  // Copied out first, because FillChooser clears the tree and deletes the clicked item.
  const QString value = item->data(0, TVLTreeWidgetItem::kSortRole).toString();
  if (value == diameterText) return;
  diameterText = value;
  // The length stays when the new diameter offers it, else the first one offered is taken.
  const QStringList lengths = SiblingLengths(diameterText);
  // Going from 4.1x10 to a diameter listed with 12 and then 8 picks 12, the first in entry order.
  // An empty list yields an empty text instead of failing.
  if (!lengths.contains(lengthText)) lengthText = lengths.value(0);
  // Must precede applyClicked, which does nothing to the implant without a current length row.
  FillChooser();
  applyClicked(false);
}

void TImplantPreview::lengthTreeItemClicked(QTreeWidgetItem* item, int /*column*/) {
  if (!item) return;
  const QString value = item->data(0, TVLTreeWidgetItem::kSortRole).toString();
  if (value.isEmpty()) {
    ShowInformationMessage(tr("not valid!"), chooserDialog);
    return;
  }
  if (value == lengthText) return;
  lengthText = value;
  FillChooser();
  applyClicked(false);
}

void TImplantPreview::applyClicked(bool closeDialog) {
  TImplant* implant = CurrentImplant();
  // The row only tells that a length is selected; the size itself comes from diameterText and
  // lengthText.
  QTreeWidgetItem* row = chooserForm ? chooserForm->lengthTree->currentItem() : nullptr;
  if (implant && row) {
    BusyCursor busy;
    for (const QString& entry : siblings) {
      const Sibling s = ReadSibling(entry);
      // The first entry matching both texts is used and the loop then ends, so later duplicates
      // have no effect.
      if (!s.valid || s.diameter != diameterText || s.length != lengthText) continue;
      // The size's catalogue file is looked for where the library keeps the line (as the
      // navigation's size step does); one that is not there, or whose name leaves the library,
      // changes nothing: the name would tell another size than the mesh.
      QString path;
      if (!s.file.isEmpty() && !TImplantLibraryAccess::ResolveSiblingFile(s.file, path, implant->GetSTLFileName())) {
        ShowErrorMessage(tr("The file \"%1\" of the size %2 is not in the implant library; the implant keeps its "
                            "size.")
                             .arg(s.file, s.size));
        break;
      }
      // Kept because the new name is set before the mesh is loaded; a failed load puts the old
      // name back.
      const QString previousName = implant->GetOriginalName();
      implant->SetImplantOriginalName(s.size);
      double diameterMm = 0, lengthMm = 0;
      // A path is set only when the entry names a file that was found. "4.1x10" without a file, on
      // an implant with no mesh file, goes to the generic mesh with 4.1 and 10 instead.
      if (!path.isEmpty()) {
        if (implant->SetSTLFileName(path)) {
          UpdateMeasurement(implant, s.size, true);
        } else {
          implant->SetImplantOriginalName(previousName);
        }
      } else if (s.file.isEmpty() && implant->GetSTLFileName().isEmpty() &&
                 TImplant::ParseSizeName(s.size, diameterMm, lengthMm) && diameterMm > 0 && lengthMm > 0) {
        // The parametric catalogue's sizes have no files: the parametric implant takes the size
        // itself, or its name would tell another size than its mesh.
        implant->SetGenericMesh(diameterMm, lengthMm);
        UpdateMeasurement(implant, s.size, true);
      } else if (s.file.isEmpty()) {
        SetPreviewImage(QImage());
      }
      break;
    }
  }
  // accept() does not emit rejected, so the Escape handler stays out of it. The dialog closes even
  // when no size was applied.
  if (closeDialog && chooserDialog) chooserDialog->accept();
}

void TImplantPreview::cancelClicked() {
  // Each click in the lists has already changed the implant, so cancelling has to apply the
  // remembered size again and not merely close the dialog.
  diameterText = restoreDiameterText;
  lengthText = restoreLengthText;
  applyClicked(true);
}
