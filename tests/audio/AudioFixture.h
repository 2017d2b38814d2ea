/*
 * Runs each test against the process-wide audio engine, with asset lookup confined to a temporary
 * folder. The sounds are written once per suite, while search paths, missing-file records, the log
 * sink and audio state are set up for each test and put back or cleared after it. Tests let time
 * pass by running frames through seconds().
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "base/Log.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "support/EngineTest.h"

// A running engine with an asset folder of known sounds; counts error lines.
class AudioFixture : public EngineTest {
protected:
    static constexpr double kVoiceSeconds = 0.5;  // "HELLO THERE .mp3" and "knock.wav"

    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/vellum-audio-XXXXXX";
        folder = mkdtemp(tmpl);
        // The count is rounded down and one is added, so the clip outlasts 0.5 s: 0.5 / 0.02612
        // gives 19, and 20 frames last about 0.522 s.
        soundfiles::write(folder / "HELLO THERE .mp3", soundfiles::mp3(static_cast<int>(kVoiceSeconds / soundfiles::kMp3Frame) + 1));
        soundfiles::write(folder / "knock.wav", soundfiles::wav(kVoiceSeconds));
        soundfiles::write(folder / "music.wav", soundfiles::wav(2.0));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    void SetUp() override {
        EngineTest::SetUp();
        savedPaths = vellum::FileLookup::instance().searchPaths();
        vellum::FileLookup::instance().setSearchPaths({folder.string()});
        vellum::FileLookup::instance().resetMissing();
        vellum::log::setSink([this](vellum::LogLevel level, std::string_view) {
            if (level == vellum::LogLevel::Error) ++errors;
        });
        audio().reset();
    }
    void TearDown() override {
        audio().reset();
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        vellum::log::setSink(nullptr);
        vellum::FileLookup::instance().setSearchPaths(savedPaths);
        vellum::FileLookup::instance().resetMissing();
        EngineTest::TearDown();
    }

    static vellum::AudioEngine& audio() { return vellum::AudioEngine::instance(); }
    // Rounds to the nearest frame at 60 a second: 0.21 s is 12.6, so 13 frames.
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    static inline std::filesystem::path folder;
    std::vector<std::string> savedPaths;
    int errors = 0;
};
