/*
 * Keeps one default instance per window class in two tables: entries by C++ type, and class names
 * leading to those types. Registration fills both, while a typed get can add an entry by bringing
 * its own factory. Lookup by name ends at the same instance, which is made on first use and then
 * loaded. Entries are never erased; only their instances come and go.
 */
#include "platform/toolkit/forms.h"
#include "platform/core/failure.h"
#include "platform/toolkit/mdi_host.h"

#include <QPointer>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <typeinfo>

namespace platform::toolkit::forms {

namespace {

struct Entry {
    QString name;
    detail::Factory make = nullptr;
    QPointer<Form> instance;
};

// std::map: entries stay put while a window's constructor makes other windows.
std::map<std::type_index, Entry>& entries()
{
    // Built on first call, because registrations run from static initializers in other source
    // files, whose order is not fixed.
    static std::map<std::type_index, Entry> table;
    return table;
}

std::map<QString, std::type_index>& names()
{
    static std::map<QString, std::type_index> table;
    return table;
}

// The class's own name, without its namespace, for a window that was never registered.
QString shortClassName(const Form* form)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*form).name(), nullptr, nullptr, &status);
    QString full = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(*form).name());
    std::free(demangled);
    return full.mid(full.lastIndexOf(u':') + 1);
}

std::type_index typeNamed(const QString& className)
{
    auto it = names().find(className);
    if (it == names().end())
        throw platform::Failure(QStringLiteral("no window class named \"%1\"").arg(className));
    return it->second;
}

} // namespace

namespace detail {

bool registerForm(std::type_index type, const QString& name, Factory make)
{
    Entry& entry = entries()[type];
    entry.name = name;
    entry.make = make;
    names().insert_or_assign(name, type);
    return true;
}

Form& instance(std::type_index type, Factory make)
{
    Entry& entry = entries()[type];
    if (!entry.make)
        entry.make = make;
    // The QPointer turns null when the window is deleted elsewhere, and the next use makes a new
    // one.
    if (!entry.instance) {
        // The instance is stored only after the constructor returns, so a constructor must not ask
        // for its own default instance.
        Form* form = entry.make();
        entry.instance = form;
        if (form->objectName().isEmpty())
            form->setObjectName(entry.name.isEmpty() ? shortClassName(form) : entry.name);
    }
    return *entry.instance;
}

Form* existing(std::type_index type)
{
    auto it = entries().find(type);
    return it == entries().end() ? nullptr : it->second.instance.data();
}

} // namespace detail

Form& get(const QString& className)
{
    const std::type_index type = typeNamed(className);
    // No factory is needed: a name is in the table only after registerForm has stored one.
    Form& form = detail::instance(type, nullptr);
    form.Load();
    return form;
}

bool isRegistered(const QString& className) { return names().find(className) != names().end(); }

Form* peek(const QString& className)
{
    auto it = names().find(className);
    return it == names().end() ? nullptr : detail::existing(it->second);
}

void destroyAll()
{
    // Children before the main window that holds them.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& [type, entry] : entries()) {
            Form* form = entry.instance;
            if (form && (pass == 1 || !qobject_cast<MdiHost*>(form))) {
                // Cleared before the delete, so a peek made during destruction does not find the
                // dying window.
                entry.instance = nullptr;
                delete form;
            }
        }
    }
}

} // namespace platform::toolkit::forms
