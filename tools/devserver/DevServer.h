#pragma once
// Serves a folder over plain http on 127.0.0.1 for development builds: the game's configured
// remote addresses point here. Only GET and HEAD, only regular files inside the folder (no
// "..", no hidden files, no links leading out). In .xml documents the text "{{server}}" becomes
// the server's own address, so documents can name pictures on whatever port the server got.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace gs {

class DevServer {
public:
    explicit DevServer(std::filesystem::path root);
    ~DevServer();

    // Binds 127.0.0.1:port (0 picks a free port) and serves on a thread of its own. Returns the
    // port, or 0 when it cannot bind.
    int start(int port);
    void stop();

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Blocks until stop() is called from another thread.
    void wait();

private:
    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> waiting_{false};
};

} // namespace gs
