/*
 * Redirects file descriptor 2 into a temporary file and puts it back in Stop, which reads the file
 * into m_text. Working on the descriptor rather than on a C++ stream also catches what C libraries
 * write. m_saved holds the real standard error and doubles as the state: -1 means no capture is
 * running.
 */
#include "StderrCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

StderrCapture::StderrCapture()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/stderr-capture-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return;
    m_folder = name.data();
    m_file = m_folder + "/stderr.txt";
    const int file = open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file == -1)
        return;
    // Text buffered before the capture has to reach the real standard error, not the file.
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    if (m_saved != -1 && dup2(file, STDERR_FILENO) == -1) {
        close(m_saved);
        m_saved = -1;
    }
    close(file);
}

StderrCapture::~StderrCapture()
{
    Stop();
    // Only what the constructor made: the file and its folder.
    if (!m_file.empty())
        unlink(m_file.c_str());
    if (!m_folder.empty())
        rmdir(m_folder.c_str());
}

const std::string& StderrCapture::Stop()
{
    if (m_saved == -1)
        return m_text;
    // The flush comes before descriptor 2 is restored, so that the last buffered text still lands
    // in the file.
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
    std::ifstream file(m_file, std::ios::binary);
    m_text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!m_text.empty()) {
        const ssize_t written = write(STDERR_FILENO, m_text.data(), m_text.size());
        (void)written; // the log's copy; the text is the answer
    }
    return m_text;
}
