/*
 * Puts an httplib server with the caller's routes on a loopback port picked by the system and runs
 * it on a thread of its own. The constructor binds the port, then waits up to about two seconds
 * for the listener, so url() has its port on return. The destructor stops the server, joins the
 * thread and deletes the certificate file of an https server.
 */
#include "LocalServer.h"

#include <chrono>
#include <cstring>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <unistd.h>

namespace gs::test {
namespace {

// Both pointers are owned by whoever receives the struct and need EVP_PKEY_free and X509_free.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

// A throw-away EC key and a certificate for IP 127.0.0.1, signed by itself.
Identity makeSelfSigned() {
    Identity id;
    id.key = EVP_EC_gen("P-256");
    id.cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(id.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(id.cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(id.cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(id.cert), 24 * 3600);
    X509_set_pubkey(id.cert, id.key);
    X509_NAME* name = X509_get_subject_name(id.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(id.cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, id.cert, id.cert, nullptr, nullptr, 0);
    for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
        // Splits at the first '=' only: basicConstraints gets the value critical,CA:TRUE.
        const char* eq = std::strchr(ext, '=');
        std::string key(ext, eq);
        X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &ctx, key.c_str(), eq + 1);
        X509_add_ext(id.cert, e, -1);
        X509_EXTENSION_free(e);
    }
    // Signing comes last because the signature covers the fields set above.
    X509_sign(id.cert, id.key, EVP_sha256());
    return id;
}

} // namespace

LocalServer::LocalServer(Setup routes, Mode mode) : https_(mode == Mode::HttpsSelfSigned) {
    if (https_) {
        Identity id = makeSelfSigned();
        // Process id and object address keep servers that exist at the same time from sharing a
        // file.
        certFile_ = std::filesystem::temp_directory_path() / ("gs-test-cert-" + std::to_string(::getpid()) + "-" +
                                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".pem");
        FILE* f = std::fopen(certFile_.c_str(), "w");
        if (!f) throw std::runtime_error("cannot write the test certificate");
        PEM_write_X509(f, id.cert);
        std::fclose(f);
        server_ = std::make_unique<httplib::SSLServer>(id.cert, id.key);
        // The server's TLS context holds its own references, so these can go.
        X509_free(id.cert);
        EVP_PKEY_free(id.key);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Short waits on idle connections, so that stopping the server does not wait for them.
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(1, 0);
    routes(*server_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the listener so that a destructor called early finds a running server to stop.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    // Set before the join so that handlers polling stopping() can return.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    if (!certFile_.empty()) std::filesystem::remove(certFile_);
}

std::string LocalServer::url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace gs::test
