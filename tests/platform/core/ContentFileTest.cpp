/*
 * Checks how content files are read whole, listed and streamed, using real files in a temporary
 * folder. Each test writes its own input through write() and then looks at the result code, the
 * output string and the error text together. The folder is made anew before each test and removed
 * after it, so no test depends on another's files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/ContentFile.h"

namespace fs = std::filesystem;
using gs::ContentFile;

namespace {

class ContentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs each case in a process of its own, side by side: a folder per case and process.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("gs_content_file_test_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // This folder's name ends in .json on purpose: the listing test must leave it out although
        // the suffix matches.
        fs::create_directories(dir_ / "sub.json");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps line ends as given. The temporary stream closes at the end of the
        // statement, so the bytes are in the file before the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(ContentFileTest, ReadsWholeFilesByteForByteUpToTheirCap) {
    // The length 15 is passed because a plain C string would end at the NUL after "nul". With the
    // 200000 filler bytes the file holds 200015.
    const std::string bytes = std::string("line\r\nnul\0here\xff", 15) + std::string(200000, 'x');
    const auto file = write("big.bin", bytes);
    std::string out, err;
    EXPECT_EQ(ContentFile::read(file, out, ContentFile::kDefaultMaxBytes, &err), ContentFile::Result::Ok) << err;
    EXPECT_EQ(out, bytes);

    struct Case {
        std::size_t cap;
        // The cap is inclusive: 200015 succeeds and 200014 is too large. A cap of 0 means no bytes
        // at all, not "no limit".
        ContentFile::Result want;
    } cases[] = {{bytes.size(), ContentFile::Result::Ok},
                 {bytes.size() - 1, ContentFile::Result::TooLarge},
                 {0, ContentFile::Result::TooLarge}};
    for (const Case& c : cases) {
        // Filled beforehand, so an empty string after a refusal proves that read cleared it.
        out = "stale";
        err.clear();
        EXPECT_EQ(ContentFile::read(file, out, c.cap, &err), c.want) << c.cap;
        if (c.want != ContentFile::Result::Ok) {
            EXPECT_TRUE(out.empty()) << "nothing half-read is handed on";
            EXPECT_NE(err.find("big.bin"), std::string::npos) << err;
        }
    }

    const auto empty = write("empty.json", "");
    EXPECT_EQ(ContentFile::read(empty, out), ContentFile::Result::Ok);
    EXPECT_TRUE(out.empty());
}

TEST_F(ContentFileTest, MissingFilesAreNamedAndNotThere) {
    std::string out = "stale", err;
    EXPECT_EQ(ContentFile::read(dir_ / "absent.json", out, ContentFile::kDefaultMaxBytes, &err), ContentFile::Result::Missing);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("absent.json"), std::string::npos) << err;
    EXPECT_FALSE(ContentFile::exists(dir_ / "absent.json"));
    EXPECT_TRUE(ContentFile::exists(write("here.json", "{}")));
}

TEST_F(ContentFileTest, ListsTheFilesOfAFolderWithASuffixInOrder) {
    // Written out of order, so a.json coming first shows that the list is sorted. d.json.bak
    // contains the suffix but does not end with it.
    write("b.json", "{}");
    write("a.json", "{}");
    write("c.txt", "");
    write("d.json.bak", "");
    const auto files = ContentFile::list(dir_, ".json");
    ASSERT_EQ(files.size(), 2u) << "folders and other suffixes are left out";
    EXPECT_EQ(files[0].filename(), "a.json");
    EXPECT_EQ(files[1].filename(), "b.json");
    EXPECT_TRUE(ContentFile::list(dir_ / "absent", ".json").empty());
}

TEST_F(ContentFileTest, StreamsAFileInPieces) {
    const std::string bytes(100000, 'q');
    ContentFile::Stream in(write("scene.json", bytes));
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.size(), 100000);
    std::string got;
    // The file is no multiple of the buffer: full reads give 24 pieces of 4096 bytes and a last
    // one of 1696. A read of 0 bytes ends the loop.
    char piece[4096];
    while (std::size_t n = in.read(piece, sizeof piece)) got.append(piece, n);
    EXPECT_EQ(got, bytes);
    EXPECT_FALSE(ContentFile::Stream(dir_ / "absent.json").isOpen());
}

} // namespace
