#pragma once
#include "platform/data/stores.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The texts a run on the files sends, as the server would be sent them, for a test server to
// prepare: the files forgive what the server refuses, so a run on the files alone would not know.
namespace platform::data {

// A statement the program ran on the files, as the server would be sent it: adapted for the
// server, the store whose schemas it names, and the kind of each bound value ("null",
// "number", "fraction" for a number that is not whole, "text", "blob"), a text that reads as a
// number being a number, as the server reads a bound text. Every statement is told, whatever
// its first word: what PREPARE does not take the judge runs and takes back.
struct ServerText {
    QString sql;
    Store store = Store::Main;
    QStringList kinds;
};
using ServerTextRecorder = std::function<void(const ServerText&)>;
// From now on every such statement is handed to recorder (on the thread that ran it); an empty
// one ends it.
void setServerTextRecorder(ServerTextRecorder recorder);

namespace detail {
class Driver;
// A program's text, its values bound after a procedure call's own, that `files` ran: told to
// the recorder as the server would be sent it. Nothing when no recorder is set or `files` is
// the server.
void noteServerText(const Driver& files, const QString& programSql, const QVariantList& params = {});
// A statement already adapted for the server, told as it is.
void noteAdaptedServerText(const Driver& files, const QString& serverSql, const QVariantList& params = {});
bool recordingServerTexts();
// A read, told before it runs: told only when the files take its text (filesSql, adapted for
// them), as a read the files refuse is sent to no server either.
void noteServerRead(Driver& files, const QString& programSql, const QString& filesSql);
} // namespace detail

} // namespace platform::data
