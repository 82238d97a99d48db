/*
 * Opens windows and reports by name, falling back to a simple captioned window when the name is
 * not known to the form or report registry. While an open hook is set, openWindow and showReport
 * pass it the kind and the name and open nothing themselves; windowNamed does not consult it.
 * Placeholders are kept by name, so repeated requests reach the same window while it lives.
 */
#include "shell/navigation.h"

#include "platform/core/failure.h"
#include "platform/report/report.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <map>

namespace shell {

using platform::toolkit::Form;

namespace {

// Stands in for a window or report whose subsystem is not built yet.
class PlaceholderWindow : public Form {
    Q_OBJECT
public:
    explicit PlaceholderWindow(const QString& name) : name_(name) { setObjectName(name); }

protected:
    void buildControls(QWidget* body) override
    {
        setCaption(name_);
        setClientTwips(6000, 2400);
        auto* layout = new QVBoxLayout(body);
        auto* label = platform::toolkit::control<QLabel>(body, QStringLiteral("Label1"));
        label->setText(name_);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

private:
    QString name_;
};

std::map<QString, QPointer<PlaceholderWindow>>& placeholders()
{
    static std::map<QString, QPointer<PlaceholderWindow>> table;
    return table;
}

Form& placeholder(const QString& name)
{
    // The QPointer turns null when its window is destroyed, so the next request builds a new one
    // instead of using a dangling pointer.
    QPointer<PlaceholderWindow>& slot = placeholders()[name];
    if (!slot)
        slot = new PlaceholderWindow(name);
    slot->Load();
    return *slot;
}

OpenHook& openHook()
{
    static OpenHook hook;
    return hook;
}

} // namespace

Form& windowNamed(const QString& name)
{
    // Either an existing instance or a registration is enough to use the real form.
    if (forms::peek(name) || forms::isRegistered(name))
        return forms::get(name);
    return placeholder(name);
}

void openWindow(const QString& name)
{
    if (openHook()) {
        openHook()(QStringLiteral("window"), name);
        return;
    }
    windowNamed(name).Show();
}

void showReport(const QString& name)
{
    if (openHook()) {
        openHook()(QStringLiteral("report"), name);
        return;
    }
    if (platform::report::Report* report = platform::report::reports::get(name)) {
        report->Show();
        return;
    }
    placeholder(name).Show();
}

void setOpenHook(OpenHook hook)
{
    // An empty hook restores normal opening.
    openHook() = std::move(hook);
}

bool isPlaceholder(const Form* window)
{
    return qobject_cast<const PlaceholderWindow*>(window) != nullptr;
}

Form* placeholderFor(const QString& name)
{
    // Uses find because operator[] would add an empty entry for a mere question.
    auto it = placeholders().find(name);
    return it == placeholders().end() ? nullptr : it->second.data();
}

} // namespace shell

#include "navigation.moc"
