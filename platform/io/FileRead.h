#pragma once
// Reads a whole file through one open handle, up to a cap. (Asking for the size first and
// opening afterwards can mix two versions of a file that is being replaced meanwhile.)

#include <cstddef>
#include <filesystem>
#include <string>

namespace gs {

enum class FileRead { Ok, Missing, TooLarge };

FileRead readWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);

} // namespace gs
