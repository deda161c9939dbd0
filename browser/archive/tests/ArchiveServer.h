#pragma once
// A DICOM archive on loopback for the archive tests and the retrieve benchmark: the toolkit's
// query/retrieve server on a free port with its own database folder, fed through the toolkit's
// storage sender.  Its host table names the own node ("VLTEST") at a receive port of the test's
// choice, where moves deliver.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace vltest::archive {

// A port nobody listens on right now.
inline quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

inline bool WaitForPort(quint16 port, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 50) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (socket.waitForConnected(50)) {
      socket.abort();
      return true;
    }
    QThread::msleep(20);
  }
  return false;
}

// The real MR studies pydicom ships for its DICOMDIR tests.
inline QString SampleStudiesFolder() {
  return QStringLiteral("/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests");
}

struct ArchiveServer {
  QTemporaryDir dir;
  QProcess process;
  quint16 port = 0;
  quint16 receivePort = 0;
  QString aeTitle = QStringLiteral("VLARCH");
  QString ownAeTitle = QStringLiteral("VLTEST");

  // Starts the server; moves to the own node go to `ownReceivePort`.
  bool Start(quint16 ownReceivePort) {
    receivePort = ownReceivePort;
    port = FreePort();
    if (!dir.isValid() || !QDir(dir.path()).mkpath("db")) return false;
    QFile config(dir.filePath("dcmqrscp.cfg"));
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(QString("NetworkTCPPort  = %1\nMaxPDUSize      = 16384\nMaxAssociations = 16\n"
                         "HostTable BEGIN\nvltest = (%2, localhost, %3)\nHostTable END\n"
                         "VendorTable BEGIN\nVendorTable END\n"
                         "AETable BEGIN\n%4  %5  RW  (200, 1024mb)  ANY\nAETable END\n")
                     .arg(port)
                     .arg(ownAeTitle)
                     .arg(receivePort)
                     .arg(aeTitle)
                     .arg(dir.filePath("db"))
                     .toUtf8());
    config.close();
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(dir.filePath("server.log"));
    process.start(QStandardPaths::findExecutable("dcmqrscp"), {"-c", dir.filePath("dcmqrscp.cfg")});
    return process.waitForStarted(5000) && WaitForPort(port);
  }

  // Sends files or folders (searched recursively) to the archive; true when the sender ended with 0.
  bool Feed(const QStringList& paths) const {
    QProcess sender;
    QStringList arguments{"-aet", ownAeTitle, "-aec", aeTitle, "+sd", "+r", "localhost", QString::number(port)};
    arguments << paths;
    sender.start(QStandardPaths::findExecutable("storescu"), arguments);
    return sender.waitForFinished(60000) && sender.exitStatus() == QProcess::NormalExit && sender.exitCode() == 0;
  }

  // The files the archive holds (its index file left out).
  QStringList StoredFiles() const {
    QStringList files;
    for (const QString& name : QDir(dir.filePath("db")).entryList(QDir::Files))
      if (name != "index.dat") files << dir.filePath("db/" + name);
    return files;
  }

  // Dicom.set naming this archive (one server) and the own node.
  QByteArray DicomSet() const {
    return QString("[AETitle]\n%1\n[RecPort]\n%2\n[serAETitleText]\n%3\n[servIPText]\nlocalhost\n[portText]\n%4\n"
                   "[sendIPText]\n\n[sendportText]\n\n")
        .arg(ownAeTitle)
        .arg(receivePort)
        .arg(aeTitle)
        .arg(port)
        .toUtf8();
  }

  ~ArchiveServer() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
};

// The value of one tag in a DICOM file, as the toolkit's dump tool prints it.
inline QString DumpValue(const QString& file, const QString& tag) {
  QProcess dump;
  dump.start(QStandardPaths::findExecutable("dcmdump"), {"+P", tag, "-q", file});
  dump.waitForFinished(20000);
  const QString line = QString::fromUtf8(dump.readAllStandardOutput());
  const int open = line.indexOf('[');
  const int close = line.indexOf(']', open + 1);
  return open >= 0 && close > open ? line.mid(open + 1, close - open - 1).trimmed() : QString();
}

}  // namespace vltest::archive
