#pragma once
// TSleeveLibrary: the sleeve library dialog of the implant layouts' sleeve panel.  It lists the
// sleeves of the guide-tool library for the implant or fixation pin whose panel is shown (implant
// sleeves of "sleeves.imp", pin sleeves of "sleeves.pin"), grouped by the company part of their
// names ("<company>__<size>"), lists the sizes of the chosen company, previews the object's own
// body with the candidate sleeve and its dimensions in a small 3D view, and applies the chosen
// sleeve to that object (Apply), to every implant or to every pin (the panel's "Apply to all"
// buttons).  The panel's sleeve-measurement switch isolates the object in the main 3D view.
//
// Applying a sleeve sets the object's sleeve name, resets its drill length, rebuilds its sleeve
// and hands it the group's values (vl::guidetools::ApplySleeveParameters), from which the
// implant rebuilds sleeve, guide part and model tool.  A group the library lacks arrives as
// zeros: the implant warns once and uses its standard sleeve.
//
// One instance per planner window, made by the layout manager with the panel, modal when shown.

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>

class QTreeWidgetItem;
class TImplant;
class TObject3D;
class TPresenterWindow3D;
class Ui_sleeveLibraryForm;
class vtkRenderer;

class TSleeveLibrary : public QDialog {
  Q_OBJECT
 public:
  // One listed group: its company part, its size part and the whole group name.
  struct SleeveEntry {
    QString sleeve;
    QString size;
    QString fulltext;
  };

  explicit TSleeveLibrary(QWidget* parent = nullptr);
  ~TSleeveLibrary() override;

  // The list title: "Select pin sleeve" or "Select implant sleeve".
  void SetPinMode(bool pin);
  bool IsPinMode() const { return pinMode_; }
  // Fills the lists for the object from the sleeve file of its kind and makes the rows of its
  // sleeve current; an object without a sleeve name takes the default sleeve of its kind
  // ("LastSleeveUsed" or "LastPinSleeveUsed"), by name only.  Returns the resolved name.
  QString LoadSleeves(TImplant* object);
  TImplant* Object() const;
  bool MeasurementsShown() const { return measurementsShown_; }

  // What the lists hold and what the user chose (tests and the layout manager).
  const QList<SleeveEntry>& Entries() const { return entries_; }
  QString SelectedSleeve() const { return selectedSleeve_; }
  QString SelectedSize() const { return selectedSize_; }
  Ui_sleeveLibraryForm* Form() const { return ui_.get(); }
  TPresenterWindow3D* PreviewWindow() const { return preview_; }
  TImplant* PreviewImplant() const { return previewImplant_.get(); }
  // The group the preview last showed (also where no 3D view can be made).
  QString PreviewedSleeve() const { return previewedSleeve_; }

 public Q_SLOTS:
  // Applies the selected sleeve to the object and closes the dialog.
  void applySleeve();
  void sleeveItemSelected(QTreeWidgetItem* item, int column);
  void sizeItemSelected(QTreeWidgetItem* item, int column);
  // The selected sleeve (else the object's own) goes to every implant that is no pin, or to
  // every pin.
  void sleevesChangedToAllImplants();
  void sleevesChangedToAllPins();
  // On: only the object is shown in the main 3D view, without the volume; off: as before.
  void sleevesMeasurementsToggle(bool on);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreatePreview();
  void AddSleeveEntry(const QString& group);
  void FillSizes(const QString& name);
  void ShowPreview(const QString& fullName);
  void ApplySleeveParameters(TImplant* implant, const QString& group);
  void ApplyToAll(const QString& group, bool pins);
  // Name, reset drill length, rebuilt sleeve, the group's values.
  void GiveSleeve(TImplant* implant, const QString& group);
  // The sleeve to hand on: the selected one, else the object's own; empty (and the user told)
  // when there is none.
  QString SleeveToApply();

  std::unique_ptr<Ui_sleeveLibraryForm> ui_;
  bool pinMode_ = false;
  bool measurementsShown_ = false;
  QPointer<TImplant> object_;
  QList<SleeveEntry> entries_;
  QStringList names_;
  QString selectedSleeve_;
  QString selectedSize_;
  QString previewedSleeve_;
  QString loadedSleeve_;  // the name LoadSleeves resolved, previewed when the dialog shows
  std::unique_ptr<TImplant> previewImplant_;
  TPresenterWindow3D* preview_ = nullptr;
  vtkRenderer* previewRenderer_ = nullptr;
};
