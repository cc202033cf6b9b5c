// The audio engine: the silent backend's record and its music states, volumes, and the SDL_mixer
// backend both on SDL's dummy sound device and with no device at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace {

using engine::AudioEngine;
using engine::MusicState;

// A short mono 16-bit WAV tone, enough for SDL_mixer to decode.
void writeWav(const std::string& path, double seconds) {
    // The rate and the byte counts in the header are derived from each other: 0.2 s gives 4410
    // samples and 8820 bytes of data, 2.0 s gives 44100 samples and 88200 bytes.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> pcm(samples);
    // Amplitude 8000 stays well inside the 16-bit range of 32767, so the cast cannot overflow.
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    // These write the number's bytes in host order. WAV fields are little-endian, so the header
    // comes out right on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 header bytes plus two bytes per sample, so
    // 8856 for the 0.2 s click.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // The format chunk in order: its length 16, PCM, one channel, the sample rate, bytes per
    // second, bytes per sample frame, bits per sample. Changing the channel count or the sample
    // width means changing the byte rate, the frame size and both size fields with it.
    u32(o, 16), u16(o, 1), u16(o, 1), u32(o, rate), u32(o, rate * 2), u16(o, 2), u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

// Gives a test two playable files and one path that does not exist, in a folder of its own. The
// engine is a singleton, so tearing it down between tests is what lets a test expect effect ids to
// start at 1.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // The process id in the name keeps test processes that run at the same time out of one
        // another's folder.
        dir_ = (std::filesystem::temp_directory_path() /
                ("tovaro-audio-" + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(dir_);
        click_ = dir_ + "/click.wav";
        track_ = dir_ + "/track.wav";
        writeWav(click_, 0.2);
        writeWav(track_, 2.0);
        // Deliberately not written: tests use it as the file that cannot be found.
        missing_ = dir_ + "/missing.mp3";
    }
    void TearDown() override {
        // The engine goes before its files, so no backend still holds a sound when the folder is
        // removed.
        AudioEngine::destroyInstance();
        std::filesystem::remove_all(dir_);
        engine::setLogToStderr(true);
    }
    std::string dir_, click_, track_, missing_;
};

// One call of the engine gives one entry in the record, and the entry's value depends on the
// method: the loop flag for a play, the effect id for a stop, the volume for a volume change.
TEST_F(AudioTest, SilentByDefaultAndRecordsEveryCallInOrder) {
    AudioEngine* audio = AudioEngine::getInstance();
    engine::SilentAudioBackend* silent = audio->getSilentBackend();
    ASSERT_NE(silent, nullptr);
    audio->preloadEffect(click_);
    unsigned first = audio->playEffect(click_);
    unsigned second = audio->playEffect(click_, true);
    audio->stopEffect(second);
    audio->playBackgroundMusic(track_, true);
    audio->setEffectsVolume(0.25f);
    audio->unloadEffect(click_);

    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    const auto& calls = silent->calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].method, "preloadEffect");
    EXPECT_EQ(calls[1].method, "playEffect");
    EXPECT_EQ(calls[1].name, click_);
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[1].id, 1u);
    EXPECT_EQ(calls[2].value, 1);  // looping
    EXPECT_EQ(calls[2].id, 2u);
    EXPECT_EQ(calls[3].method, "stopEffect");
    // The value here is the id that was stopped, the second effect's.
    EXPECT_EQ(calls[3].value, 2);
    EXPECT_EQ(calls[4].method, "playBackgroundMusic");
    EXPECT_EQ(calls[4].value, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(calls[5].value), 0.25f);
    EXPECT_EQ(silent->countCalls("playEffect"), 2u);
    EXPECT_EQ(silent->lastCall("unloadEffect")->name, click_);
    // The preloaded click has left the loaded set through unloadEffect.
    EXPECT_TRUE(silent->loadedEffects().empty());
}

// The steps share one engine, so a step's expected state depends on those before it: "resume"
// gives Playing only because "pause" came just before, and the same call gives Stopped after
// "stop". Inserting or reordering a step changes what the later ones must expect.
TEST_F(AudioTest, SilentMusicMovesThroughStatesLikeARealTrack) {
    AudioEngine* audio = AudioEngine::getInstance();
    struct Step {
        const char* what;
        void (*act)(AudioEngine*, const std::string&);
        MusicState expected;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Step;
    // the track therefore comes in as an argument.
    const Step steps[] = {
        {"before any", [](AudioEngine*, const std::string&) {}, MusicState::Stopped},
        {"resume while stopped",
         [](AudioEngine* a, const std::string&) { a->resumeBackgroundMusic(); },
         MusicState::Stopped},
        {"play", [](AudioEngine* a, const std::string& t) { a->playBackgroundMusic(t, true); },
         MusicState::Playing},
        {"pause", [](AudioEngine* a, const std::string&) { a->pauseBackgroundMusic(); },
         MusicState::Paused},
        {"resume", [](AudioEngine* a, const std::string&) { a->resumeBackgroundMusic(); },
         MusicState::Playing},
        {"stop", [](AudioEngine* a, const std::string&) { a->stopBackgroundMusic(); },
         MusicState::Stopped},
        {"resume after stop",
         [](AudioEngine* a, const std::string&) { a->resumeBackgroundMusic(); },
         MusicState::Stopped},
        {"rewind after stop",
         [](AudioEngine* a, const std::string&) { a->rewindBackgroundMusic(); },
         MusicState::Stopped},
        {"play again", [](AudioEngine* a, const std::string& t) { a->playBackgroundMusic(t); },
         MusicState::Playing},
        {"end", [](AudioEngine* a, const std::string&) { a->end(); }, MusicState::Stopped},
    };
    for (const Step& step : steps) {
        step.act(audio, track_);
        EXPECT_EQ(audio->getBackgroundMusicState(), step.expected) << step.what;
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), step.expected == MusicState::Playing)
            << step.what;
    }
    // The name of the last track outlives both stopping and end().
    EXPECT_EQ(audio->getBackgroundMusicName(), track_);
}

// A failed effect returns id 0, and failed music leaves the state not playing even though another
// track was running before.
TEST_F(AudioTest, MissingFilesAreLoggedAndDoNotPlay) {
    engine::LogCapture log;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic(track_, true);
    EXPECT_EQ(audio->playEffect(missing_), 0u);
    audio->playBackgroundMusic(missing_, true);
    EXPECT_FALSE(
        audio->isBackgroundMusicPlaying());  // the old track stopped; the new one is absent
    EXPECT_TRUE(log.contains("missing.mp3"));
    // The failed play is still recorded, with the same 0 the caller got.
    EXPECT_EQ(audio->getSilentBackend()->lastCall("playEffect")->id, 0u);
    EXPECT_EQ(audio->playEffect(click_), 1u);  // ids are not used up by failures
}

// The engine keeps the volumes itself, limited to 0..1, and hands them to a backend that is put in
// later, so swapping backends does not lose the player's settings.
TEST_F(AudioTest, VolumesAreClampedAndReachANewBackend) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(1.5f);
    audio->setEffectsVolume(-2);
    // 1.5 became 1.0 and -2 became 0.0.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    audio->setBackgroundMusicVolume(0.5f);
    audio->setBackend(std::make_unique<engine::SilentAudioBackend>());
    const auto& calls = audio->getSilentBackend()->calls();
    // Exactly two calls: the new backend gets the two stored volumes, music first, and nothing of
    // what was done before the swap.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "setBackgroundMusicVolume");
    EXPECT_FLOAT_EQ(static_cast<float>(calls[0].value), 0.5f);
    EXPECT_EQ(calls[1].method, "setEffectsVolume");
    EXPECT_FLOAT_EQ(static_cast<float>(calls[1].value), 0.0f);
}

// SDL's dummy sound device mixes into nothing but runs the real mixer code.
TEST_F(AudioTest, MixerPlaysEffectsAndMusicOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver variable when its audio starts, so it has to be set before the backend
    // first plays something.
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    // The downcast relies on the line above having installed this very type; getBackend() is
    // needed because the engine now owns the object.
    auto* mixer = static_cast<engine::SdlMixerAudioBackend*>(audio->getBackend());
    unsigned a = audio->playEffect(click_, true);
    unsigned b = audio->playEffect(click_);
    EXPECT_FALSE(mixer->isSilentFallback());
    EXPECT_STREQ(mixer->getName(), "sdl_mixer");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // Two plays of one file are two separate effects, so stopping the looping one by its id leaves
    // the other alone.
    EXPECT_NE(a, b);
    audio->stopEffect(a);
    audio->stopEffect(12345);  // unknown: ignored
    EXPECT_EQ(audio->playEffect(missing_), 0u);

    audio->playBackgroundMusic(track_, true);
    EXPECT_EQ(audio->getBackgroundMusicState(), MusicState::Playing);
    audio->pauseBackgroundMusic();
    EXPECT_EQ(audio->getBackgroundMusicState(), MusicState::Paused);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    // Resuming after a stop must not start the track again, as with the silent backend.
    audio->resumeBackgroundMusic();
    EXPECT_EQ(audio->getBackgroundMusicState(), MusicState::Stopped);
    audio->unloadEffect(click_);  // while the looping one may still sound: halted first
    audio->end();
    EXPECT_EQ(audio->getBackgroundMusicState(), MusicState::Stopped);
    EXPECT_NE(audio->playEffect(click_), 0u);  // opens the device again
    ::unsetenv("SDL_AUDIODRIVER");
}

// With an unknown driver the device cannot be opened. The mixer backend then behaves like the
// silent one, keeping ids and music states, so callers need no special case for a machine without
// sound.
TEST_F(AudioTest, MixerWithoutADeviceLogsOnceAndGoesOnSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    auto* mixer = static_cast<engine::SdlMixerAudioBackend*>(audio->getBackend());
    // The fallback still gives out a real id, not the 0 that means failure.
    EXPECT_EQ(audio->playEffect(click_), 1u);
    audio->playBackgroundMusic(track_, false);
    EXPECT_TRUE(mixer->isSilentFallback());
    EXPECT_STREQ(mixer->getName(), "silent");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    size_t deviceLines = 0;
    for (const std::string& line : log.lines())
        deviceLines += line.find("sound device") != std::string::npos;
    EXPECT_EQ(deviceLines, 1u);
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
