#pragma once
#include <QList>
#include <QString>
#include <QWidget>

namespace platform::data {
class Connection;
}

// What the backup and transfer windows share: their controls described as a table (kind, name,
// caption, place in twips) and built from it, and the binding to the program's Access file.
namespace backup::kit {

enum class Kind { Frame, Label, Text, Date, Button, Combo, Progress, Drives, Folders, Files };

struct Control {
    Kind kind;
    QString name;
    QString caption; // a label's or button's text, a frame's title
    int left, top, width, height;
};

// Builds the table's controls under `body` in order (frames first, so they lie beneath); the
// progress bars start hidden. Sets the window's font.
void build(QWidget* body, const QList<Control>& table);

// The control named `name` under `body`; throws platform::Failure when there is none.
template <class T> T* child(const QWidget* body, const QString& name);

// Opens `conn` on the program's Access file, as a data control bound to Mdb_Path with the
// connect text Dao_Connect is.
void bindAccessFile(platform::data::Connection& conn);

} // namespace backup::kit

#include "platform/core/failure.h"

template <class T> T* backup::kit::child(const QWidget* body, const QString& name)
{
    T* w = body ? body->findChild<T*>(name) : nullptr;
    if (!w)
        throw platform::Failure(QStringLiteral("no control ") + name);
    return w;
}
