/*
 * Checks which addresses the game agrees to open, what opening and sharing write to the log, and
 * what is remembered as last opened or shared. The log and the remembered values are shared by the
 * whole process, so the link tests compare counts taken before and after a call.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Links.h"
#include "platform/services/ShareSheet.h"

namespace gs {
namespace {

// The scheme is matched without regard to case and must be followed by "//" and a host; spaces and
// line breaks are refused anywhere in the address.
TEST(Links, OnlyWebAndStoreAddressesOpen) {
    for (const char* ok : {"http://example.org", "https://example.org/privacypolicy.txt", "HTTPS://Example.org/x?y=1",
                           "https://host:8080/store/apps/details?id=net.graveshift.game", "market://details?id=net.x",
                           "itms-apps://apps.example/app/id1"})
        EXPECT_TRUE(Links::isAllowed(ok)) << ok;
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end", "ftp://host/x", "data:text/html,hi",
          "mailto:a@b", "tel:123", "https:", "https://", "http:///path", "//host/x", "example.org", "https://host/a b",
          "https://host/\nSet-Cookie", "custom-app://open", "market:details"})
        EXPECT_FALSE(Links::isAllowed(bad)) << bad;
    // The prefix is 13 characters, so this address is kMaxLength + 13 long and fails on length
    // alone.
    EXPECT_FALSE(Links::isAllowed("https://host/" + std::string(Links::kMaxLength, 'a')));
}

TEST(Links, OpenLogsWhatItOpensAndWhatItRefuses) {
    const std::size_t opened = Log::countContaining("open link: https://example.org/a");
    EXPECT_TRUE(Links::open("https://example.org/a"));
    EXPECT_EQ(Log::countContaining("open link: https://example.org/a"), opened + 1);
    EXPECT_EQ(Links::lastOpened(), "https://example.org/a");

    const std::size_t refused = Log::countContaining("link refused: file:///etc/passwd");
    EXPECT_FALSE(Links::open("file:///etc/passwd"));
    EXPECT_EQ(Log::countContaining("link refused: file:///etc/passwd"), refused + 1);
    // A refusal leaves the last opened link as it was.
    EXPECT_EQ(Links::lastOpened(), "https://example.org/a");

    // A refused link with control characters cannot forge a log line of its own.
    const std::size_t forged = Log::countContaining("\nopen link");
    // The counted text starts with a line break, so the count would rise if the break were written
    // out raw.
    EXPECT_FALSE(Links::open("x:\nopen link: https://evil"));
    EXPECT_EQ(Log::countContaining("\nopen link"), forged);
}

TEST(ShareSheet, LogsSubjectAndText) {
    ShareSheet::shareText("Graveshift", "Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ https://x/y");
    EXPECT_EQ(ShareSheet::lastShared().subject, "Graveshift");
    EXPECT_EQ(Log::countContaining("share text/plain: subject \"Graveshift\" text \"Hey..! PLAY THIS AWESOME GAME."), 1u);
}

} // namespace
} // namespace gs
