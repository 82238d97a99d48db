#pragma once
#include "platform/toolkit/form.h"

#include <QString>
#include <typeindex>

namespace platform::toolkit::forms {

namespace detail {
using Factory = Form* (*)();
bool registerForm(std::type_index type, const QString& name, Factory make);
Form& instance(std::type_index type, Factory make);
Form* existing(std::type_index type);
template <class T> Form* make() { return new T; }
} // namespace detail

// The default instance of T, made on first use and loaded if it is not loaded: using a window
// loads it, as naming a VB form does.
template <class T> T& get()
{
    T& form = static_cast<T&>(detail::instance(typeid(T), &detail::make<T>));
    form.Load();
    return form;
}

// The same by registered class name ("Form3"); throws platform::Failure for an unknown name.
Form& get(const QString& className);
// Whether a window class of that name is registered.
bool isRegistered(const QString& className);

// The default instance if it was ever made, without making or loading it.
template <class T> T* peek() { return static_cast<T*>(detail::existing(typeid(T))); }
Form* peek(const QString& className);

// Tests: unloads every window without running handlers and destroys every default instance.
void destroyAll();

template <class T> bool registerForm(const QString& name)
{
    return detail::registerForm(typeid(T), name, &detail::make<T>);
}

} // namespace platform::toolkit::forms

namespace forms = platform::toolkit::forms;

// Registers a window class under its name, for forms::get("Name"). Use once, in its .cpp.
#define VELMAR_FORM(Class)                                                                           \
    [[maybe_unused]] static const bool velmar_form_registered_##Class =                            \
        ::platform::toolkit::forms::registerForm<Class>(QStringLiteral(#Class))
