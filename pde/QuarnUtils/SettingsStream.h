#pragma once

#include <cstddef>

// What the settings store needs of a stream to save itself to and read itself from. The engine
// has no stream of its own; callers provide one.
class SettingsStream
{
public:
    virtual ~SettingsStream() = default;

    virtual bool IsReady() const = 0;
    virtual bool Write(const void* bytes, std::size_t length) = 0;
    virtual bool Read(void* buffer, std::size_t length) = 0;  // true when length bytes were read
    virtual std::size_t Size() const = 0;
};
