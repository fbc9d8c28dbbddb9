#pragma once

#include <optional>
#include <string>

// The user's private folder of the workflow editor's exchange files "<stem>.xml" (a workflow's
// data) and "<stem>.out" (the editor's result). Stems come from the workflow server and the job
// settings, so each becomes a file name by a fixed reversible encoding: the bytes '/', '.', '%'
// and control bytes turn into "%XX" (upper-case hex), every other byte stays; no name holds "/",
// ".." or NUL. Files are opened, removed and moved without following symbolic links. The folder
// is kept across windows, so a fetched workflow is reused by its next edit.
class WorkflowExchangeFolder
{
public:
    // "$XDG_RUNTIME_DIR/propdeck-workflow" when XDG_RUNTIME_DIR is an absolute path, else
    // "<dataFolder>/Workflow"; created owner-only. None when it cannot be made, or when what
    // stands there is a link, another user's or writable by others.
    static std::optional<WorkflowExchangeFolder> Open(const std::string& dataFolder);

    static std::string FileStem(const std::string& stem);

    const std::string& Path() const { return m_path; }
    std::string XmlPath(const std::string& stem) const;
    std::string OutPath(const std::string& stem) const;
    // The stem's ".xml" file can be opened for reading (a link does not count).
    bool HasXml(const std::string& stem) const;
    // A missing file is no error.
    void RemoveXml(const std::string& stem) const;
    // The editor's result replaces the ".xml" file; false when there is none.
    bool MoveOutToXml(const std::string& stem) const;

private:
    explicit WorkflowExchangeFolder(std::string path) : m_path(std::move(path)) {}

    std::string m_path;
};
