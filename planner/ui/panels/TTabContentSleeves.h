#pragma once
// TTabContentSleeves: the sleeve table of the implant planning panel, on the tool table base.
// One row per implant and fixation pin of the plan: the tooth, the sleeve selector filled from
// the guide-tool library ("sleeves.imp" for implants, "sleeves.pin" for pins), the drill-length
// button and the library settings button.
//
// Choosing a sleeve stores the entry's name with the implant, remembers it as the last one used
// ("LastSleeveUsed", "LastPinSleeveUsed"), hands the entry's values to the implant
// (TImplant::SetSleeveParameters), which rebuilds its sleeve and guide geometry, and checks the
// plan for collisions.  A library entry that is missing or holds no values is never made into a
// sleeve: its sizes would be invented and could reach a manufactured guide.  The implant's sleeve
// is left unset, nothing is built and the user is told which entry is missing, every time.
//
// A refresh keeps the rows when they still list the plan's objects in its order and only brings
// them up to date; a plan with objects added, removed or reordered gets its rows made anew.
//
// Refreshing with apply (FillTable(true)) applies every implant's sleeve and checks the plan
// once, after the last row, instead of once per implant: the final collision state is that of
// one check over the whole plan, with the sleeves an implant needs for its drill-length check
// standing for that check and removed after it.
//
// GUI thread only.
//
// @sa TTabContentTools, TImplant::SetSleeveParameters, TItem3DCollection::CheckCollisions

#include "TTabContentTools.h"

#include <QPointer>
#include <QSet>
#include <QString>

class QComboBox;
class QSettings;
class TImplant;

class TTabContentSleeves : public TTabContentTools {
  Q_OBJECT

 public:
  // Cell indices of the attribute column (2).
  static constexpr int kDrillLengthButton = 0;
  static constexpr int kSettingsButton = 1;

  explicit TTabContentSleeves(QWidget* parent = nullptr);
  ~TTabContentSleeves() override;

  // The kind of object whose drill lengths implantSleevesChangedSlot resets: implants while
  // true, fixation pins while false.  The selected-implant panel sets it for the object it
  // shows.
  bool isImplantTable = true;

  // The sleeve library of implants or of pins (null without a main window).
  static QSettings* SleeveLibrary(bool pins);
  // The object of a sleeve row: an implant or pin with an implant mesh that is not a tooth and
  // not deleted; null otherwise.
  static TImplant* SleeveObject(TObject3D* object);
  // A fixation pin: told by its mesh file, or by its sub kind when the file was missing and a
  // generic mesh stands in (such a pin still takes pin sleeves).
  static bool IsPin(TImplant* implant);
  // The row's sleeve selector; null for a missing row.
  QComboBox* SelectorAt(int row) const;
  // A drill length as the dialog lists it: general format, 6 significant digits (12.5, 10).
  static QString DrillLengthText(double millimetres);

  // Fills the selector with the library's entries for the object's kind and returns the sleeve
  // name the object goes with: its own, else the last one used, else the first entry; a name
  // that the library no longer holds gives the first entry.  A new name is stored with the
  // object.
  QString ChooseSleeve(QComboBox* selector, TObject3D* object);
  // Reads the entry and, with apply, hands its values to the object; with checkCollisions the
  // plan is checked afterwards (not during the main window's first show).
  void ApplySleeve(TObject3D* object, const QString& name, bool apply, bool checkCollisions);
  // The sleeve goes to every fixation pin (pins) or every implant; one check follows.
  void ApplySleeveToAll(const QString& name, bool pins);

  // ---- virtual operations --------------------------------------------------------------------
  void UpdateRow(TObject3D* /*object*/) override {}
  void FillTable(bool apply) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool apply) override;
  void SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) override {}

 public slots:
  void sleevesChangedInSettings();
  // Sleeves of all implants are chosen per row; nothing to do here.
  void sleevesChangedToAllImplans();
  void sleevesChangedToAllPins(QString text);
  void implantSleevesChangedSlot(int index);
  void sleevesChanged(QString text, QComboBox* comboSender);
  void sleevesChanged(QString text);
  void openSettings();
  void openLDrillSetting();

 private:
  // While a batch lasts (a refresh, a library change, a sleeve for all), the collision check
  // the applied sleeves ask for runs once at its end, the outdated guide is offered once, and a
  // missing entry is reported once.
  class Batch;
  struct BatchState {
    int depth = 0;
    bool checkWanted = false;
    bool guideOffered = false;
    QList<QPointer<TImplant>> checkSleeves;
    QSet<QString> warnedEntries;
  };
  void BeginBatch();
  void EndBatch();
  void OfferDeleteOutdatedGuide();
  void WarnOfMissingEntry(bool pins, const QString& name);
  void RunCollisionCheck();
  void ConnectLibraryChanges();
  // A refresh of rows that already stand for the plan's sleeve objects, in the plan's order:
  // each row's controls are kept and brought up to date.  False (nothing done) when the rows
  // are not those of the plan, which then get made anew.
  bool RefreshRowsInPlace(bool apply);
  // The row's drill-length button names the drill chosen; it is enabled while the implant's
  // sleeve offers drills (pins have none).
  void ShowDrillLength(int row, TImplant* implant);

  BatchState batch;
  bool libraryChangesConnected = false;
};
