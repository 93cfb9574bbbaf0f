// The save notice: on screen while the settings store refuses writes, in the player's words and
// not the store's, gone once a write reaches the disk again.

#include <string>

#include "RemoteFixture.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/support/StoreLocks.h"

namespace gs::test {
namespace {

class StoreNoticeTest : public RemoteTest {
protected:
    std::string noticeText() const { return page("StoreNotice")->childObjects().front()->GetComponent<Text>()->text(); }
    // The notice speaks of the game, never of the store's files, locks or library.
    void expectPlainWords() const {
        const std::string text = noticeText();
        EXPECT_EQ(text, Localisation::instance().text(346));
        for (const char* internal : {"sqlite", "database", "locked", "process", Prefs::kFileName.data()})
            EXPECT_EQ(text.find(internal), std::string::npos) << internal << " in: " << text;
    }
};

TEST_F(StoreNoticeTest, ShowsWhileAnotherCopyHoldsTheStoreAndGoesOnceWritesReachTheDisk) {
    const auto file = dir / Prefs::kFileName;
    ASSERT_TRUE(Prefs::SetInt("coins", 500));
    Prefs::close();
    {
        // Another copy of the game holds the store while this one starts; it rewrites the same
        // coins, so once it lets go the file holds what this session read and writes resume.
        ExclusiveWriter other(file, 500);
        Prefs::open(dir);
        makeController();
        frame(); // Start
        EXPECT_TRUE(shown("StoreNotice")) << "at start-up";
        expectPlainWords();
        EXPECT_FALSE(Prefs::SetInt("gems", 1));
        frame();
        EXPECT_TRUE(shown("StoreNotice")) << "while writes are refused";
    }
    ASSERT_TRUE(Prefs::SetInt("gems", 2)) << Prefs::lastWriteError();
    frame();
    EXPECT_FALSE(shown("StoreNotice")) << "gone once a write is saved";

    // Later in the run another copy holds it again: the first refused write brings it back.
    LockHolder lock(file);
    EXPECT_FALSE(Prefs::SetInt("gems", 3));
    frame();
    EXPECT_TRUE(shown("StoreNotice")) << "again at a refused write";
    expectPlainWords();
    lock.release();
    ASSERT_TRUE(Prefs::SetInt("gems", 4)) << Prefs::lastWriteError();
    frame();
    EXPECT_FALSE(shown("StoreNotice"));
}

} // namespace
} // namespace gs::test
