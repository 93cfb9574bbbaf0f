// Delayed calls (Invoke, InvokeRepeating, CancelInvoke, IsInvoking) and coroutines started by
// name find their method in the reflection table only when they run: a misspelt name logs an
// error at that moment, in whatever run reaches it. This reads every source file of the game
// and checks each name written there against the components the game registers, so a typo
// fails here instead.
//
// A call on the component itself is checked against that component's type (and its bases); a
// call on another object against the type its variable is declared with, when the file says,
// and otherwise against every registered type. The name must be written in the call: a name
// held in a variable could not be checked, and fails as such.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace {

namespace fs = std::filesystem;

struct Call {
    std::string where; // file:line
    std::string receiver;
    std::string enclosingClass;
    std::string argument; // the first argument as written
    std::string file;     // the whole file, for the receiver's declaration
};

std::vector<Call> namedCalls() {
    static const std::regex kDefinition(R"(^[A-Za-z_][\w:<>,\s\*&]*?\b([A-Za-z_]\w*)::~?[A-Za-z_]\w*\s*\()");
    static const std::regex kCall(
        R"((?:\b([A-Za-z_]\w*)\s*(?:->|\.)\s*)?\b(?:Invoke|InvokeRepeating|CancelInvoke|IsInvoking|StartCoroutine)\s*\(([^,)]*))");
    std::vector<Call> calls;
    for (const char* folder : {"ads", "frontend", "game", "remote", "shell", "ui"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(GS_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream whole;
            whole << in.rdbuf();
            const std::string text = whole.str();
            std::istringstream lines(text);
            std::string line, enclosing;
            for (int number = 1; std::getline(lines, line); ++number) {
                std::smatch m;
                if (std::regex_search(line, m, kDefinition)) enclosing = m[1];
                const std::size_t first = line.find_first_not_of(" \t");
                if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
                for (auto it = std::sregex_iterator(line.begin(), line.end(), kCall); it != std::sregex_iterator(); ++it) {
                    const std::string arg = (*it)[2];
                    // A declaration passing a parameter through is no call.
                    if (arg.find("std::string_view") != std::string::npos || arg.find("Coroutine") != std::string::npos) continue;
                    calls.push_back({fs::relative(entry.path(), GS_SOURCE_DIR).string() + ":" + std::to_string(number), (*it)[1],
                                     enclosing, arg, text});
                }
            }
        }
    }
    return calls;
}

// The type a variable is declared with in the file ("InGameUIHandler* hud", "Ref<T> x"), if any.
const gs::TypeInfo* declaredType(const Call& c) {
    if (c.receiver.empty() || c.receiver == "this") return nullptr;
    const std::regex decl("\\b([A-Za-z_]\\w*)\\s*(?:>\\s*)?\\*?\\s*&?\\s*\\b" + c.receiver + "\\s*(?:=|;|\\)|,|\\{)");
    for (auto it = std::sregex_iterator(c.file.begin(), c.file.end(), decl); it != std::sregex_iterator(); ++it)
        if (const gs::TypeInfo* t = gs::TypeRegistry::instance().find((*it)[1].str())) return t;
    return nullptr;
}

bool anyTypeHas(const std::string& method) {
    for (const gs::TypeInfo* t : gs::TypeRegistry::instance().all())
        if (t->findMethod(method)) return true;
    return false;
}

TEST(NamedCallsTest, EveryNameWrittenInAScheduledCallIsAMethodOfItsComponent) {
    const std::vector<Call> calls = namedCalls();
    // The scan must see the game's calls at all: a pattern that stopped matching would pass
    // everything.
    ASSERT_GT(calls.size(), 40u);
    static const std::regex kLiteral("\"([^\"]*)\"");
    int checked = 0;
    for (const Call& c : calls) {
        SCOPED_TRACE(c.where + ": " + c.argument);
        if (c.argument.find_first_not_of(" \t") == std::string::npos) continue; // CancelInvoke(): all of them
        std::vector<std::string> names;
        for (auto it = std::sregex_iterator(c.argument.begin(), c.argument.end(), kLiteral); it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1]);
        if (names.empty()) {
            // StartCoroutine(routine()) hands over a coroutine the compiler already checked.
            if (c.argument.find('(') != std::string::npos) continue;
            ADD_FAILURE() << "the method is named by a variable, which cannot be checked: write the name in the call";
            continue;
        }
        const gs::TypeInfo* own =
            c.receiver.empty() || c.receiver == "this" ? gs::TypeRegistry::instance().find(c.enclosingClass) : declaredType(c);
        for (const std::string& name : names) {
            ++checked;
            if (own)
                EXPECT_NE(own->findMethod(name), nullptr) << own->name << " has no reflected method " << name;
            else
                EXPECT_TRUE(anyTypeHas(name)) << "no component has a reflected method " << name;
        }
    }
    EXPECT_GT(checked, 40);
}

} // namespace
