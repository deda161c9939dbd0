#pragma once
// TReportEditorLibrary: the external report editor, a shared library loaded at run time.  Its
// path is the setting ReportEditor/Library (default <program folder>/libReportEditor.so); it
// exports three C functions, looked up by name and each possibly missing:
//   addImageCallbackInstall(void (*)(const char* imagePath))  called first;
//   showReport(CXml* store, QWidget* parent, QString* projectFolder, int flag)  second: the
//       editor works on the store and returns when the user has finished;
//   closeReport()  third.
//
// GUI thread.  The library stays loaded while the object lives.

#include <QString>

#include <memory>

class CXml;
class QLibrary;
class QWidget;

class TReportEditorLibrary {
 public:
  using ImageCallback = void (*)(const char* imagePath);
  using InstallFunction = void (*)(ImageCallback);
  using ShowFunction = void (*)(CXml*, QWidget*, QString*, int);
  using CloseFunction = void (*)();

  TReportEditorLibrary();
  ~TReportEditorLibrary();
  TReportEditorLibrary(const TReportEditorLibrary&) = delete;
  TReportEditorLibrary& operator=(const TReportEditorLibrary&) = delete;

  static QString LibraryPath();
  // Loads the library and resolves the three entry points; false when it does not load.
  bool Load(const QString& path);

  InstallFunction install = nullptr;
  ShowFunction show = nullptr;
  CloseFunction close = nullptr;

 private:
  std::unique_ptr<QLibrary> library;
};
