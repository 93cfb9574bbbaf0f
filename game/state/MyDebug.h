#pragma once
// Diagnostic lines that only reach the log on a device switched into logging by the stored
// setting "islog" = "true", so release players pay nothing for them but a store read.

#include <string_view>

class MyDebug {
public:
    MyDebug() = delete;
    static void Log(std::string_view text);
};
