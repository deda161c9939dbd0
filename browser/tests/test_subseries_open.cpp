// The browser's "open with sub-series selection" on an imported series whose images come in
// pairs at the same position: the loader's choice asks, and only the picked stack is loaded.

#include "PrivateDatabase.h"
#include "DicomPeerSupport.h"
#include "GeneratedSeries.h"
#include "TestSupport.h"

#include "DataFolder.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TDllLoader.h"
#include "TStudiesTable.h"
#include "TSubseriesDialog.h"
#include "TXmlDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

using vltest::browser::PrivateDatabase;

int g_slices = -1;

// The planner stand-in: notes the slice count and declines.
int NotingCreate(const void*, const int* dims, const double*, const double*, const double*, int, int, const char*,
                 PlannerReleaseCallback, int, QWidget*) {
  g_slices = dims[2];
  return 0;
}

TEST(SubseriesOpen, OnlyThePickedStackIsLoaded) {
  vltest::App();
  if (!vltest::dialogs::HaveTool("dcmodify")) GTEST_SKIP() << "dcmtk is not installed";
  PrivateDatabase database;
  vl::dicomgen::CbctSeriesOptions o = vltest::browser::SmallSeries();
  o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(16, 16, 12);
  vltest::browser::GeneratedSeries series(o);
  ASSERT_TRUE(series.ok) << series.error;
  // Instances 1 and 2 at z 0, 3 and 4 at z 1, ...: two acquisitions interleaved.
  const QStringList files = series.Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString instance = KelmoOpen::ReadInstanceNumber(files[i]).value_or(QString());
    const int z = (instance.toInt() - 1) / 2;
    ASSERT_EQ(vltest::dialogs::RunTool("dcmodify", {"-nb", "-m", QString("(0020,0032)=0\\0\\%1").arg(z), files[i]}),
              QString());
  }

  TKelmoViewImpl window(nullptr, 0);
  window.show();
  window.CompleteFirstShow();
  ASSERT_EQ(window.ImportFolderIntoDatabase(series.dir.path()), 12);
  QList<StudyRecord> studies;
  window.XmlDatabase()->ListStudies("*", studies, false);
  ASSERT_EQ(studies.size(), 1);
  window.StudiesTable()->SelectStudyRow(0);
  emit window.StudiesTable()->selected(studies[0].value("study_instance_UID"));
  ASSERT_FALSE(window.currentSeriesUid.isEmpty());

  TLoader* loader = window.Loader();
  PlannerModuleTable table;
  table.fCreate = &NotingCreate;
  loader->dllLoader->Table() = table;

  struct Case {
    int row;  // -1: cancel
    QStringList instances;
  };
  const Case cases[] = {
      {1, {"12", "10", "8", "6", "4", "2"}},
      {0, {"11", "9", "7", "5", "3", "1"}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    g_slices = -1;
    loader->fileList.clear();
    int rows = 0;
    QTimer::singleShot(0, [&rows, &c] {
      auto* dialog = qobject_cast<TSubseriesDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* list = dialog->findChild<QTableWidget*>();
      rows = list->rowCount();
      if (c.row < 0) {
        dialog->cancelClicked();
        return;
      }
      list->setCurrentCell(c.row, 0);
      dialog->okClicked();
    });
    vltest::MessageRecorder boxes;
    window.callSubSeriesSlot(window.currentStudyUid, window.currentSeriesUid);  // as the tables ask
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(boxes.Messages().empty());
    if (c.row < 0) {
      EXPECT_EQ(g_slices, -1);  // nothing loaded
      continue;
    }
    EXPECT_EQ(g_slices, 6);
    // Slice 0 is the last file of the list: read them back from the loader's list in reverse.
    QStringList instances;
    for (const QString& f : loader->fileList) instances.prepend(KelmoOpen::ReadInstanceNumber(f).value_or(QString()));
    EXPECT_EQ(instances, c.instances);
  }
}

}  // namespace
