// graveshift-devserver --port PORT [--root DIR]
//
// Serves the development copies of the remote documents and pictures (content/remote/) on
// 127.0.0.1:PORT until interrupted. PORT 0 picks a free port. The first line on standard
// output is "serving DIR on http://127.0.0.1:PORT", for scripts that start it.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "tools/devserver/DevServer.h"

#ifndef GS_CONTENT_DIR
#define GS_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    int port = -1;
    std::filesystem::path root = std::filesystem::path(GS_CONTENT_DIR) / "remote";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            const long p = std::strtol(argv[++i], &end, 10);
            if (!end || *end || p < 0 || p > 65535) {
                std::cerr << "devserver: bad port " << argv[i] << "\n";
                return 2;
            }
            port = int(p);
        } else if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            std::cerr << "usage: graveshift-devserver --port PORT [--root DIR]\n";
            return 2;
        }
    }
    if (port < 0) {
        std::cerr << "usage: graveshift-devserver --port PORT [--root DIR]\n";
        return 2;
    }
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "devserver: no folder " << root << "\n";
        return 2;
    }

    // Ctrl-C and kill end the server from a thread of its own (stop() is not signal-safe).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    gs::DevServer server(root);
    if (!server.start(port)) {
        std::cerr << "devserver: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "serving " << root.string() << " on " << server.base() << std::endl;

    std::thread([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    }).detach();
    server.wait();
    return 0;
}
