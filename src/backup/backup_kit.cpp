/*
 * Turns rows of control descriptions into widgets under one parent, and opens a connection on the
 * program's Access file. In the build loop a row either goes to a toolkit helper that receives its
 * place with its name, or leaves a widget that the end of the loop places. Rows are handled in
 * table order, and the frames are restacked once the loop is over.
 */
#include "backup/backup_kit.h"

#include "platform/data/connection.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/folder_lists.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/window_parts.h"
#include "shell/module1.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QTreeView>

namespace backup::kit {

namespace tk = platform::toolkit;

void build(QWidget* body, const QList<Control>& table)
{
    body->setFont(tk::uiFont(9));
    QList<QWidget*> frames;
    for (const Control& c : table) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Frame: {
            auto* frame = tk::control<QGroupBox>(body, c.name);
            frame->setTitle(c.caption);
            frames << frame;
            w = frame;
            break;
        }
        case Kind::Label:
            tk::label(body, c.name, c.caption, c.left, c.top, c.width, c.height);
            // These helpers already took the coordinates, so the row skips the shared placing
            // step, where w would still be null.
            continue;
        case Kind::Text:
            tk::textBox(body, c.name, c.left, c.top, c.width, c.height);
            continue;
        case Kind::Date:
            w = tk::control<tk::MaskedBox>(body, c.name);
            break;
        case Kind::Button:
            tk::button(body, c.name, c.caption, c.left, c.top, c.width, c.height);
            continue;
        case Kind::Combo:
            w = tk::comboBox(body, c.name);
            break;
        case Kind::Progress: {
            auto* bar = tk::control<QProgressBar>(body, c.name);
            bar->setTextVisible(false);
            bar->hide();
            w = bar;
            break;
        }
        case Kind::Drives:
            w = tk::driveList(body, c.name);
            break;
        case Kind::Folders:
            w = tk::folderList(body, c.name);
            break;
        case Kind::Files:
            w = tk::fileList(body, c.name);
            break;
        }
        tk::place(w, c.left, c.top, c.width, c.height);
    }
    // Lowering puts a frame under its siblings wherever its row stood in the table. With several
    // frames the last one lowered ends up at the very bottom.
    for (QWidget* frame : frames)
        frame->lower();
}

void bindAccessFile(platform::data::Connection& conn)
{
    conn.Close();
    // The connect text carries the password and names the file without its extension; the
    // file's path names it whole.
    try {
        conn.Open(shell::Dao_Connect);
    } catch (const platform::Failure&) {
        // Tried when the connect text fails; a Failure from this second attempt reaches the
        // caller.
        conn.Open(shell::Mdb_Path);
    }
}

} // namespace backup::kit
