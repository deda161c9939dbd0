#pragma once
// A blockout record over one model label of a test document, with the CAD log in a temporary
// folder so that the blockout's log lines can be read back.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xBlockoutReconstruction.h"
#include "xCADLog.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace blockout_test {

struct BlockoutHost {
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  std::unique_ptr<xCADLog> log;
  xCADLog* previousLog = GetCADLog();
  std::shared_ptr<xMeshLabel> model;
  xBlockoutReconstruction record;

  explicit BlockoutHost(vtkPolyData* mesh, bool maxilla = false) {
    vltest::App();
    log = std::make_unique<xCADLog>((folder.path() + "/").toStdString());
    *GetCADLogSlot() = log.get();
    if (mesh) {
      model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), mesh, false);
      model->SetMaxilla(maxilla);
      runtime.document->GetObjects().push_back(model);
    }
    record.ModelCallback = [this] { return model.get(); };
    record.SurfaceCallback = [this] { return runtime.document->FindVolumeLabelById(record.BlockoutSurfaceId); };
  }
  ~BlockoutHost() { *GetCADLogSlot() = previousLog; }
  BlockoutHost(const BlockoutHost&) = delete;
  BlockoutHost& operator=(const BlockoutHost&) = delete;

  // The log's lines without their time stamps.
  QStringList LogLines() const {
    QFile file(QString::fromStdString(log->GetPath()));
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
      const int end = line.indexOf("] ");
      lines << (line.startsWith('[') && end > 0 ? line.mid(end + 2) : line);
    }
    return lines;
  }
};

}  // namespace blockout_test
