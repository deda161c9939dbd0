/*
 * Declares the widget pointers of the report settings dialog together with the methods that create
 * the widgets. Each pointer starts as null, so setupUi has to run on a dialog before a field is
 * used; the peer test calls setupUi and then writes through nameTxt. After that, callers work
 * directly on the public fields, while the builders for the single tabs stay private. The struct
 * has no destructor and deletes nothing, so its pointers are valid only as long as the dialog that
 * owns the widgets.
 */
#pragma once
// Ui_implantReportAdvanced: the implant report settings form ("Implant Report Settings"), built
// once on the main toolbar's report dialog.  Five tabs (General, Planning Information, Planning
// Overview, Implant Details, Logo), the progress bar and OK / Cancel; the dialog keeps a fixed
// size of 970 x 750.  The form holds no logic: the toolbar fills, reads and saves it.
//
// A plain form structure; the widgets belong to the dialog through Qt parenthood.

class QButtonGroup;
// Forward declarations are enough here because the struct stores only pointers. A source that
// calls through one of them includes that widget's own header, as the peer test does with
// QLineEdit.
class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TButton;
class TClickLabel;

// Copying the struct copies the pointers and not the widgets, so both copies would refer to the
// same dialog.
struct Ui_implantReportAdvanced {
  static constexpr int kWidth = 970;
  static constexpr int kHeight = 750;

  QVBoxLayout* verticalLayout = nullptr;
  QTabWidget* tabWidget = nullptr;
  QProgressBar* progressBar = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // "General"
  QWidget* generalTab = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* patientInfoLabel = nullptr;
  QLabel* examInfoLabel = nullptr;
  QLineEdit* nameTxt = nullptr;
  QLineEdit* dobTxt = nullptr;
  QLineEdit* physicianTxt = nullptr;
  QLineEdit* drugThTxt = nullptr;
  QLineEdit* genHealthTxt = nullptr;
  QLineEdit* examDateTxt = nullptr;
  QLineEdit* imagesTxt = nullptr;
  QLineEdit* sliceThickTxt = nullptr;
  QLineEdit* descriptionTxt = nullptr;
  QLineEdit* projectNameTxt = nullptr;
  QLineEdit* lastModifiedTxt = nullptr;
  // Eleven captions, the same number as the line edits above; the empty braces set every element
  // to null.
  QLabel* generalLabels[11] = {};
  QGridLayout* gridLayout_10 = nullptr;
  QLabel* styleSettingsLabel = nullptr;
  // Five captions, matching the five style controls that follow.
  QLabel* styleLabels[5] = {};
  TButton* back3DColorBtn = nullptr;
  TButton* fontColorBtn = nullptr;
  QComboBox* templateCombo = nullptr;
  // A spin box, despite its name. The composer's tests hold a stored size to 6 to 30 (3 is used as
  // 6, 99 as 30) and scale each text by size / 10, so 20 doubles it.
  QSpinBox* fontSizeBtn = nullptr;
  QSlider* sldZoom3D = nullptr;

  // "Planning Information"
  QWidget* tab = nullptr;
  QGridLayout* gridLayout_2 = nullptr;
  // Nine captions and lblSinus make ten, which equals the inputs on this tab: three line edits and
  // seven button groups.
  QLabel* planningLabels[9] = {};
  QLabel* lblSinus = nullptr;
  QLineEdit* implantTypeTxt = nullptr;
  QLineEdit* noOfImplantsTxt = nullptr;
  QLineEdit* edtInstrumentation = nullptr;
  QRadioButton* immediateLoadYesBtn = nullptr;
  QRadioButton* immediateLoadNoBtn = nullptr;
  QRadioButton* immediateLoadEvalBtn = nullptr;
  // Radio buttons under one parent exclude each other by default. With several questions on one
  // tab, separate groups are what keeps an answer to one question from clearing the answer to
  // another.
  QButtonGroup* buttonGroup = nullptr;
  QRadioButton* typeOfGuideTeethBtn = nullptr;
  QRadioButton* typeOfGuideMucosaBtn = nullptr;
  QRadioButton* typeOfGuideBoneBtn = nullptr;
  QRadioButton* typeOfGuideCustomBtn = nullptr;
  QButtonGroup* buttonGroup_2 = nullptr;
  QRadioButton* typeOfFixationVestibular = nullptr;
  QRadioButton* typeOfFixationScrews = nullptr;
  QRadioButton* typeOfFixationOther = nullptr;
  QRadioButton* typeOfFixationNone = nullptr;
  QButtonGroup* buttonGroup_3 = nullptr;
  QRadioButton* boneRegenerateYesBtn = nullptr;
  QRadioButton* boneRegenerateNoBtn = nullptr;
  QButtonGroup* buttonGroup_4 = nullptr;
  QRadioButton* flaplessYesBtn = nullptr;
  QRadioButton* flaplessNoBtn = nullptr;
  // The numbering jumps from 4 to 6 because buttonGroup_5 belongs to the "Implant Details" tab.
  QButtonGroup* buttonGroup_6 = nullptr;
  QRadioButton* rbtSinusGraftYes = nullptr;
  QRadioButton* rbtSinusGraftNo = nullptr;
  QButtonGroup* buttonGroup_7 = nullptr;
  QRadioButton* rbtNasalGraftYes = nullptr;
  QRadioButton* rbtNasalGraftNo = nullptr;
  QButtonGroup* buttonGroup_8 = nullptr;
  QPushButton* saveDefaultsBtn = nullptr;

  // "Planning Overview"
  QWidget* planningTab = nullptr;
  QGridLayout* gridLayout_3 = nullptr;
  QLabel* notesLabel = nullptr;
  QPlainTextEdit* planningOverviewText = nullptr;

  // "Implant Details"
  QWidget* detailsTab = nullptr;
  QGridLayout* gridLayout_7 = nullptr;
  QLabel* detailsHint = nullptr;
  QWidget* widget = nullptr;
  QWidget* maxillaWidgetHolder = nullptr;
  QVBoxLayout* maxillaLayout = nullptr;
  QWidget* mandibleWidgetHolder = nullptr;
  QVBoxLayout* mandibleLayout = nullptr;
  QLabel* detailsNotesLabel = nullptr;
  QPlainTextEdit* implantDetailsText = nullptr;
  QWidget* widget_2 = nullptr;
  QToolButton* saveCommentButton = nullptr;
  QLabel* densityLabel = nullptr;
  QRadioButton* insideImplVolume = nullptr;
  QRadioButton* outsideImplVolume = nullptr;
  QButtonGroup* buttonGroup_5 = nullptr;

  // "Logo"
  QWidget* logoTab = nullptr;
  QHBoxLayout* logoLayout = nullptr;
  QPushButton* changeLogoBtn = nullptr;
  TClickLabel* logoLabel = nullptr;

  // Has to be called before any widget field is used.
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);

 private:
  // The tab builders take no arguments, so they can reach the dialog's widgets only through the
  // fields, which have to be set before a builder uses them.
  void SetupGeneralTab();
  void SetupPlanningTab();
  void SetupOverviewTab();
  void SetupDetailsTab();
  void SetupLogoTab();
};
