/*
 * Gives each store test a path in a temporary folder of its own. Helpers plant a file there, read
 * it back and find what a store moved away. Nothing exists at the path until a test or a store
 * writes it.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Log.h"
#include "media/SettingsStore.h"

// A fresh folder per test for the store's file; counts error lines.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vellum-store-XXXXXX";
        folder = mkdtemp(tmpl);
        file = (folder / "settings.xml").string();
        vellum::log::setSink([this](vellum::LogLevel level, std::string_view) {
            if (level == vellum::LogLevel::Error) ++errors;
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it has to go before the fixture does.
        vellum::log::setSink(nullptr);
        std::filesystem::remove_all(folder);
    }

    void writeFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string readFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Files the store set aside, by name.
    std::vector<std::string> setAside() const {
        std::vector<std::string> names;
        // rfind from position 0 matches at the very start or not at all, which makes it a prefix
        // test.
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("settings.xml.corrupt-", 0) == 0) names.push_back(e.path().string());
        return names;
    }

    std::filesystem::path folder;
    std::string file;
    int errors = 0;
};
