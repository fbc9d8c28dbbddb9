#pragma once

#include "FileRef.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Access permissions of openDataFork.
enum ForkPermission : int8_t
{
    ForkReadPermission = 1,
    ForkWritePermission = 2,
    ForkReadWritePermission = 3
};

// A file of the PPD engine: its reference, volume, folder (or node) id and name, and its data
// fork (the file's bytes) opened at most once. There are no resource forks on this system: the
// resource-fork operations report that none can be opened. Status values are those of
// MacStatus.h. Not thread-safe.
class FileMac
{
public:
    FileMac() = default;  // not valid, no name
    // Valid when a non-empty name is given. The reference designates the file, or the folder
    // in which createDataFork makes it.
    FileMac(uint64_t volume, uint64_t directoryId, const char* name, const FileRef& reference);
    // The reference's volume, node id and name (at most 255 bytes).
    explicit FileMac(const FileRef& reference);
    FileMac(const FileMac&) = delete;
    FileMac& operator=(const FileMac&) = delete;
    virtual ~FileMac();

    bool valid() const { return m_valid; }
    int16_t getError() const { return m_lastError; }

    // The stored reference; false (reference unchanged) when there is none.
    virtual bool getFileInfo(FileRef& reference) const;
    virtual void getFileInfo(uint64_t& volume, uint64_t& directoryId, std::string& name) const;
    virtual const std::optional<FileRef>& getFileInfo() const { return m_reference; }
    // Copies the name and a NUL, cut to fit size bytes; returns buffer.
    virtual char* getFileName(char* buffer, std::size_t size) const;
    virtual bool exists() const;

    // Opens the file's bytes; a path that names no regular file (a FIFO, a device, a folder)
    // gives FileNotFoundErr at once.
    virtual int16_t openDataFork(ForkPermission permission);
    virtual int16_t closeDataFork();
    virtual int16_t createDataFork();
    virtual int getDataForkRefNum() const { return m_dataForkOpen ? m_dataFork : -1; }
    virtual bool dataForkOpen() const { return m_dataForkOpen; }
    // Write or read at the fork's current mark; length receives the bytes moved. A read that
    // ends at the end of the file gives EndOfFileErr.
    virtual int16_t dataForkWrite(const void* bytes, std::size_t& length);
    virtual int16_t dataForkRead(void* buffer, std::size_t& length);
    int64_t dataForkSize() const;  // the file's size in bytes, 0 when it cannot be read

    int16_t OpenResourceFork(ForkPermission permission);  // ResourceFileNotFoundErr
    bool ResourceForkOpen() const { return false; }
    int GetResourceForkRefNum() const { return -1; }
    bool Use() { return false; }
    bool Restore() { return false; }
    void CloseResourceFork() {}

protected:
    int16_t SetError(int16_t status) { return m_lastError = status; }

private:
    int16_t m_lastError = 0;
    bool m_valid = false;
    std::optional<FileRef> m_reference;
    uint64_t m_volume = 0;
    uint64_t m_directoryId = 0;
    std::string m_name;
    bool m_dataForkOpen = false;
    int m_dataFork = -1;  // file descriptor while open
};
