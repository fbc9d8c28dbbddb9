/*
 * Wraps one dynamic loader handle, which is null while nothing is open. A handle that is closed or
 * moved away is exchanged for null at once, so the destructor of an emptied object closes nothing.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_error(std::move(other.m_error))
{}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

SharedLibrary::~SharedLibrary()
{
    Close();
}

bool SharedLibrary::Open(const std::string& path, Symbols symbols, Unloading unloading)
{
    Close();
    int flags = RTLD_NOW | (symbols == Symbols::Global ? RTLD_GLOBAL : RTLD_LOCAL);
    // RTLD_NODELETE keeps the code and its static data mapped even though Close still hands the
    // handle back through dlclose.
    if (unloading == Unloading::AtExit)
        flags |= RTLD_NODELETE;
    m_handle = dlopen(path.c_str(), flags);
    const char* reason = m_handle == nullptr ? dlerror() : nullptr;
    m_error = reason != nullptr ? reason : "";
    return m_handle != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const
{
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}

void SharedLibrary::Close()
{
    if (m_handle != nullptr)
        dlclose(std::exchange(m_handle, nullptr));
}
