#pragma once
// The automation console's command table. The app owns the console itself; each subsystem adds
// the commands it serves (click, touch, screenshot, aim, net ...) so the console stays complete
// without the app knowing every subsystem. A command that nobody registered answers
// "err <reason>".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct CommandReply {
    bool ok = true;
    std::string text;
    static CommandReply Ok(std::string text = {}) { return {true, std::move(text)}; }
    static CommandReply Err(std::string reason) { return {false, std::move(reason)}; }
};

class Commands {
public:
    using Handler = std::function<CommandReply(const std::vector<std::string>& args)>;

    // Later registrations of the same name replace earlier ones.
    static void add(std::string name, Handler handler);
    static const Handler* find(std::string_view name);
    static std::vector<std::string> names();

    // Splits a console line into words; double quotes group words ("Btn Play").
    static std::vector<std::string> split(std::string_view line);
    // Runs one line: "ok VALUE" / "err REASON" as the console prints it.
    static CommandReply run(std::string_view line);
    static std::string format(const CommandReply& reply);
};

} // namespace gs
