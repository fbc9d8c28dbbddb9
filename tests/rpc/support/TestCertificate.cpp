/*
 * Builds a short-lived P-256 certificate with OpenSSL and writes it and its key to a temporary
 * folder. The constructor reports failure only through IsReady, which turns true once both files
 * are written.
 */
#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Writes the key, unencrypted, when one is given, otherwise the certificate.
bool WritePem(const std::string& path, EVP_PKEY* key, X509* certificate)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = key != nullptr
                             ? PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                             : PEM_write_X509(file, certificate) == 1;
    std::fclose(file);
    return written;
}

bool AddAltName(X509* certificate, const char* value)
{
    X509V3_CTX context;
    // The certificate is its own issuer, so it fills both places.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, value);
    if (extension == nullptr)
        return false;
    // X509_add_ext stores a copy, so the extension is freed here either way.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

} // namespace

TestCertificate::TestCertificate()
{
    std::string folder = (std::filesystem::temp_directory_path() / "ccore-tls-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        return;
    // Set only once the folder exists, so the destructor removes nothing otherwise.
    m_folder = folder;
    m_certificate = m_folder + "/server.pem";
    m_key = m_folder + "/server.key";
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (key == nullptr || certificate == nullptr) {
        EVP_PKEY_free(key);
        X509_free(certificate);
        return;
    }
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from a minute ago, which tolerates small clock differences, until an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    // The alternative name must be added before signing, because the signature covers the
    // extensions.
    m_ready = AddAltName(certificate, "IP:127.0.0.1") &&
              X509_sign(certificate, key, EVP_sha256()) > 0 && WritePem(m_key, key, nullptr) &&
              WritePem(m_certificate, nullptr, certificate);
    // The certificate holds its own reference to the key.
    EVP_PKEY_free(key);
    X509_free(certificate);
}

TestCertificate::~TestCertificate()
{
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}
