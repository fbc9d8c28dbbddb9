#pragma once

#include <string>

// A shared library loaded at run time: opened with its symbols bound at once and closed when the
// object ends or opens another; unless opened to stay, closing unloads it once no other owner
// holds it. Functions are looked up by name. One thread uses an object.
class SharedLibrary
{
public:
    // Whether the library's symbols also resolve the symbols of libraries loaded after it.
    enum class Symbols
    {
        Local,
        Global,
    };
    // Whether closing may unload the library, or it stays loaded until the program ends, so that
    // its own clean-up runs at exit with the program's.
    enum class Unloading
    {
        OnClose,
        AtExit,
    };

    SharedLibrary() = default;
    SharedLibrary(const std::string& path, Symbols symbols) { Open(path, symbols); }
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // Closes the library held, then opens the file at `path`; false when it could not be opened.
    bool Open(const std::string& path, Symbols symbols, Unloading unloading = Unloading::OnClose);
    bool IsOpen() const { return m_handle != nullptr; }
    // Why the last Open failed, in the dynamic loader's words; empty after one that succeeded.
    const std::string& Error() const { return m_error; }

    // The symbol's address; null when no library is open or it lacks the symbol.
    void* Symbol(const char* name) const;
    // Sets `function` to the function of that name; false (and null) when there is none.
    template <typename Function> bool LookUp(const char* name, Function& function) const
    {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

private:
    void Close();

    void* m_handle = nullptr;
    std::string m_error;
};
