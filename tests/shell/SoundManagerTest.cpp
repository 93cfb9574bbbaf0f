// The sound manager from its template: the sources it is given, one manager for the whole run,
// the play rules of its operations, and the sound hooks of the play scene.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "platform/app/Console.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Commands.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"
#include "platform/store/Prefs.h"
#include "shell/SoundManager.h"
#include "tests/support/ScratchStore.h"

namespace {

using gs::AudioSource;
using Sources = std::vector<gs::Ref<AudioSource>>;

// Gives each test an empty world, a settings folder of its own and silent audio. The helpers build
// the manager from its template and sort its sources into the single fields and the lists, two
// groups that StopAll() treats differently.
class SoundManagerTest : public ::testing::Test {
protected:
    ScratchStore store;

    // The world is emptied first, so that no manager left by an earlier test makes the one under
    // test a duplicate that destroys itself.
    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        // Keep leaves the app's data folder where it is; only the settings store moves into the
        // scratch folder.
        store.open("soundmanager", ScratchStore::DataDir::Keep);
        gs::AudioSystem::open(gs::AudioMode::Silent);
        // Taken out again in TearDown. The tests count on playback time moving on as frames()
        // steps the world.
        gs::AudioModule::installFrameHook();
    }
    // The listener's volume outlives the world, so it is put back by hand: the last case of the
    // master volume test, for one, leaves it at 0.
    void TearDown() override {
        gs::World::get().reset();
        gs::AudioModule::removeFrameHook();
        gs::AudioListener::setVolume(1.f);
        store.close();
    }

    // Null if the template gives no object or the object has no manager, so callers assert on the
    // result first. The pointer is good only as long as the object lives; a world reset ends it.
    static SoundManager* make() {
        gs::GameObject* g = gs::Templates::Instantiate("SoundManager");
        return g ? g->GetComponent<SoundManager>() : nullptr;
    }
    // Steps the world at 60 frames a second: frames(3) is 0.05 s and frames(10) about 0.167 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::get().step(1.0 / 60.0);
    }
    static std::vector<AudioSource*> singles(SoundManager& m) {
        return {m.Sound_Menu, m.Sound_Button, m.Sound_LC, m.Sound_Popup, m.Sound_UPG, m.Sound_ZombieBodyFall, m.Sound_Flammer};
    }
    // Pointers to the manager's own vectors, not copies, so they must not be used after the
    // manager is gone.
    static std::vector<const Sources*> lists(SoundManager& m) {
        return {&m.Sound_ZombieAttack, &m.Sound_Hurt, &m.Sound_Idle, &m.Sound_PlayareaAmbience};
    }
};

TEST_F(SoundManagerTest, TemplateGivesEverySourceItsClipAndLoopsOnlyMusicAndAmbience) {
    SoundManager* m = make();
    ASSERT_NE(m, nullptr);
    struct Case {
        AudioSource* source;
        const char* clip;
        bool loop;
    } cases[] = {{m->Sound_Menu, "music_menu", true},     {m->Sound_Button, "button", false},
                 {m->Sound_LC, "level_complete", false},  {m->Sound_Popup, "popup", false},
                 {m->Sound_UPG, "music_upgrade", true},   {m->Sound_ZombieBodyFall, "body_fall", false},
                 {m->Sound_Flammer, "flamethrower", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_NE(c.source, nullptr);
        ASSERT_TRUE(c.source->clip());
        EXPECT_EQ(c.source->clip()->name(), c.clip);
        EXPECT_EQ(c.source->loop(), c.loop);
    }
    struct ListCase {
        const Sources& list;
        std::vector<std::string> clips;
        bool loop;
    } listCases[] = {{m->Sound_ZombieAttack, {"zombie_attack1", "zombie_attack2", "zombie_attack3"}, false},
                     {m->Sound_Hurt, {"zombie_hurt1", "zombie_hurt2", "zombie_hurt3"}, false},
                     {m->Sound_Idle, {"zombie_groan1", "zombie_groan2", "zombie_groan3"}, false},
                     {m->Sound_PlayareaAmbience, {"ambience_wind", "ambience_sirens"}, true}};
    for (const ListCase& c : listCases) {
        // Must be fatal: with a shorter list the loop below would index past its end.
        ASSERT_EQ(c.list.size(), c.clips.size());
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            SCOPED_TRACE(c.clips[i]);
            ASSERT_TRUE(c.list[i] && c.list[i]->clip());
            EXPECT_EQ(c.list[i]->clip()->name(), c.clips[i]);
            EXPECT_EQ(c.list[i]->loop(), c.loop);
        }
    }
    // One step gives a source set to play by itself the chance to start before the check.
    frames(1);
    for (AudioSource* s : singles(*m)) EXPECT_FALSE(s->isPlaying()) << s->name() << " plays on its own";
}

TEST_F(SoundManagerTest, FirstManagerSurvivesLoadsAndASecondDestroysItselfSaying) {
    // The log is not emptied between tests, so the message is counted against what was there
    // before.
    const std::size_t before = gs::Log::countContaining("Object Destroyed");
    SoundManager* first = make();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoundManager::instance.get(), first);
    EXPECT_TRUE(SoundManager::Is_Created);
    // Stands in for a real scene load: an object that belongs to the persistent scene is not tied
    // to the scene being replaced.
    EXPECT_EQ(first->gameObject()->sceneHandle(), gs::World::kPersistentScene);

    first->PlaySound(first->Sound_Menu);
    // Held by a Ref because the object is about to be destroyed: the Ref then tests false, where a
    // raw pointer would dangle.
    gs::Ref<SoundManager> second = make();
    ASSERT_TRUE(second);
    // The duplicate still exists right after it is made; the checks on its removal need this step.
    frames(1);
    EXPECT_FALSE(second) << "the later manager is gone";
    EXPECT_EQ(gs::Log::countContaining("Object Destroyed"), before + 1);
    EXPECT_EQ(SoundManager::instance.get(), first);
    EXPECT_TRUE(first->Sound_Menu->isPlaying()) << "the survivor keeps its music";
}

TEST_F(SoundManagerTest, MasterVolumeFollowsTheStoredSoundSwitch) {
    // Only 1 means on; whatever else the store holds is off.
    const std::pair<int, float> cases[] = {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}, {-1, 0.0f}};
    for (auto [status, volume] : cases) {
        SCOPED_TRACE(status);
        // Removes the previous case's manager. Otherwise the next one would be a second manager
        // and go away.
        gs::World::get().reset();
        // Half volume is neither of the expected results, so a manager that never touched the
        // volume would fail each case.
        gs::AudioListener::setVolume(0.5f);
        // Stored before the manager is made, and no frame runs afterwards: the volume has to be
        // set during creation.
        StaticVariables::iSoundStatus(status);
        ASSERT_NE(make(), nullptr);
        EXPECT_FLOAT_EQ(gs::AudioListener::volume(), volume);
    }
}

TEST_F(SoundManagerTest, ItsStaticsAreReachableFromTheConsole) {
    gs::Console::installCoreCommands(1.0f / 60.0f);
    // Read before a manager exists, so these are the values an emptied world leaves. The reply is
    // "ok" followed by the value.
    EXPECT_EQ(gs::Commands::format(gs::Commands::run("get SoundManager Is_Created")), "ok false");
    EXPECT_EQ(gs::Commands::format(gs::Commands::run("get SoundManager instance")), "ok null");
    SoundManager* m = make();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(gs::Commands::format(gs::Commands::run("get SoundManager Is_Created")), "ok true");
    // A reference to a component is printed as the path of its object.
    EXPECT_EQ(gs::Commands::format(gs::Commands::run("get SoundManager instance")), "ok " + m->gameObject()->path());
    // Fields of the live manager are still reached by the type's name.
    EXPECT_TRUE(gs::Commands::run("get SoundManager Sound_Menu").ok);
}

TEST_F(SoundManagerTest, PlaySoundLeavesAPlayingSourceAloneButTheRandomPlayersRestart) {
    SoundManager* m = make();
    ASSERT_NE(m, nullptr);
    // Two clicks within the click's length: the second does not restart the first.
    m->PlayButtonSound();
    frames(3);
    const float into = m->Sound_Button->time();
    ASSERT_GT(into, 0.f);
    m->PlayButtonSound();
    // No frame has run since the position was read, so an untouched source is still at the same
    // place, while a restart would show 0.
    EXPECT_GE(m->Sound_Button->time(), into);
    while (m->Sound_Button->isPlaying()) frames(1);
    m->PlayButtonSound();
    EXPECT_TRUE(m->Sound_Button->isPlaying()) << "a finished click plays again";

    // Each random player restarts the source it draws (a list of one always draws it).
    struct Case {
        const char* name;
        // A reference that is not const, so that the resize below shortens the manager's own list.
        Sources& list;
        void (SoundManager::*play)();
    } cases[] = {{"hurt", m->Sound_Hurt, &SoundManager::PlayRandomZombieHurtSound},
                 {"attack", m->Sound_ZombieAttack, &SoundManager::PlayRandomZombieAttackSound},
                 {"idle", m->Sound_Idle, &SoundManager::PlayRandomZombieIdleSound},
                 {"ambience", m->Sound_PlayareaAmbience, &SoundManager::PlayRandomPlayareaAmbience}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With one entry left the draw can only give index 0, so the second call must hit the
        // source that is already playing.
        c.list.resize(1);
        (m->*c.play)();
        frames(10);
        // Shows that playback is well under way, about 0.167 s in; without it the 0 expected below
        // would prove nothing.
        ASSERT_GT(c.list[0]->time(), 0.1f);
        (m->*c.play)();
        EXPECT_FLOAT_EQ(c.list[0]->time(), 0.f);
        EXPECT_TRUE(c.list[0]->isPlaying());
    }
}

TEST_F(SoundManagerTest, RandomPlayersDrawEveryEntry) {
    SoundManager* m = make();
    ASSERT_NE(m, nullptr);
    // A fixed seed repeats the same draws on each run, so the test cannot fail by bad luck now and
    // then.
    gs::Random::InitState(7);
    std::vector<int> drawn(m->Sound_Hurt.size());
    // The template gives three hurt sounds, so an even draw picks each about 20 times in 60
    // rounds; missing one altogether would be a chance of less than one in a billion.
    for (int i = 0; i < 60; ++i) {
        // Silences the earlier rounds, so that only the source drawn in this round is counted.
        for (auto& s : m->Sound_Hurt) s->Stop();
        m->PlayRandomZombieHurtSound();
        for (std::size_t k = 0; k < drawn.size(); ++k) drawn[k] += m->Sound_Hurt[k]->isPlaying();
    }
    for (int n : drawn) EXPECT_GT(n, 0);
}

TEST_F(SoundManagerTest, StopAllStopsTheSingleSourcesAndLeavesTheListsPlaying) {
    SoundManager* m = make();
    ASSERT_NE(m, nullptr);
    // Started directly and not through the manager's operations, so that every source is running
    // whatever the play rules or the random draw would do.
    for (AudioSource* s : singles(*m)) s->Play();
    for (const Sources* l : lists(*m))
        for (auto& s : *l) s->Play();
    frames(1);
    m->StopAll();
    for (AudioSource* s : singles(*m)) EXPECT_FALSE(s->isPlaying()) << s->name();
    for (const Sources* l : lists(*m))
        for (auto& s : *l) EXPECT_TRUE(s->isPlaying()) << s->name();
}

TEST_F(SoundManagerTest, PlaySceneSoundsReachThePublishedManager) {
    SoundManager* m = make();
    ASSERT_NE(m, nullptr);
    m->PlaySound(m->Sound_UPG);
    // Called through the static instance, the way in for code that holds no pointer to the
    // manager; the effect is then read from m.
    SoundManager::instance->StopUpgradeMusicAndStartAmbience();
    EXPECT_FALSE(m->Sound_UPG->isPlaying());
    int ambiences = 0;
    for (auto& s : m->Sound_PlayareaAmbience) ambiences += s->isPlaying();
    // Which of the two loops was drawn is left open, so the test counts the playing ones instead
    // of naming one.
    EXPECT_EQ(ambiences, 1);

    // Both loops must be running, or the check that the second is left alone could fail merely
    // because it had not been drawn.
    for (auto& s : m->Sound_PlayareaAmbience) s->Play();
    SoundManager::instance->StopFirstAmbience();
    EXPECT_FALSE(m->Sound_PlayareaAmbience[0]->isPlaying());
    EXPECT_TRUE(m->Sound_PlayareaAmbience[1]->isPlaying()) << "level complete stops only the first loop";

    m->PlaySound(m->Sound_UPG);
    SoundManager::instance->StopAllSoundsAndPlayMenuMusic();
    EXPECT_FALSE(m->Sound_UPG->isPlaying());
    EXPECT_TRUE(m->Sound_Menu->isPlaying());

    struct Case {
        const char* name;
        void (SoundManager::*play)();
        // The sources this operation may choose from; after the call exactly one of them should be
        // playing.
        std::vector<AudioSource*> heard;
    } cases[] = {
        {"pop-up", &SoundManager::PlayPopupSound, {m->Sound_Popup}},
        {"idle", &SoundManager::PlayRandomZombieIdleSound, {m->Sound_Idle.begin(), m->Sound_Idle.end()}},
        {"hurt", &SoundManager::PlayRandomZombieHurtSound, {m->Sound_Hurt.begin(), m->Sound_Hurt.end()}},
        {"body fall", &SoundManager::PlayZombieBodyFallSound, {m->Sound_ZombieBodyFall}},
        {"attack", &SoundManager::PlayRandomZombieAttackSound, {m->Sound_ZombieAttack.begin(), m->Sound_ZombieAttack.end()}}};
    // No source belongs to two cases, so sounds still playing from an earlier case do not disturb
    // the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (SoundManager::instance.get()->*c.play)();
        int playing = 0;
        for (AudioSource* s : c.heard) playing += s->isPlaying();
        EXPECT_EQ(playing, 1);
    }

    // Both statics must clear with the world. A flag left at true would make the next world's
    // first manager look like a duplicate.
    gs::World::get().reset();
    EXPECT_FALSE(SoundManager::instance);
    EXPECT_FALSE(SoundManager::Is_Created);
    EXPECT_NE(make(), nullptr) << "a new world makes a manager of its own";
}

} // namespace
