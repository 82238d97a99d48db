#include "platform/toolkit/list_reads.h"
#include "platform/core/failure.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/key_router.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform::toolkit {

namespace {

struct Unread {
    QPointer<QWidget> box;
    QPointer<Form> form;
    Step read;
    quint64 failedIn = 0; // the action it failed in
};

QList<Unread>& unread()
{
    static QList<Unread> lists;
    return lists;
}

void forget(const QWidget* box)
{
    unread().removeIf([box](const Unread& u) { return !u.box || u.box == box; });
}

} // namespace

bool readListOrTell(QWidget* box, const Step& read, Step readAgain)
{
    try {
        read();
        forget(box);
        return true;
    } catch (const Failure& f) {
        forget(box);
        unread().append({box, formOf(box), std::move(readAgain), Action::current()});
        tellFailure(f.message());
        return false;
    }
}

void readListsAgain(Form* form)
{
    if (!form)
        return;
    // Only this load's lists: the controls of an unloaded one may still wait to be deleted.
    QWidget* body = form->body();
    QList<Unread> due;
    for (const Unread& u : unread())
        if (u.box && u.form == form && body && body->isAncestorOf(u.box) && u.failedIn != Action::current())
            due.append(u);
    for (const Unread& u : due)
        if (u.box)
            readListOrTell(u.box, u.read, u.read);
}

bool readPending(const QWidget* box)
{
    for (const Unread& u : unread())
        if (u.box && u.box == box)
            return true;
    return false;
}

} // namespace platform::toolkit
