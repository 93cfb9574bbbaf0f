#pragma once
// A loopback server for the remote documents and a small world holding a configuration
// controller with plain pages, for the remote tests.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "../platform/io/LocalServer.h"
#include "remote/ZAROConfigs.h"
#include "remote/ZAROMoreGames.h"

namespace gs::test {

// What the server answers, per path; a path with no entry answers 404. Hits are counted.
class RemoteServer {
public:
    RemoteServer();
    void serve(const std::string& path, std::string body, int status = 200);
    void clear();
    int hits(const std::string& path);
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }

private:
    struct Answer {
        std::string body;
        int status = 200;
    };
    std::mutex m_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
    std::unique_ptr<LocalServer> server_;
};

// A remote configuration document with the given attribute texts.
struct ConfigDoc {
    std::string showMenuAd = "1", adsActive = "1", pagetype = "1_1_1_1_1_1", rate = "3 8", share = "2 5";
    std::string text() const;
};
std::string menuAdDoc(const std::string& origin);

class RemoteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The controller on an object with plain pages (all inactive but the loading page).
    ZAROConfigs* makeController();
    ZAROMoreGames* addMoreGames(int icons = 4);
    GameObject* page(const std::string& name) const;
    bool shown(const std::string& name) const;

    void frame();
    void run(double seconds);
    // Lets the running download end without moving game time, then runs one frame.
    void awaitDownload(ZAROConfigs* c);
    // The controller started and its configuration download over (read in the next frame).
    ZAROConfigs* startedWith(const std::string& config);

    inline static RemoteServer* server = nullptr;
    std::filesystem::path dir;
    GameObject* root = nullptr;
    std::map<std::string, GameObject*> pages;
};

} // namespace gs::test
