/*
 * Answers GET requests with files read from one folder. The constructor installs a single
 * catch-all handler, which resolves the path, reads the whole file and fills in the server's
 * address in .xml text. start() binds before it launches the listening thread, so the port is
 * known by the time a request is handled. The thread is joined by stop() or by wait(), and
 * waiting_ decides which.
 */
#include "tools/devserver/DevServer.h"

#include <fstream>
#include <httplib.h>
#include <iostream>
#include <sstream>

namespace gs {
namespace {

// The comparison is case-sensitive, so "a.PNG" goes out as application/octet-stream.
const char* contentType(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".xml") return "text/xml; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".html") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// The file a request path names, or an empty path when it names nothing servable.
std::filesystem::path resolve(const std::filesystem::path& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return {};
    std::filesystem::path rel;
    std::stringstream parts(requestPath.substr(1));
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        // One bad segment rejects the whole path: "/a/../b.xml" fails at "..", even though it
        // would land inside the root.
        if (part.front() == '.' || part.find('\\') != std::string::npos || part.find('\0') != std::string::npos) return {};
        rel /= part;
    }
    if (rel.empty()) return {};
    std::error_code ec;
    const auto file = std::filesystem::weakly_canonical(root / rel, ec);
    const auto base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return {};
    // Links are already followed here. Comparing whole components keeps /srv/remote2 from passing
    // as a child of /srv/remote, which a plain string prefix would allow.
    auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (end != base.end() || !std::filesystem::is_regular_file(file, ec)) return {};
    return file;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern
    // cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

DevServer::DevServer(std::filesystem::path root) : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        const auto file = resolve(root_, req.path);
        if (file.empty()) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
        } else {
            std::string body = readFile(file);
            // The address is built per request because the port is unknown until start() has
            // bound.
            if (file.extension() == ".xml") replaceAll(body, "{{server}}", base());
            res.set_content(body, contentType(file));
        }
        std::cerr << "devserver: " << req.method << " " << req.path << " " << (res.status < 0 ? 200 : res.status) << "\n";
    };
    server_->Get(".*", serve);
    server_->set_keep_alive_timeout(1);
}

DevServer::~DevServer() { stop(); }

int DevServer::start(int port) {
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : 0);
    if (port_ <= 0) {
        port_ = 0;
        return 0;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to about two seconds for the loop to run, so that a stop() soon after start() finds
    // a running server.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void DevServer::stop() {
    if (server_) server_->stop();
    // While wait() joins the serving thread, only it may.
    if (!waiting_ && thread_.joinable()) thread_.join();
}

void DevServer::wait() {
    // Set before the join, so that a stop() from another thread leaves the join to this one.
    waiting_ = true;
    if (thread_.joinable()) thread_.join();
    waiting_ = false;
}

} // namespace gs
