#pragma once
// The asset service for tests: asset_server.py beside this file (Python's http.server over ssl)
// on loopback, with a certificate that openssl makes for this run.  The certificate is its own
// authority, so CaFile() is what a client must trust; made for another host name it fails the
// client's host check.  Assets are files under Root()/<pool>/.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>

namespace vltest::cloud {

class AssetServer {
 public:
  static constexpr const char* kUser = "vl-assets";
  static constexpr const char* kPassword = "Qx7-secret!9";

  // `certificateHost`: the name the certificate is made for ("localhost" also names 127.0.0.1).
  explicit AssetServer(const QString& certificateHost = "localhost") {
    const QString folder = dir_.path();
    QDir(folder).mkpath("root");
    const QString names = certificateHost == "localhost" ? "DNS:localhost,IP:127.0.0.1" : "DNS:" + certificateHost;
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem", "-days", "2", "-subj",
                              "/CN=" + certificateHost, "-addext", "subjectAltName=" + names});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
#ifdef VL_ASSET_SERVER_SCRIPT
    const QString script = QStringLiteral(VL_ASSET_SERVER_SCRIPT);
#else
    // __FILE__ may be relative to the build tree (the compiler cache shortens paths), which only
    // holds for programs run from there; a program run elsewhere names the script itself.
    const QString script =
        QString::fromStdString((std::filesystem::path(__FILE__).parent_path() / "asset_server.py").string());
#endif
    server_.start("/usr/bin/python3", {script, "--cert", folder + "/cert.pem", "--key", folder + "/key.pem", "--root",
                                       Root(), "--user", kUser, "--password", kPassword});
    if (!server_.waitForStarted(10000)) return;
    while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
    }
    port_ = server_.readLine().trimmed().toInt();
  }
  ~AssetServer() {
    server_.kill();
    server_.waitForFinished(5000);
  }
  AssetServer(const AssetServer&) = delete;
  AssetServer& operator=(const AssetServer&) = delete;

  bool Started() const { return port_ > 0; }
  std::string Address() const { return "https://127.0.0.1:" + std::to_string(port_) + "/api/"; }
  std::string CaFile() const { return (dir_.path() + "/cert.pem").toStdString(); }
  QString Root() const { return dir_.path() + "/root"; }

  // Serves `bytes` as <pool>/<name>, last changed at `date` (seconds since 1970).
  void AddAsset(const QString& pool, const QString& name, const QByteArray& bytes, long long date = 1700000000) {
    QDir(Root()).mkpath(pool);
    QFile file(Root() + "/" + pool + "/" + name);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    file.close();
    SetDate(pool, name, date);
  }
  void SetDate(const QString& pool, const QString& name, long long date) {
    const utimbuf times{time_t(date), time_t(date)};
    ::utime(QFile::encodeName(Root() + "/" + pool + "/" + name).constData(), &times);
  }
  // Names the list offers for `pool` beyond its files.
  void AddListedNames(const QString& pool, const QStringList& names) {
    QFile file(Root() + "/" + pool + ".extra");
    file.open(QIODevice::WriteOnly | QIODevice::Append);
    for (const QString& name : names) file.write(name.toUtf8() + "\n");
  }
  // The download of <pool>/<name> answers `status`.
  void FailDownload(const QString& pool, const QString& name, int status) {
    QDir(Root()).mkpath(pool);
    QFile file(Root() + "/" + pool + "/" + name + ".status");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray::number(status));
  }
  // The list of `pool` is answered only after `seconds`.
  void DelayList(const QString& pool, double seconds) {
    QFile file(Root() + "/" + pool + ".delay");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray::number(seconds));
  }
  // The download of <pool>/<name> is answered only after `seconds`.
  void DelayDownload(const QString& pool, const QString& name, double seconds) {
    QFile file(Root() + "/" + pool + "/" + name + ".delay");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray::number(seconds));
  }
  // "<call> <pool>" per request, in the order they came.
  QStringList Requests() const {
    QFile file(Root() + "/requests.log");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

 private:
  QTemporaryDir dir_;
  QProcess server_;
  int port_ = 0;
};

}  // namespace vltest::cloud
