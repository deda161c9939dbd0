#pragma once
// The DICOM network tools the archive query and retrieve run (a query tool, a move tool and a
// storage receiver): where they are, the argument lists they get, the checks on what goes into
// those lists, the conversion of the query tool's XML answer into the browser's query text
// ("DCM_<attribute><result number>=<value>" lines) and the reading of the move tool's report.
//
// Every tool starts with an argument list (never through a shell), so filters and archive
// replies stay text whatever they hold.  UIDs are digits and dots only; AE titles are 1 to 16
// printable characters without a backslash.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vl::archive {

// The tool's path: beside the program when it lies there, else found on the search path; empty
// when it is nowhere.
QString ToolPath(const QString& programFolder, const QString& tool);

bool IsValidUid(const QString& uid);
bool IsValidAeTitle(const QString& title);
bool IsValidPort(const QString& port);
// A query filter: any text without control characters.
bool IsValidFilter(const QString& text);

// The calling and called node of a query or move.
struct Association {
  QString ownAeTitle;
  QString calledAeTitle;
  QString address;
  QString port;
};
// Empty when the association can be used, else the reason (for the user).
QString CheckAssociation(const Association& association);

// Arguments of the query tool; the answers go to `xmlFile` as one XML document.
QStringList StudyQueryArguments(const QString& patientId, const QString& patientName, const Association& node,
                                const QString& xmlFile);
QStringList SeriesQueryArguments(const QString& studyUid, const Association& node, const QString& xmlFile);
QStringList ImageQueryArguments(const QString& studyUid, const QString& seriesUid, const Association& node,
                                const QString& xmlFile);
// Arguments of the move tool: the study to the own AE title, with the final response's counts in
// its report.
QStringList MoveArguments(const QString& patientId, const QString& studyUid, const Association& node);
// Arguments of the storage receiver: files into `folder`, listening on `port`.
QStringList StoreReceiverArguments(const QString& ownAeTitle, const QString& folder, const QString& port);

enum class QueryLevel { Study, Series };
// The query tool's XML answer as query text: one block of lines per answer, the first attribute
// (PatientID or SeriesInstanceUID) first, every attribute of the level present (empty when not
// answered).  Line ends inside values become blanks so a value can never start a line of its own.
QString QueryXmlToText(const QByteArray& xml, QueryLevel level);

// One run of a tool.
struct ToolRun {
  bool started = false;
  bool timedOut = false;  // still running at the limit: ended
  int exitCode = -1;
  QByteArray output;      // standard output and error together
};
// Runs `program` with `arguments` in `workingFolder`, waiting up to `startMs` for the start and
// `finishMs` for the end; a tool still running then is killed.  With `progress`, the wait for the
// end starts again whenever its answer changes (a transfer still under way is never cut off;
// `finishMs` then bounds a stall).
ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder, int startMs,
                int finishMs, const std::function<qint64()>& progress = {});

// What the move tool reported about its final response.
struct MoveReport {
  bool finalResponse = false;  // the final response arrived
  QString status;              // its DIMSE status text ("0x0000: Success: ...")
  bool success = false;        // status 0x0000
  int completed = 0;
  int failed = 0;
  int warning = 0;
  int remaining = 0;
};
MoveReport ReadMoveReport(const QByteArray& output);
// True when the whole study arrived: the tool ended by itself with 0 and a successful final
// response without failed or remaining sub-operations.
bool MoveComplete(const ToolRun& run, const MoveReport& report);

}  // namespace vl::archive
