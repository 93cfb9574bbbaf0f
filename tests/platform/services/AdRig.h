#pragma once
// A stage, an SDK substitute and a log of the events it delivered, stepped like frames.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdTestSettings.h"
#include "platform/services/TestAdStage.h"

namespace gs::test {

template <class Sdk>
struct AdRig {
    explicit AdRig(AdTestSettings s = {}) : settings(s), sdk(std::make_unique<Sdk>(s, &stage)) {}

    // Runs frames of 1/60 s for `seconds`, the stage first as the services pump does.
    void run(double seconds) {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) frame();
    }
    void frame() {
        stage.update(1.0 / 60.0);
        sdk->update(1.0 / 60.0);
    }
    // A recorder for an event: appends its name (and argument) to `events`.
    auto note(std::string name) {
        return [this, name](const auto&... args) {
            std::string e = name;
            ((e += ":" + describe(args)), ...);
            events.push_back(e);
        };
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    AdTestSettings settings;
    TestAdStage stage;
    std::unique_ptr<Sdk> sdk;
    std::vector<std::string> events;

private:
    static std::string describe(const std::string& s) { return s; }
    static std::string describe(bool b) { return b ? "true" : "false"; }
    template <class T>
    static auto describe(const T& v) -> decltype(v.description, std::string()) {
        return std::to_string(v.code) + " " + v.description;
    }
    template <class T>
    static auto describe(const T& v) -> decltype(v.rewardName, std::string()) {
        return v.rewardName + " " + std::to_string(v.rewardAmount);
    }
    template <class T>
    static auto describe(const T& v) -> decltype(v.type, std::string()) {
        return v.type + " " + std::to_string(int(v.amount));
    }
};

} // namespace gs::test
