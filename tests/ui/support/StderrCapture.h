#pragma once

#include <string>

// What the process writes to its standard error (file descriptor 2) while the object lives, the
// toolkit's and GLib's warnings included. The text goes through a file in a folder of its own
// under the temporary folder, which the object removes; Stop hands the text on to the real
// standard error too, so nothing is lost from the test's log. GUI thread only; one at a time.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();

    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture (once) and answers what was written; later calls answer the same.
    const std::string& Stop();
    // Whether the capture runs (its folder and file could be made).
    bool IsCapturing() const { return m_saved != -1; }

private:
    std::string m_folder;
    std::string m_file;
    int m_saved = -1; // the real standard error while capturing
    std::string m_text;
};
