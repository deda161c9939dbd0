#pragma once
// TImplantPreview: the preview strip of the implant layouts, inside the main window's
// implantPreviewPnl.  It shows the selected implant's picture (opaque black made transparent, so
// the implant stands on the panel's own background) with its name written over the top, writes
// the three information lines (company, implant, size) into the main window's labels and keeps
// copies of them, which the layout manager puts back after every arrangement.
//
// It also keeps the size data of the implant's product line: the sibling sizes ("size|file"
// entries) the library offers, the implant's size name ("4x10" when it has none) and the
// diameter and length read out of it by the one size-name reader the whole program shares
// (TImplant::ParseSizeName), so the information panel and this strip never disagree.  Clicking
// the picture or the name runs showChangeMeasurementDialog() while the layout offers it.
//
// The size chooser (two lists of the line's diameters and lengths) is rebuilt by every
// SetSizeData; ShowSizeChooser opens it, and so does a click on the size line's label while the
// line offers another size of the implant (not for pins, nor in the sleeve stage).
//
// GUI thread only.
//
// @sa TImplantInformation, TLayoutManager::UpdateImplantPanel

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TClickLabel;
class TImplant;
class TImplantSiblingListForm;

class TImplantPreview : public QWidget {
  Q_OBJECT
 public:
  TImplantPreview(QWidget* parent, int flag);
  ~TImplantPreview() override;

  // ---- what the layout manager and the main window read ----
  QString CompanyText() const { return companyText; }
  QString ImplantText() const { return implantText; }
  QString SizeText() const { return sizeText; }
  // Whether an implant is previewed (or was shown and is still alive).
  bool HasImplant() const { return Implant() != nullptr; }
  // The labels the information lines go into (any may be null).
  void SetTextLabels(QLabel* company, QLabel* implant, QLabel* size);
  // The implant selected in the main window: its picture, its lines and its sizes, as the
  // implant's own preview would show them.  Null forgets it and leaves the panel.
  void ShowImplant(TImplant* implant);
  // The implant shown: the previewed one, else the one whose size data the panel holds; null
  // when none is alive.
  TImplant* Implant() const;
  TImplant* PreviewedImplant() const;
  void SetPreviewedImplant(TImplant* implant);
  // The implant whose size data the panel holds (it stays after the selection is cleared).
  TImplant* CurrentImplant() const;
  // The three lines of an implant: the manufacturer, the model and the size (the catalogue size
  // text, else diameter x length in millimetres from the mesh).
  static QStringList DescriptionOf(TImplant& implant);
  // The lines as the preview composes them: with a manufacturer the three lines above, without
  // one "<d>x<l>" with two decimals and one line end; empty for anything but an implant.
  static QString InformationTextOf(TImplant& implant);

  // ---- the strip's operations ----
  // The selected implant's picture, its information lines ("\n"-separated) and its name.
  void ShowPreview(const QImage& picture, const QString& text, const QString& name);
  // Nothing selected: the picture (a transparent one), the lines (empty) and the name; all three
  // labels and stored lines are emptied.
  void ShowEmptyPreview(const QImage& picture, const QString& text, const QString& name);
  // The sibling sizes ("size|file" entries) offered for the implant, and its size name.
  void SetSizeData(const QStringList& siblings, TImplant* implant, const QString& sizeName);
  // After the implant layout was arranged: the picture again at the screen's size, the
  // information panel and the size line.
  void RefreshAfterArrange();
  void HideImage();
  // The size line and the picture for the implant's size; with redraw the warnings are checked
  // and every view redrawn.
  void UpdateMeasurement(TImplant* implant, const QString& sizeName, bool redraw);
  // The picture with opaque black made transparent, into the picture label.
  void SetPreviewImage(const QImage& picture);
  // The picture label and the name over it, made anew (and wired as the layout demands).
  void RecreateLabels();
  // Opaque black (0, 0, 0, 255) becomes alpha 0; every other pixel is copied unchanged.
  static QImage BlackToTransparent(const QImage& picture);
  // The picture of an implant at the panel's size on a black background.
  static QImage PictureOf(TImplant& implant, const QSize& size);
  // The panel width and picture height on the primary screen (220 and 300 at 1920 x 1080).
  static int PanelWidth();
  static int PictureHeight();

  QStringList Siblings() const { return siblings; }
  QString SizeName() const { return sizeName; }
  QString DiameterText() const { return diameterText; }
  QString LengthText() const { return lengthText; }
  TClickLabel* ImageLabel() const { return imageLabel; }
  TClickLabel* NameLabel() const { return nameLabel; }
  // The clickable picture and the name over it (the change-measurement wiring uses both).
  TClickLabel* InfoArea() const { return imageLabel; }
  TClickLabel* InfoLabel() const { return nameLabel; }
  void HideInfo() { HideImage(); }
  void RefreshInfo() { RefreshAfterArrange(); }

  // ---- the size chooser ----
  // The chooser's dialog (built by SetSizeData; null before) and opening it.
  QDialog* SizeChooser() const { return chooserDialog.data(); }
  QTreeWidget* DiameterTree() const;
  QTreeWidget* LengthTree() const;
  void ShowSizeChooser();
  // Whether the size label opens the chooser now: an implant (not a pin) whose line has another
  // diameter or length, outside the sleeve stage.
  bool OffersSizeChooser() const;
  // The diameters of the siblings, and the lengths of those of a diameter (all when empty), in
  // the order met, without repeats.
  QStringList SiblingDiameters() const;
  QStringList SiblingLengths(const QString& diameter) const;

 public Q_SLOTS:
  void diameterTreeItemClicked(QTreeWidgetItem* item, int column);
  void lengthTreeItemClicked(QTreeWidgetItem* item, int column);
  void showChangeMeasurementDialog();
  void applyClicked(bool closeDialog = true);
  void cancelClicked();
  void sortLenDiameter();

 private:
  // The lines into the labels and the stored texts.
  void DistributeLines(const QString& text, bool clearFirst);
  // The layout manager's selected-implant panel follows the previewed implant.
  void SyncImplantPanel(const QString& text);
  bool InSleeveMode() const;
  QWidget* ChangeMeasurementPanel() const;
  void BuildChooser();
  void FillChooser();
  // The size label's cursor and tip say whether a click opens the chooser.
  void OfferSizeChooserOnSizeLabel();
  // A click on the size label opens the chooser while it is offered.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget* outerWidget = nullptr;
  QPointer<QObject> currentImplant;
  QStringList siblings;
  QString sizeName;
  QString diameterText;
  QString lengthText;
  QVBoxLayout* outerLayout = nullptr;
  QPointer<QObject> panelImplant;
  QString restoreLengthText, restoreDiameterText;
  TClickLabel* imageLabel = nullptr;
  TClickLabel* nameLabel = nullptr;
  QPointer<QObject> previewedImplant;
  QString companyText, implantText, sizeText;
  std::unique_ptr<TImplantSiblingListForm> chooserForm;
  QPointer<QDialog> chooserDialog;
  QPointer<QLabel> companyLabel_, implantLabel_, sizeLabel_;
  bool syncing_ = false;
};
