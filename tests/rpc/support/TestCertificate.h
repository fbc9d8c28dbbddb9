#pragma once

#include <string>

// A self-signed certificate for 127.0.0.1 with its key, written as PEM files into a fresh
// private folder that goes with the object.
class TestCertificate
{
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool IsReady() const { return m_ready; }
    const std::string& CertificateFile() const { return m_certificate; }
    const std::string& KeyFile() const { return m_key; }

private:
    std::string m_folder;
    std::string m_certificate;
    std::string m_key;
    bool m_ready = false;
};
