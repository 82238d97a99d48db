#include "platform/toolkit/list_reads.h"
#include "platform/core/failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/key_codes.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace platform::toolkit {

namespace {

// What the clerk can type or choose in a window: each box with what it holds.
using Typed = QHash<QWidget*, QVariant>;

bool isBox(QWidget* w)
{
    // A list's own edit line is the list's.
    if (qobject_cast<QComboBox*>(w->parentWidget()))
        return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
}

Typed typedIn(QWidget* body)
{
    Typed typed;
    if (!body)
        return typed;
    for (QWidget* w : body->findChildren<QWidget*>())
        if (isBox(w)) {
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->isCheckable())
                continue;
            typed.insert(w, boxValue(w));
        }
    return typed;
}

void putBack(QWidget* box, const QVariant& value)
{
    if (auto* option = qobject_cast<QRadioButton*>(box)) {
        if (value.toInt() != 0)
            option->setChecked(true); // its group lets the others go
        return;
    }
    auto* list = qobject_cast<QComboBox*>(box);
    if (list && !list->isEditable()) {
        list->setCurrentIndex(list->findText(value.toString()));
        return;
    }
    showText(box, value.toString());
}

// What a read run again came to.
enum class Again { Failed, Read, Shown };

struct Unread {
    QPointer<QWidget> box;
    QPointer<Form> form;
    // Runs the read again; Failed while the store still fails it (told, and owed again).
    std::function<Again()> read;
    quint64 failedIn = 0; // the action it failed in
    bool lookUp = false;
    QPointer<QWidget> group; // a look-up's: the keys that look up the same thing
};

// The boxes the clerk typed or chose in since a look-up was asked for: kept through every
// retry that failed, so the one that reads at last leaves them as the clerk left them.
using Kept = QList<QPointer<QWidget>>;

constexpr const char* kGroup = "velmar.lookUpGroup";

// The look-up group of a key box, or of the key box holding `w` (a list's own edit line).
QWidget* groupOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* g = w->property(kGroup).value<QWidget*>())
            return g;
    return nullptr;
}

QList<Unread>& unread()
{
    static QList<Unread> reads;
    return reads;
}

// The list read of `box` owed.
void forget(const QWidget* box)
{
    unread().removeIf([box](const Unread& u) { return !u.box || (u.box == box && !u.lookUp); });
}

// The look-up of `group` owed.
void forgetLookUp(const QWidget* group)
{
    unread().removeIf([group](const Unread& u) { return !u.box || (u.lookUp && u.group == group); });
}

void owe(Unread u)
{
    u.form = formOf(u.box);
    u.failedIn = Action::current();
    unread().append(std::move(u));
}

// A look-up run; when the store failed it, owed with what the window shows after it, to be run
// again through `again`. `kept`: the boxes the clerk typed in since it was first asked for.
void runLookUp(QWidget* key, const Step& run, const Step& again, const Kept& kept = {})
{
    const QPointer<QWidget> box(key);
    const quint64 before = failedReads();
    run();
    if (!box || failedReads() == before)
        return;
    Form* form = formOf(box);
    const Typed left = typedIn(form ? form->body() : nullptr);
    QWidget* group = groupOf(box);
    Unread u{box, nullptr, {}, 0, true, group ? group : box.data()};
    u.read = [box, again, left, kept] {
        if (!box)
            return Again::Read;
        const quint64 failed = failedReads();
        Form* window = formOf(box);
        const QPointer<QWidget> body(window ? window->body() : nullptr);
        const Typed now = typedIn(body);
        // A key that holds something else by now (typed over, or emptied by another look-up)
        // no longer asks for what was owed.
        if (left.contains(box) && now.value(box) != left.value(box))
            return Again::Read;
        // What the clerk typed or chose since the look-up was asked for is the clerk's and
        // stays, however many retries failed in between; so does the box the clerk is in.
        Kept clerks = kept;
        for (auto [w, value] : now.asKeyValueRange())
            if (left.value(w) != value && !clerks.contains(w))
                clerks.append(w);
        Typed typed;
        for (const QPointer<QWidget>& w : clerks)
            if (w && now.contains(w))
                typed.insert(w, now.value(w));
        const QPointer<QWidget> focus(QApplication::focusWidget());
        runLookUp(box, again, again, clerks);
        for (auto [w, value] : typed.asKeyValueRange())
            if (body && body->isAncestorOf(w))
                putBack(w, value);
        if (focus && focus->isVisible() && focus != QApplication::focusWidget())
            attempt([&] { setFocusTo(focus); });
        return failedReads() == failed ? Again::Shown : Again::Failed;
    };
    forgetLookUp(u.group);
    owe(std::move(u));
}

} // namespace

namespace {

// A read of `box`; owed when the store failed it. Read again, it counts as shown when `seen`
// and the box then holds something else (a grid: whatever it read).
bool readOwingFailure(QWidget* box, const Step& read, Step readAgain, bool seen)
{
    try {
        read();
        forget(box);
        return true;
    } catch (const Failure& f) {
        countFailedRead();
        forget(box);
        const QPointer<QWidget> guarded(box);
        owe({box, nullptr, [guarded, again = std::move(readAgain), seen] {
                 if (!guarded)
                     return Again::Read;
                 const QVariant was = seen ? boxValue(guarded) : QVariant();
                 if (!readOwingFailure(guarded, again, again, seen))
                     return Again::Failed;
                 const QVariant now = guarded ? boxValue(guarded) : QVariant();
                 return seen && (!now.isValid() || now != was) ? Again::Shown : Again::Read;
             }});
        tellFailure(f.message());
        return false;
    }
}

} // namespace

bool readListOrTell(QWidget* box, const Step& read, Step readAgain)
{
    return readOwingFailure(box, read, std::move(readAgain), false);
}

bool readShownOrTell(QWidget* box, const Step& read)
{
    return readOwingFailure(box, read, read, true);
}

bool proposeOrTell(QLineEdit* box, std::function<QString()> next)
{
    return readOwingFailure(box, [box, next] { box->setText(next()); },
                            [guarded = QPointer<QLineEdit>(box), next] {
                                if (guarded && guarded->text().isEmpty())
                                    guarded->setText(next());
                            },
                            true);
}

void lookUp(QWidget* key, const Step& run, const Step& again)
{
    // The look-up set going again stands for the one owed.
    QWidget* group = groupOf(key);
    forgetLookUp(group ? group : key);
    runLookUp(key, run, again ? again : run);
}

void onLookUpKeyPress(QWidget* key, std::function<void(int& KeyAscii)> handler, QWidget* group)
{
    key->setProperty(kGroup, QVariant::fromValue(group ? group : key));
    onKeyPress(key, [key, handler](int& KeyAscii) {
        if (KeyAscii != vbKeyReturn) {
            handler(KeyAscii);
            return;
        }
        lookUp(key, [&] { handler(KeyAscii); }, [handler] {
            int enter = vbKeyReturn;
            handler(enter);
        });
    });
}

bool readListsAgain(Form* form, const QWidget* entered)
{
    if (!form)
        return false;
    // Only this load's reads: the controls of an unloaded one may still wait to be deleted.
    QWidget* body = form->body();
    QList<Unread> due;
    for (const Unread& u : unread())
        if (u.box && u.form == form && body && body->isAncestorOf(u.box) && u.failedIn != Action::current()) {
            if (u.lookUp && entered && u.group == groupOf(entered))
                continue; // the Enter looks it up itself
            due.append(u);
        }
    bool shown = false;
    for (const Unread& u : due) {
        if (!u.box)
            continue;
        // A read that runs again and fails again is owed again (readListOrTell and lookUp owe it).
        if (u.lookUp)
            forgetLookUp(u.group);
        else
            forget(u.box);
        shown = u.read() == Again::Shown || shown;
    }
    return shown;
}

bool readPending(const QWidget* box)
{
    for (const Unread& u : unread())
        if (u.box && u.box == box)
            return true;
    return false;
}

bool readsOwed(const QWidget* box)
{
    const Form* form = formOf(box);
    for (const Unread& u : unread())
        if (u.box && form && u.form == form)
            return true;
    return false;
}

bool tellIncomplete(const QWidget* box, const QString& notice)
{
    if (readsOwed(box))
        return false;
    msgBox(notice);
    return true;
}

} // namespace platform::toolkit
