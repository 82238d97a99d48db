#pragma once
// What the server session's tests share: the failure a step gave, and a session behind a door.
#include "platform/core/failure.h"
#include "platform/data/server_errors.h"
#include "platform/data/server_session.h"
#include "support/server_door.h"
#include "support/server_fixture.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace velmar_test {

// The failure a step gave: the clerk's text and the SQLSTATE under it.
struct Told {
    QString text;
    QByteArray state;
};
inline Told toldOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::data::StoreFailure& f) {
        return {f.message(), f.state()};
    } catch (const platform::Failure& f) {
        return {f.message(), "not a failure of the server"};
    }
    return {};
}


// A scratch database with a table made by `definition`, and a session of the main store that
// reaches it through a door that can hold its bytes, given up on after a second's silence.
struct BehindADoor {
    explicit BehindADoor(const QString& definition) { admin.exec(definition); }
    ScratchDatabase db;
    platform::data::ServerSession admin{db.text()};
    ServerDoor door{testServer()};
    ShortSilence limit{1000};
    platform::data::ServerSession session{door.through(db.text()), platform::data::Store::Main};
};

} // namespace velmar_test
