#pragma once
// A web server on 127.0.0.1 for download tests: plain http, or https with a certificate made on
// the spot for 127.0.0.1 and signed by nobody the system trusts.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace gs::test {

class LocalServer {
public:
    enum class Mode { Http, HttpsSelfSigned };
    using Setup = std::function<void(httplib::Server&)>;

    explicit LocalServer(Setup routes, Mode mode = Mode::Http);
    ~LocalServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // PEM file of the https server's certificate (for a client that is told to trust it).
    const std::filesystem::path& certificateFile() const { return certFile_; }
    // Set when the server stops; slow handlers poll it so that shutting down never hangs.
    const std::atomic<bool>& stopping() const { return stopping_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool https_ = false;
    std::filesystem::path certFile_;
    std::atomic<bool> stopping_{false};
};

} // namespace gs::test
