/*
 * Keeps one process-wide map from command name to handler and turns console lines into calls on
 * it. run() splits a line, looks up its first word and passes the other words as arguments, and
 * format() turns the reply into printable text.
 */
#include "platform/core/Commands.h"

#include <map>

namespace gs {
namespace {
// A function-local static is built on first use, so add() also works from static initialisers. The
// transparent std::less<> lets find() search by string_view without building a string.
std::map<std::string, Commands::Handler, std::less<>>& table() {
    static std::map<std::string, Commands::Handler, std::less<>> t;
    return t;
}
} // namespace

void Commands::add(std::string name, Handler handler) { table()[std::move(name)] = std::move(handler); }

const Commands::Handler* Commands::find(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> Commands::names() {
    std::vector<std::string> out;
    for (auto& [n, h] : table()) out.push_back(n);
    return out;
}

// 'any' marks that a word has begun, so runs of blanks yield nothing while "" yields an empty
// word. For example, click "Btn Play" gives click and Btn Play; an unclosed quote runs to the end
// of the line.
std::vector<std::string> Commands::split(std::string_view line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && !quoted) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) words.push_back(cur);
    return words;
}

CommandReply Commands::run(std::string_view line) {
    auto words = split(line);
    if (words.empty()) return CommandReply::Err("empty command");
    const Handler* h = find(words[0]);
    if (!h) return CommandReply::Err("unknown command '" + words[0] + "'");
    std::vector<std::string> args(words.begin() + 1, words.end());
    try {
        return (*h)(args);
    } catch (const std::exception& e) {
        return CommandReply::Err(std::string("failed: ") + e.what());
    }
}

std::string Commands::format(const CommandReply& reply) {
    std::string s = reply.ok ? "ok" : "err";
    // An empty text gives a bare ok or err without a trailing space.
    if (!reply.text.empty()) {
        s += ' ';
        for (char c : reply.text) s += (c == '\n' || c == '\r') ? ' ' : c; // one line per command
    }
    return s;
}

} // namespace gs
