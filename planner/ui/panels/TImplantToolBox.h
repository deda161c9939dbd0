#pragma once
// TImplantToolBox: the paged panel of the planning objects.  Ten object tables, one per kind, of
// which one is shown at a time, under the implant toolbar that picks the page.  Below the tables a
// row of switches for the implant panel: the scan model and the prosthesis objects, the implant
// information boxes, all implants and nerves at once, and the implants tutorial.
//
// The main window opens one from its Objects button and keeps it in `implantToolBox`; the
// toolbar's close button ends it.  The 3D collection, implants, nerves and the layout manager
// reach it through that pointer (RefreshVisiblePage, RefreshObject, SelectObject) and skip
// it while there is none.
//
// GUI thread only.
//
// @sa TImplantToolbar, TTabContent

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QUrl;
class TImplantToolbar;
class TObject3D;
class TTabContent;

class TImplantToolBox : public QWidget {
  Q_OBJECT

 public:
  // The pages in their fixed order.
  enum Page {
    kImplants = 0,
    kNerves = 1,
    kAbutments = 2,
    kPins = 3,
    kTeeth = 4,
    kObjects = 5,
    kSleeves = 6,
    kGuides = 7,
    kModels = 8,
    kHealcaps = 9,
    kPageCount = 10
  };
  // The smallest height the implant table strip is given.
  static constexpr int kMinimumTableHeight = 80;
  // The row height used when no implant, nerve or abutment table shows a row.
  static constexpr int kDefaultRowHeight = 26;
  // What the view below the strip keeps at least when the strip grows.
  static constexpr int kKeptViewHeight = 150;

  // Opens the local file with the desktop's default program (true when it could); the tutorial
  // goes through it.  An empty function restores QDesktopServices.
  using UrlOpener = std::function<bool(const QUrl&)>;
  static void SetUrlOpener(UrlOpener opener);
  // Asks what to do about the missing tutorial: true when the user chose Import.  An empty
  // function restores the message box.
  using MissingTutorialAsker = std::function<bool(QWidget* parent)>;
  static void SetMissingTutorialAsker(MissingTutorialAsker asker);

  explicit TImplantToolBox(QWidget* parent = nullptr);
  ~TImplantToolBox() override;

  TImplantToolbar* Toolbar() const { return toolbar; }
  TTabContent* Table(int page) const;
  // The tables in page order (tests replace them with probes).
  void SetTable(int page, TTabContent* table);
  int CurrentPage() const { return currentPage; }
  QWidget* CompanionWidget() const { return companion; }
  QCheckBox* ModelSwitch() const { return modelCB; }
  QCheckBox* ProsthesisSwitch() const { return prosthesisCB; }
  QCheckBox* ImplantInfoSwitch() const { return implantInfoCB; }
  QCheckBox* ShowAllSwitch() const { return showAllCB; }

  // Refreshes (without applying) the first table, in page order, that is visible or on the
  // current page.
  void RefreshVisiblePage();
  // Brings the object's rows up to date in every table that lists its kind: nerves in the nerves
  // table; implants, pins and the other implant-type objects in the nine tables of their parts;
  // teeth in the teeth table; other mesh objects in the objects table.  The type decides before the
  // sub type, so a tooth is never taken for an imported object.
  void RefreshObject(TObject3D* object);
  // Selects the object's rows in the tables of its kind and sets every row's selection button;
  // only nerves and implant-type objects are routed (teeth and scans are chosen in their own
  // tables).  Null selects nothing.
  void SelectObject(TObject3D* object);
  // One table of SelectObject: drops the 3D collection's multi-object selection, selects the rows
  // showing the object (in single-selection mode for that moment only, so the table keeps its
  // own mode) and checks exactly their selection buttons.
  void SelectObjectInTable(TObject3D* object, TTabContent* table);
  // The strip height an increase or decrease would give, from the strip's present height and the
  // row height of the tables; the increase stays below the room that keeps the view visible.
  int TableHeightAfterStep(bool increase) const;
  int RowHeight() const;

 public slots:
  void showImplants(bool forceRefresh);
  void showImplants();
  void showNerves();
  void showAbutments();
  void showPins();
  void showTeeth();
  void showObjects();
  void showSleeves();
  void showGuides();
  void showModels();
  void showHealcaps();
  void addObjectSlot();
  void increaseImplantTableSize();
  void decreaseImplantTableSize();
  void modelCBChanged(bool state);
  void prosthesisCBChanged(bool state);
  void showHideImplantInfoSlot(bool state);
  void showGuideSleevesCBSlot(bool state);
  void showAllObjects(bool state);
  void tutorialCBClicked();

 private:
  void ShowPage(int page);
  void BuildCompanion();
  void ConnectToolbar();
  // The tables listing the object's kind, in page order.
  std::vector<int> PagesListing(TObject3D* object) const;
  void WriteTableHeight(int height);

  TImplantToolbar* toolbar = nullptr;
  std::array<TTabContent*, kPageCount> tables{};
  QWidget* companion = nullptr;
  QCheckBox* modelCB = nullptr;
  QCheckBox* prosthesisCB = nullptr;
  QCheckBox* implantInfoCB = nullptr;
  QCheckBox* showAllCB = nullptr;
  int currentPage = kImplants;
};
